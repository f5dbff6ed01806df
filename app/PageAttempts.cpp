#include "app/PageAttempts.h"

#include <utility>

#include "app/Urls.h"

namespace {

// The results of the URL monikers' network failures: INET_E_*.
constexpr unsigned long kNetworkErrorFirst = 0x800C0000, kNetworkErrorLast = 0x800C00FF;
// Of that range, the one that says the answer came but no document could be
// made of it (INET_E_CANNOT_INSTANTIATE_OBJECT): the service is there. A
// control without a page engine (Wine's) gives it for every navigation
// after the first, where the first gives REGDB_E_CLASSNOTREG.
constexpr unsigned long kNoDocumentMade = 0x800C0010;
constexpr long kFirstHttpError = 400, kFirstServerError = 500;

bool IsNetworkError(long status) {
  const auto bits = static_cast<unsigned long>(status);
  return bits >= kNetworkErrorFirst && bits <= kNetworkErrorLast && bits != kNoDocumentMade;
}

}  // namespace

bool PageAttempts::IsFailure(long status) {
  return IsNetworkError(status) || status >= kFirstHttpError;
}

bool PageAttempts::IsPageFailure(long status) {
  return IsNetworkError(status) || status >= kFirstServerError;
}

PageAttempts::PageAttempts(std::wstring startUrl)
    : start_(std::move(startUrl)), host_(UrlHost(start_.c_str())), next_(start_) {}

void PageAttempts::Request() { requested_ = true; }

PageAttempts::TReaction PageAttempts::BeforeNavigate(bool topLevel, const wchar_t* url, bool post) {
  TReaction reaction;
  if (!topLevel) return reaction;
  if (requested_ && SameUrl(url, next_.c_str())) {
    requested_ = false;
    state_ = TState::Running;
    reaction.Began = true;
    return reaction;
  }
  // The page goes on somewhere of its own accord: it was there.
  if (state_ == TState::Running || state_ == TState::Watching) reaction = Load();
  // While the page is missing the client's own attempts bring it back;
  // what the engine does meanwhile (its error pages) is not the page's.
  if (state_ == TState::Idle && !host_.empty() && UrlHost(url) == host_) {
    state_ = TState::Watching;
    watched_ = url;
    watchedPost_ = post;
  }
  return reaction;
}

PageAttempts::TReaction PageAttempts::NavigateError(bool topLevel, long status) {
  TReaction reaction;
  if (!topLevel) return reaction;
  switch (state_) {
    case TState::Idle:
      break;  // a navigation elsewhere: the engine handles it
    case TState::Running:
      return IsFailure(status) ? Fail(status) : Load();
    case TState::Watching:
      if (!IsPageFailure(status)) return Load();
      // Asked again, unless the form data it carried would be sent twice.
      next_ = watchedPost_ ? start_ : watched_;
      return Fail(status);
    case TState::Failed:
      // Later errors of the failed attempt change nothing, and show nothing.
      reaction.Cancel = true;
      break;
  }
  return reaction;
}

PageAttempts::TReaction PageAttempts::DocumentComplete(bool topLevel) {
  if (topLevel && (state_ == TState::Running || state_ == TState::Watching)) return Load();
  return {};
}

PageAttempts::TReaction PageAttempts::NavigateRefused(long result) {
  requested_ = false;
  return Fail(result);
}

PageAttempts::TReaction PageAttempts::NoAnswer() {
  if (!Busy()) return {};
  requested_ = false;
  TReaction reaction = Fail(kNoAnswer);
  reaction.Stop = true;
  return reaction;
}

PageAttempts::TReaction PageAttempts::Fail(long status) {
  state_ = TState::Failed;
  status_ = status;
  TReaction reaction;
  reaction.Cancel = true;
  reaction.Failed = true;
  return reaction;
}

PageAttempts::TReaction PageAttempts::Load() {
  state_ = TState::Idle;
  watched_.clear();
  TReaction reaction;
  reaction.Loaded = true;
  return reaction;
}

int RetryDelaySeconds(int failures) {
  constexpr int kDoubling[] = {2, 4, 8, 16, 32};
  constexpr int kSteady = 60;
  if (failures < 1) failures = 1;
  return failures <= 5 ? kDoubling[failures - 1] : kSteady;
}
