#pragma once
// The page in the main window, followed through the control's navigation
// events: the client's own requests for it (the start page at start, and
// each retry), and the page's own top-level navigations to the service's
// host (a reload, a link, a form, a meta refresh). Which of them failed, and
// when the page is back.
//
// A client's request is an attempt: it runs from the request on, and is
// announced by the next top-level BeforeNavigate2 for its address; its
// first NavigateError decides it: a network error or an HTTP status of 400
// or more is a failure, which nothing later in the same attempt undoes
// (neither the engine's own error page completing nor a second error for
// the document); anything else, or a document completed without a failure,
// is the page. Every attempt ends: one without an answer in time
// (NoAnswer, whose timer the client keeps), or whose announcement never
// comes, has failed.
//
// A page's own top-level navigation to the service's host is watched the
// same way, with a stricter rule: only a network error or an HTTP status of
// 500 or more fails it; a 4xx answer is the page's own matter, and its body
// shows. The next attempt asks again for its address, unless it carried
// form data: that is never sent twice, and the next attempt asks for the
// start page instead. Navigations to other hosts, and everything in frames,
// are the engine's own business.

#include <string>

class PageAttempts {
 public:
  enum class TState {
    Idle,      // the page is there (or nothing is decided), and nothing is watched
    Running,   // an attempt of the client's has begun and nothing has decided it yet
    Watching,  // a navigation of the page's own to the service's host is under way
    Failed,    // the last attempt or watched navigation failed; the next is the client's
  };

  // What an event asks of the client.
  struct [[nodiscard]] TReaction {
    bool Cancel = false;  // set the event's Cancel: the client shows its own screen
    bool Began = false;   // an attempt of the client's has begun
    bool Failed = false;  // the page is missing, with Status()
    bool Loaded = false;  // the page is there
    bool Stop = false;    // stop the control's navigation: the attempt is given up
  };

  // A status of no answer in time (INET_E_CONNECTION_TIMEOUT).
  static constexpr long kNoAnswer = static_cast<long>(0x800C000B);

  explicit PageAttempts(std::wstring startUrl);

  // The address the client's next attempt asks for: the start page, or the
  // address whose navigation failed.
  const std::wstring& NextUrl() const { return next_; }

  // The client asks the control for NextUrl(). The control announces that
  // navigation with the next top-level BeforeNavigate2 for that address:
  // inside the call the first time, from its queue once a document is there.
  void Request();
  // `topLevel`: the event's pDisp is the control, not a frame; `post`: the
  // navigation carries form data.
  TReaction BeforeNavigate(bool topLevel, const wchar_t* url, bool post);
  TReaction NavigateError(bool topLevel, long status);
  TReaction DocumentComplete(bool topLevel);
  // The client's request failed before any event: a failed attempt.
  TReaction NavigateRefused(long result);
  // The attempt's time is up: one still asked for or running has failed.
  TReaction NoAnswer();

  TState State() const { return state_; }
  // An attempt of the client's is asked for or running: no other may start.
  bool Busy() const { return requested_ || state_ == TState::Running; }
  // The status of the failure, while Failed.
  long Status() const { return status_; }

  // A failure of the client's own attempt: a network error (INET_E_*, but
  // for the one that says the answer came and only no document could be
  // made of it) or an HTTP status of 400 or more.
  static bool IsFailure(long status);
  // A failure of the page's own navigation: a network error, or an HTTP
  // status of 500 or more.
  static bool IsPageFailure(long status);

 private:
  TReaction Fail(long status);
  TReaction Load();

  const std::wstring start_;
  const std::wstring host_;
  std::wstring next_;
  std::wstring watched_;  // the page's own navigation's address, while Watching
  bool watchedPost_ = false;
  TState state_ = TState::Idle;
  long status_ = 0;
  bool requested_ = false;
};

// Seconds before the next attempt after `failures` failures in a row (1 or
// more): 2, 4, 8, 16, 32, then 60 for as long as it takes.
int RetryDelaySeconds(int failures);
