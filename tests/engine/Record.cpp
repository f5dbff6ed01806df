/*
 * Each Record builds one JSON object as text: the constructor starts it with "seq" and "kind",
 * each setter appends a key and value through Json, and the destructor closes it and appends it as
 * a line to the log file. All records share one sequence counter, so a record's number is fixed
 * when it is made, not when it is written.
 */
#include "tests/engine/Record.h"

#include <cstdio>

#include "tests/engine/Text.h"
#include "tests/support/JsonText.h"
#include "ui/win/Scoped.h"

namespace {

// Counts in order of construction, so a record made while another is still open gets the higher
// number but can reach the file first.
long long next_sequence = 1;

void Append(const std::string& line) {
  // Read once, at the first write; the variable is not looked at again.
  static const std::wstring path = Environment(L"RADIO_ENGINE_LOG");
  if (path.empty()) return;
  // OPEN_ALWAYS creates the file at the first record, FILE_APPEND_DATA puts each write at its end,
  // and the sharing flags let a test read the file while the program holds it.
  UniqueFileHandle file(CreateFileW(path.c_str(), FILE_APPEND_DATA,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
  // A record that cannot be written is lost; the test reading the file
  // finds it missing and fails there.
  if (!file) return;
  DWORD written = 0;
  // A line not written is missing from the record, as above.
  WriteFile(file.get(), line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
}

}  // namespace

std::string JsonString(std::wstring_view text) { return JsonQuoted(Utf8(text)); }

std::string JsonRect(const RECT& rect) {
  char text[80];
  std::snprintf(text, sizeof text, "[%ld, %ld, %ld, %ld]", rect.left, rect.top, rect.right,
                rect.bottom);
  return text;
}

Record::Record(const char* kind) {
  // The first record of kind "call" starts as {"seq": 1, "kind": "call" and stays open until the
  // destructor.
  line_ = "{\"seq\": " + std::to_string(next_sequence++) + ", \"kind\": " + JsonQuoted(kind);
}

Record::Record(const char* kind, int instance) : Record(kind) { Number("i", instance); }

Record::~Record() { Append(line_ + "}\n"); }

Record& Record::Json(const char* key, const std::string& json) {
  // The value goes in as given, so it must already be valid JSON; keys are not checked for
  // repeats.
  line_ += ", " + JsonQuoted(key) + ": " + json;
  return *this;
}

Record& Record::Number(const char* key, long long value) {
  return Json(key, std::to_string(value));
}

Record& Record::Flag(const char* key, bool value) { return Json(key, value ? "true" : "false"); }

Record& Record::Text(const char* key, std::wstring_view text) {
  return Json(key, JsonString(text));
}

Record& Record::Ascii(const char* key, const char* text) { return Json(key, JsonQuoted(text)); }

Record& Record::Null(const char* key) { return Json(key, "null"); }

Record& Record::Result(const char* key, HRESULT result) {
  return Number(key, static_cast<unsigned long>(result));
}
