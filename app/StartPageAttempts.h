#pragma once
// The client's own requests for its start page (the first, and each retry),
// followed through the control's navigation events: which of them failed,
// and when the page is back. An attempt runs from its BeforeNavigate2 on,
// and its first NavigateError decides it: a network error or an HTTP status
// of 400 or more is a failure, which nothing later in the same attempt
// undoes (neither the engine's own error page completing nor a second error
// for the document); anything else, or a document completed without a
// failure, is the page. Navigations the page starts itself, and everything
// in frames, are the engine's own business.

class StartPageAttempts {
 public:
  enum class TState {
    Idle,     // no attempt of the client's is open: none yet, or the last one did not fail
    Running,  // an attempt has begun and nothing has decided it yet
    Failed,   // the last attempt failed; the next is the client's to start
  };

  // What an event asks of the client.
  struct TReaction {
    bool Cancel = false;  // set the event's Cancel: the client shows its own screen
    bool Began = false;   // an attempt of the client's has begun
    bool Failed = false;  // it has failed, with Status()
    bool Loaded = false;  // it has not failed: the page is there
  };

  // The client asks the control for its start page. The control announces
  // that navigation with the next top-level BeforeNavigate2 for the start
  // page: inside the call the first time, from its queue once a document
  // is there.
  void Request();
  // `topLevel`: the event's pDisp is the control, not a frame; `startPage`:
  // the navigation is to the client's start page.
  TReaction BeforeNavigate(bool topLevel, bool startPage);
  TReaction NavigateError(bool topLevel, long status);
  TReaction DocumentComplete(bool topLevel);
  // The client's request failed before any event: a failed attempt.
  TReaction NavigateRefused(long result);

  TState State() const { return state_; }
  // An attempt of the client's is asked for or running: no other may start.
  bool Busy() const { return requested_ || state_ == TState::Running; }
  // The status of the failure, while Failed.
  long Status() const { return status_; }

  // A network error (INET_E_*, but for the one that says the answer came and
  // only no document could be made of it) or an HTTP status of 400 or more.
  static bool IsFailure(long status);

 private:
  TReaction Fail(long status);

  TState state_ = TState::Idle;
  long status_ = 0;
  bool requested_ = false;
};

// Seconds before the next attempt after `failures` failures in a row (1 or
// more): 2, 4, 8, 16, 32, then 60 for as long as it takes.
int RetryDelaySeconds(int failures);
