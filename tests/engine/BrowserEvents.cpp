// Firing the control's events: each a call of the instance's own, to every
// sink advised, recorded with what it carried and what came back.

#include "tests/engine/Browser.h"
#include "tests/engine/EventArguments.h"

Browser::Fired Browser::Fire(const char* name, DISPID id, EventArguments& arguments) {
  Fired fired{0, false};
  OwnCall own(*this, name);
  fired.sinks = events_.Fire(id, arguments.Params());
  fired.ended = own.Ended();
  return fired;
}

bool Browser::FireSimple(const char* name, DISPID id, EventArguments& arguments,
                         const std::wstring& url) {
  const Fired fired = Fire(name, id, arguments);
  Record record("event", number_);
  record.Ascii("name", name);
  if (!url.empty()) record.Text("url", url);
  record.Number("sinks", fired.sinks);
  return !fired.ended;
}
