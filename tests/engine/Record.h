#pragma once
// The stand-in's record of what the program did: one JSON object a line,
// appended to the file that RADIO_ENGINE_LOG names (a Windows path), UTF-8.
// The file is opened, appended to and closed for every line, so that a crash
// of the program loses nothing recorded before it. Without the variable
// nothing is written.
//
// Every line has "seq" (its number, from 1), "kind" and, where it is about
// one instance, "i". The kinds:
//   call     the program called the control ("name": the method, and the
//            arguments that matter; "hr": what the control answered)
//   site     the control called the program's site ("name", "hr", answers)
//   event    an event fired through the connection point ("name", its
//            arguments, and what the sinks left in the by-reference ones)
//   engine   what the engine did itself ("action")
//   fault    what would break or crash the real control ("fault", "during",
//            "by")
//   window   the control's window was placed or sized ("hwnd", "top",
//            "client", "rect") or destroyed
//   sight    what the user sees of a new window as an event of its opening
//            returns ("after": the event; "shown": its top-level window is
//            on the screen; "client": the page's area)
//   command  a command the test sent ("text"), or why it could not run
//            ("error")
//   instance an instance was made or freed ("state")
//   qi       the program asked for an interface the control does not have
//   script   a script function of the page was called ("name", "args")
//   key      a key reached the page: the control's window ("message", "key")
//   loaded   the DLL was loaded ("path")

#include <windows.h>

#include <string>
#include <string_view>

class Record {
 public:
  explicit Record(const char* kind);
  // A record about instance `instance` ("i").
  Record(const char* kind, int instance);
  // Written when the record goes: at the end of the statement that made it.
  ~Record();
  Record(const Record&) = delete;
  Record& operator=(const Record&) = delete;

  Record& Number(const char* key, long long value);
  Record& Flag(const char* key, bool value);
  Record& Text(const char* key, std::wstring_view text);
  Record& Ascii(const char* key, const char* text);
  Record& Null(const char* key);
  // An HRESULT as the unsigned number it is (S_FALSE 1, E_FAIL 2147500037).
  Record& Result(const char* key, HRESULT result);
  // A value already written as JSON.
  Record& Json(const char* key, const std::string& json);

 private:
  std::string line_;
};

// A text as a JSON string, UTF-8.
std::string JsonString(std::wstring_view text);
// Four numbers as a JSON array (a rectangle).
std::string JsonRect(const RECT& rect);
