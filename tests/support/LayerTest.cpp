/*
 * Swaps in a recording exception display for the recorder's lifetime, and rewrites slash paths
 * into the Z: drive form through which this process reaches host files.
 */
#include "tests/support/LayerTest.h"

#include <algorithm>
#include <cstdlib>

// The current handler is saved before the recorder's own replaces it, so the destructor can put it
// back.
ExceptionRecorder::ExceptionRecorder() : saved_(Application->OnException) {
  Application->OnException = TExceptionEvent(this, &ExceptionRecorder::Show);
}

ExceptionRecorder::~ExceptionRecorder() { Application->OnException = saved_; }

void ExceptionRecorder::Show(TObject*, Exception& exception) {
  messages_.push_back(exception.Message.str());
}

std::string HostPath(const std::string& path) {
  // Example: "/build/out" becomes "Z:\build\out".
  std::string converted = "Z:" + path;
  std::replace(converted.begin(), converted.end(), '/', '\\');
  return converted;
}

std::string EnvironmentPath(const char* name, const std::string& relative) {
  const char* value = std::getenv(name);
  if (!value || !*value) return std::string();
  return HostPath(relative.empty() ? std::string(value) : std::string(value) + "/" + relative);
}
