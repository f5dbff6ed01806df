#include "app/StartPageAttempts.h"

namespace {

// The results of the URL monikers' network failures: INET_E_*.
constexpr unsigned long kNetworkErrorFirst = 0x800C0000, kNetworkErrorLast = 0x800C00FF;
// Of that range, the one that says the answer came but no document could be
// made of it (INET_E_CANNOT_INSTANTIATE_OBJECT): the service is there. A
// control without a page engine (Wine's) gives it for every navigation
// after the first, where the first gives REGDB_E_CLASSNOTREG.
constexpr unsigned long kNoDocumentMade = 0x800C0010;
constexpr long kFirstHttpError = 400;

}  // namespace

bool StartPageAttempts::IsFailure(long status) {
  const auto bits = static_cast<unsigned long>(status);
  const bool network = bits >= kNetworkErrorFirst && bits <= kNetworkErrorLast;
  return (network && bits != kNoDocumentMade) || status >= kFirstHttpError;
}

void StartPageAttempts::Request() { requested_ = true; }

StartPageAttempts::TReaction StartPageAttempts::BeforeNavigate(bool topLevel, bool startPage) {
  TReaction reaction;
  if (!topLevel) return reaction;
  if (requested_ && startPage) {
    requested_ = false;
    state_ = TState::Running;
    reaction.Began = true;
  } else if (state_ == TState::Running) {
    // The page goes on somewhere of its own accord: it was there.
    state_ = TState::Idle;
    reaction.Loaded = true;
  }
  return reaction;
}

StartPageAttempts::TReaction StartPageAttempts::NavigateError(bool topLevel, long status) {
  TReaction reaction;
  if (!topLevel) return reaction;
  switch (state_) {
    case TState::Idle:
      break;  // a navigation of the page's own: the engine handles it
    case TState::Running:
      if (IsFailure(status)) return Fail(status);
      state_ = TState::Idle;
      reaction.Loaded = true;
      break;
    case TState::Failed:
      // Later errors of the failed attempt change nothing, and show nothing.
      reaction.Cancel = true;
      break;
  }
  return reaction;
}

StartPageAttempts::TReaction StartPageAttempts::DocumentComplete(bool topLevel) {
  TReaction reaction;
  if (topLevel && state_ == TState::Running) {
    state_ = TState::Idle;
    reaction.Loaded = true;
  }
  return reaction;
}

StartPageAttempts::TReaction StartPageAttempts::NavigateRefused(long result) {
  requested_ = false;
  return Fail(result);
}

StartPageAttempts::TReaction StartPageAttempts::Fail(long status) {
  state_ = TState::Failed;
  status_ = status;
  TReaction reaction;
  reaction.Cancel = true;
  reaction.Failed = true;
  return reaction;
}

int RetryDelaySeconds(int failures) {
  constexpr int kDoubling[] = {2, 4, 8, 16, 32};
  constexpr int kSteady = 60;
  if (failures < 1) failures = 1;
  return failures <= 5 ? kDoubling[failures - 1] : kSteady;
}
