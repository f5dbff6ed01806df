// Which of the client's own requests for its start page failed, and when the
// page is back, from the control's navigation events as Wine and Windows
// send them. Each case is a sequence of events and the reaction to each.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/StartPageAttempts.h"

namespace {

using TState = StartPageAttempts::TState;

// The network errors and HTTP statuses the control reports, as measured.
constexpr long kDownloadFailure = static_cast<long>(0x800C0008);  // port closed, no such host
constexpr long kResourceNotFound = static_cast<long>(0x800C0005);
constexpr long kLastNetworkError = static_cast<long>(0x800C00FF);
// A 200 without a page engine (Wine's): at the first navigation, and after.
constexpr long kNoDocumentClass = static_cast<long>(0x80040154);
constexpr long kNoDocumentMade = static_cast<long>(0x800C0010);
constexpr long kAborted = static_cast<long>(0x80004004);

enum Kind { Ask, Navigates, Error, Complete, Refused };

struct Event {
  Kind kind;
  bool topLevel = true;
  long status = 0;  // Error, Refused; Navigates: 1 for the start page's address
};

// The client asks for its start page, and the control announces it.
Event Asks() { return {Ask}; }
Event Before() { return {Navigates, true, 1}; }
Event PageBefore() { return {Navigates}; }
Event FrameBefore() { return {Navigates, false}; }
Event Fails(long status) { return {Error, true, status}; }
Event FrameFails(long status) { return {Error, false, status}; }
Event Completes() { return {Complete}; }
Event FrameCompletes() { return {Complete, false}; }
Event RefusedWith(long result) { return {Refused, true, result}; }

// One letter per event: B began, F failed (and cancelled), x cancelled
// only, L loaded, - nothing; . for the client's asking, which has none.
char Letter(const StartPageAttempts::TReaction& r) {
  if (r.Failed) return r.Cancel ? 'F' : '?';
  if (r.Loaded) return r.Cancel ? '?' : 'L';
  if (r.Began) return r.Cancel ? '?' : 'B';
  return r.Cancel ? 'x' : '-';
}

struct Case {
  const char* name;
  std::vector<Event> events;
  const char* reactions;
  TState state;
  long status = 0;  // while Failed
};

TEST(StartPageAttempts, EventSequences) {
  const Case cases[] = {
      {"NotAskedYet", {}, "", TState::Idle},
      {"StillLoading", {Asks(), Before()}, ".B", TState::Running},
      {"Windows200", {Asks(), Before(), Completes()}, ".BL", TState::Idle},
      {"Wine200WithoutEngine", {Asks(), Before(), Fails(kNoDocumentClass)}, ".BL", TState::Idle},
      {"Wine200WithoutEngineLater",
       {Asks(), Before(), Fails(kNoDocumentMade)},
       ".BL",
       TState::Idle},
      {"ClosedPort",
       {Asks(), Before(), Fails(kDownloadFailure)},
       ".BF",
       TState::Failed,
       kDownloadFailure},
      {"LastNetworkError",
       {Asks(), Before(), Fails(kLastNetworkError)},
       ".BF",
       TState::Failed,
       kLastNetworkError},
      {"Http404", {Asks(), Before(), Fails(404)}, ".BF", TState::Failed, 404},
      {"Http399IsNoFailure", {Asks(), Before(), Fails(399)}, ".BL", TState::Idle},
      {"AbortedIsNoFailure", {Asks(), Before(), Fails(kAborted)}, ".BL", TState::Idle},
      // Wine: the status, then a second error for the same navigation.
      {"Wine503ThenSecondError",
       {Asks(), Before(), Fails(503), Fails(kNoDocumentClass)},
       ".BFx",
       TState::Failed,
       503},
      // Windows: its own error page completes after the failure.
      {"EngineErrorPageCompletes",
       {Asks(), Before(), Fails(500), Completes()},
       ".BF-",
       TState::Failed,
       500},
      {"EngineErrorPageNavigates",
       {Asks(), Before(), Fails(kResourceNotFound), PageBefore(), Completes()},
       ".BF--",
       TState::Failed,
       kResourceNotFound},
      {"FrameErrorDoesNotDecide",
       {Asks(), Before(), FrameBefore(), FrameFails(kDownloadFailure), FrameCompletes()},
       ".B---",
       TState::Running},
      {"FrameErrorThenPage",
       {Asks(), Before(), FrameFails(404), Completes()},
       ".B-L",
       TState::Idle},
      {"FrameErrorWhileFailedShowsNothingOfOurs",
       {Asks(), Before(), Fails(kDownloadFailure), FrameFails(404)},
       ".BF-",
       TState::Failed,
       kDownloadFailure},
      {"RetryFailsAgain",
       {Asks(), Before(), Fails(503), Asks(), Before(), Fails(kDownloadFailure)},
       ".BF.BF",
       TState::Failed,
       kDownloadFailure},
      {"RetryBringsThePage",
       {Asks(), Before(), Fails(503), Fails(kNoDocumentClass), Asks(), Before(),
        Fails(kNoDocumentClass)},
       ".BFx.BL",
       TState::Idle},
      // Once a document is there, Wine announces a navigation from its queue:
      // the last attempt's late error may come first.
      {"RetryAnnouncedAfterALateError",
       {Asks(), Before(), Fails(503), Asks(), Fails(kNoDocumentMade), Before(), Fails(503)},
       ".BF.xBF",
       TState::Failed,
       503},
      // Once the page is there, its own navigations are the engine's matter,
      // even one back to the start page.
      {"PageNavigationFailsLater",
       {Asks(), Before(), Completes(), PageBefore(), Fails(404), Completes()},
       ".BL---",
       TState::Idle},
      {"PageReturnsToTheStartPage",
       {Asks(), Before(), Completes(), Before(), Fails(404)},
       ".BL--",
       TState::Idle},
      {"PageMovesOnBeforeCompleting",
       {Asks(), Before(), PageBefore(), Fails(404)},
       ".BL-",
       TState::Idle},
      {"PageNavigationBeforeAnyRequest",
       {PageBefore(), Fails(kDownloadFailure)},
       "--",
       TState::Idle},
      {"NavigateRefused",
       {Asks(), RefusedWith(E_OUTOFMEMORY)},
       ".F",
       TState::Failed,
       E_OUTOFMEMORY},
      {"RefusedRetryAfterFailure",
       {Asks(), Before(), Fails(503), Asks(), RefusedWith(E_FAIL)},
       ".BF.F",
       TState::Failed,
       E_FAIL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartPageAttempts attempts;
    std::string reactions;
    for (const Event& e : c.events) {
      switch (e.kind) {
        case Ask:
          attempts.Request();
          reactions += '.';
          break;
        case Navigates:
          reactions += Letter(attempts.BeforeNavigate(e.topLevel, e.status == 1));
          break;
        case Error:
          reactions += Letter(attempts.NavigateError(e.topLevel, e.status));
          break;
        case Complete:
          reactions += Letter(attempts.DocumentComplete(e.topLevel));
          break;
        case Refused:
          reactions += Letter(attempts.NavigateRefused(e.status));
          break;
      }
    }
    EXPECT_EQ(reactions, c.reactions);
    EXPECT_EQ(attempts.State(), c.state);
    if (c.state == TState::Failed) {
      EXPECT_EQ(attempts.Status(), c.status);
    }
  }
}

TEST(StartPageAttempts, BusyFromTheAskingUntilTheAttemptIsDecided) {
  StartPageAttempts attempts;
  EXPECT_FALSE(attempts.Busy());
  attempts.Request();
  EXPECT_TRUE(attempts.Busy());
  attempts.BeforeNavigate(true, true);
  EXPECT_TRUE(attempts.Busy());
  attempts.NavigateError(true, 503);
  EXPECT_FALSE(attempts.Busy());
  attempts.Request();
  EXPECT_TRUE(attempts.Busy());
  attempts.NavigateRefused(E_FAIL);
  EXPECT_FALSE(attempts.Busy());
}

TEST(StartPageAttempts, FailureClasses) {
  struct Status {
    long status;
    bool failure;
  };
  const Status statuses[] = {
      {static_cast<long>(0x800BFFFF), false},
      {static_cast<long>(0x800C0000), true},
      {kDownloadFailure, true},
      {kLastNetworkError, true},
      {static_cast<long>(0x800C0100), false},
      {kNoDocumentClass, false},
      {0, false},
      {200, false},
      {399, false},
      {400, true},
      {503, true},
      {599, true},
  };
  for (const Status& s : statuses) {
    EXPECT_EQ(StartPageAttempts::IsFailure(s.status), s.failure) << std::hex << s.status;
  }
}

TEST(StartPageAttempts, RetryDelaysDoubleThenHoldAtAMinute) {
  std::vector<int> delays;
  for (int failures = 1; failures <= 8; ++failures) delays.push_back(RetryDelaySeconds(failures));
  EXPECT_EQ(delays, (std::vector<int>{2, 4, 8, 16, 32, 60, 60, 60}));
  EXPECT_EQ(RetryDelaySeconds(1000000), 60);
}

}  // namespace
