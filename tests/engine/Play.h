#pragma once
// What the test has told the stand-in to play (the `answer`, `silentfails`
// and `system` commands): how navigations are answered, and which of the
// control's documented variants it plays.

#include <windows.h>

#include <string>

struct NavigationAnswer {
  enum Kind { Complete, Error, Hang } kind = Complete;
  long status = 0;  // for Error: an HTTP status or a failing result
};

// The answer for a navigation to `url`: the latest `answer` whose pattern
// matches it (a URL, or a prefix ending in `*`); Complete when none does.
NavigationAnswer AnswerFor(const std::wstring& url);
void SetAnswer(const std::wstring& pattern, NavigationAnswer answer);

// put_Silent answers E_FAIL while the control is not in-place active.
bool SilentFailsBeforeActive();
void SetSilentFailsBeforeActive();

// The system before Windows XP SP2: a new window fires NewWindow2 alone.
bool OlderSystem();
void SetOlderSystem(bool older);
