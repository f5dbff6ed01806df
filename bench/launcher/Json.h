/*
 * Add appends "key": value pairs, comma-separated, in call order. Strings are quoted through
 * JsonQuoted and numbers are written bare. Text wraps the pairs in braces. A repeated key is added
 * again, not merged.
 */
#pragma once
// One flat JSON object, built field by field, for the launcher's report line.

#include <cstdio>
#include <string>

#include "tests/support/JsonText.h"

class Json {
 public:
  void Add(const char* key, const std::string& value) { Field(key, JsonQuoted(value)); }
  void Add(const char* key, const char* value) { Add(key, std::string(value)); }
  void Add(const char* key, double value) {
    char text[32];
    // Three decimals: 12.3456 prints as 12.346.
    std::snprintf(text, sizeof text, "%.3f", value);
    Field(key, text);
  }
  void Add(const char* key, int value) { Field(key, std::to_string(value)); }
  void Add(const char* key, long long value) { Field(key, std::to_string(value)); }
  std::string Text() const { return "{" + body_ + "}"; }

 private:
  void Field(const char* key, const std::string& value) {
    if (!body_.empty()) body_ += ", ";
    body_ += JsonQuoted(key) + ": " + value;
  }
  std::string body_;
};
