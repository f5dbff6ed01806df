/*
 * Keeps the played settings in process-wide state. SetAnswer appends patterns, AnswerFor scans
 * them newest first, and two flags are read through their getters; nothing here clears
 * silent_fails once it is set.
 */
#include "tests/engine/Play.h"

#include <utility>
#include <vector>

namespace {

std::vector<std::pair<std::wstring, NavigationAnswer>> answers;
bool silent_fails = false;
bool older_system = false;

bool Matches(const std::wstring& pattern, const std::wstring& url) {
  if (!pattern.empty() && pattern.back() == L'*') {
    return url.compare(0, pattern.size() - 1, pattern, 0, pattern.size() - 1) == 0;
  }
  return pattern == url;
}

}  // namespace

NavigationAnswer AnswerFor(const std::wstring& url) {
  for (auto answer = answers.rbegin(); answer != answers.rend(); ++answer) {
    if (Matches(answer->first, url)) return answer->second;
  }
  return {};
}

void SetAnswer(const std::wstring& pattern, NavigationAnswer answer) {
  answers.emplace_back(pattern, answer);
}

bool SilentFailsBeforeActive() { return silent_fails; }
void SetSilentFailsBeforeActive() { silent_fails = true; }

bool OlderSystem() { return older_system; }
void SetOlderSystem(bool older) { older_system = older; }
