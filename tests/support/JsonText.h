#pragma once
// A UTF-8 text as a JSON string, for the programs that report JSON (the
// probe, the browser control's stand-in, the benchmark's launcher).

#include <cstdio>
#include <string>
#include <string_view>

inline std::string JsonQuoted(std::string_view utf8) {
  std::string out = "\"";
  for (unsigned char c : utf8) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
      out += escaped;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}
