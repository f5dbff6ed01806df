// Which of the client's own requests for its page failed, and which of the
// page's own navigations, and when the page is back, from the control's
// navigation events as Wine and Windows send them. Each case is a sequence
// of events and the reaction to each; every state it leaves has a way out.

#include <gtest/gtest.h>

#include <cwchar>
#include <string>
#include <vector>

#include "app/PageAttempts.h"
#include "app/Urls.h"

namespace {

using TState = PageAttempts::TState;

// The network errors and HTTP statuses the control reports, as measured.
constexpr long kDownloadFailure = static_cast<long>(0x800C0008);  // port closed, no such host
constexpr long kResourceNotFound = static_cast<long>(0x800C0005);
constexpr long kLastNetworkError = static_cast<long>(0x800C00FF);
// A 200 without a page engine (Wine's): at the first navigation, and after.
constexpr long kNoDocumentClass = static_cast<long>(0x80040154);
constexpr long kNoDocumentMade = static_cast<long>(0x800C0010);
constexpr long kAborted = static_cast<long>(0x80004004);

constexpr wchar_t kStart[] = L"http://murava.example/client.aspx";
// The page's own navigations: on the service's host, and elsewhere.
constexpr wchar_t kNews[] = L"http://murava.example/news.aspx?id=7";
constexpr wchar_t kPay[] = L"https://murava.example/pay";
constexpr wchar_t kElsewhere[] = L"http://elsewhere.example/";
constexpr wchar_t kErrorPage[] = L"res://ieframe.dll/dnserror.htm#http://murava.example/";

enum Kind { Ask, Navigates, Error, Complete, Refused, TimeUp };

struct Event {
  Kind kind;
  bool topLevel = true;
  long status = 0;               // Error, Refused
  const wchar_t* url = nullptr;  // Navigates
  bool post = false;             // Navigates: with form data
};

// The client asks for its page, and the control announces it.
Event Asks() { return {Ask}; }
Event Before(const wchar_t* url = kStart) { return {Navigates, true, 0, url}; }
Event Posts(const wchar_t* url) { return {Navigates, true, 0, url, true}; }
Event FrameBefore() { return {Navigates, false, 0, kNews}; }
Event Fails(long status) { return {Error, true, status}; }
Event FrameFails(long status) { return {Error, false, status}; }
Event Completes() { return {Complete}; }
Event FrameCompletes() { return {Complete, false}; }
Event RefusedWith(long result) { return {Refused, true, result}; }
Event NoAnswer() { return {TimeUp}; }

// One letter per event: B began, F failed (and cancelled), T failed for no
// answer (the navigation stopped), x cancelled only, L loaded, - nothing;
// . for the client's asking, which has none.
char Letter(const PageAttempts::TReaction& r) {
  if (r.Failed && r.Stop) return r.Cancel ? 'T' : '?';
  if (r.Stop) return '?';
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
  long status = 0;               // while Failed
  const wchar_t* next = kStart;  // while Failed: what the next attempt asks for
};

TEST(PageAttempts, EventSequences) {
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
       {Asks(), Before(), Fails(kResourceNotFound), Before(kErrorPage), Completes()},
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
      // Once the page is there, its own navigations to the service's host
      // are watched: a network error or a 5xx fails them, and the next
      // attempt asks for the same address; a 4xx is the page's own.
      {"PageNavigationLoads",
       {Asks(), Before(), Completes(), Before(kNews), Completes()},
       ".BL-L",
       TState::Idle},
      {"PageNavigation404IsThePages",
       {Asks(), Before(), Completes(), Before(kNews), Fails(404), Completes()},
       ".BL-L-",
       TState::Idle},
      {"PageNavigation499IsThePages",
       {Asks(), Before(), Completes(), Before(kStart), Fails(499)},
       ".BL-L",
       TState::Idle},
      {"PageNavigationNetworkError",
       {Asks(), Before(), Completes(), Before(kNews), Fails(kDownloadFailure)},
       ".BL-F",
       TState::Failed,
       kDownloadFailure,
       kNews},
      {"PageReloadServerError",
       {Asks(), Before(), Completes(), Before(kStart), Fails(503), Fails(kNoDocumentClass)},
       ".BL-Fx",
       TState::Failed,
       503},
      {"PageNavigationWithoutEngine",
       {Asks(), Before(), Completes(), Before(kNews), Fails(kNoDocumentMade)},
       ".BL-L",
       TState::Idle},
      // Form data is never sent twice: the next attempt asks for the start
      // page, where the listener can go on.
      {"FailedPostAsksForTheStartPage",
       {Asks(), Before(), Completes(), Posts(kPay), Fails(502)},
       ".BL-F",
       TState::Failed,
       502},
      {"RetryOfThePagesAddress",
       {Asks(), Before(), Completes(), Before(kNews), Fails(kDownloadFailure), Asks(),
        Before(kNews), Completes()},
       ".BL-F.BL",
       TState::Idle},
      {"RetryOfThePagesAddressFailsAgain",
       {Asks(), Before(), Completes(), Before(kNews), Fails(503), Asks(), Before(kNews),
        Fails(404)},
       ".BL-F.BF",
       TState::Failed,
       404,
       kNews},
      {"PageNavigationElsewhereIsTheEngines",
       {Asks(), Before(), Completes(), Before(kElsewhere), Fails(kDownloadFailure)},
       ".BL--",
       TState::Idle},
      {"PageMovesOnBeforeCompleting",
       {Asks(), Before(), Before(kNews), Fails(404)},
       ".BLL",
       TState::Idle},
      {"PageMovesElsewhereBeforeCompleting",
       {Asks(), Before(), Before(kElsewhere), Fails(kDownloadFailure)},
       ".BL-",
       TState::Idle},
      {"PageMovesOnWhileWatched",
       {Asks(), Before(), Completes(), Before(kNews), Before(kElsewhere), Fails(503)},
       ".BL-L-",
       TState::Idle},
      {"FrameOfAWatchedNavigation",
       {Asks(), Before(), Completes(), Before(kNews), FrameBefore(), FrameFails(503),
        FrameCompletes()},
       ".BL----",
       TState::Watching},
      // While the page is missing, its own navigations are not watched:
      // the client's attempts bring it back.
      {"PageNavigationWhileFailed",
       {Asks(), Before(), Fails(503), Before(kNews), Fails(kDownloadFailure)},
       ".BF-x",
       TState::Failed,
       503},
      // The host's case and a written-out default port are the same address.
      {"AnnouncedSpeltOtherwise",
       {Asks(), Before(L"http://MURAVA.example:80/client.aspx"), Completes()},
       ".BL",
       TState::Idle},
      {"AnnouncedWithAFragment",
       {Asks(), Before(L"http://murava.example/client.aspx#top"), Completes()},
       ".BL",
       TState::Idle},
      // Every attempt ends: one the control never answers, or never even
      // announces, has failed once its time is up, and the next follows.
      {"NoAnswer", {Asks(), Before(), NoAnswer()}, ".BT", TState::Failed, PageAttempts::kNoAnswer},
      {"NeverAnnounced", {Asks(), NoAnswer()}, ".T", TState::Failed, PageAttempts::kNoAnswer},
      {"AnnouncedForAnotherAddressOnly",
       {Asks(), Before(kElsewhere), NoAnswer(), Asks(), Before(), Completes()},
       ".-T.BL",
       TState::Idle},
      {"NoAnswerAfterTheEnd", {Asks(), Before(), Completes(), NoAnswer()}, ".BL-", TState::Idle},
      {"LateEventsOfAnAttemptGivenUp",
       {Asks(), Before(), NoAnswer(), Fails(kAborted), Completes()},
       ".BTx-",
       TState::Failed,
       PageAttempts::kNoAnswer},
      {"NoAnswerForARetryOfThePagesAddress",
       {Asks(), Before(), Completes(), Before(kNews), Fails(503), Asks(), NoAnswer()},
       ".BL-F.T",
       TState::Failed,
       PageAttempts::kNoAnswer,
       kNews},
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
    PageAttempts attempts(kStart);
    std::string reactions;
    for (const Event& e : c.events) {
      switch (e.kind) {
        case Ask:
          attempts.Request();
          reactions += '.';
          break;
        case Navigates:
          reactions += Letter(attempts.BeforeNavigate(e.topLevel, e.url, e.post));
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
        case TimeUp:
          reactions += Letter(attempts.NoAnswer());
          break;
      }
    }
    EXPECT_EQ(reactions, c.reactions);
    EXPECT_EQ(attempts.State(), c.state);
    if (c.state == TState::Failed) {
      EXPECT_EQ(attempts.Status(), c.status);
      EXPECT_EQ(attempts.NextUrl(), c.next);
      // Never stuck: the next attempt may start.
      EXPECT_FALSE(attempts.Busy());
    }
  }
}

TEST(PageAttempts, BusyFromTheAskingUntilTheAttemptIsDecided) {
  PageAttempts attempts(kStart);
  EXPECT_FALSE(attempts.Busy());
  attempts.Request();
  EXPECT_TRUE(attempts.Busy());
  EXPECT_TRUE(attempts.BeforeNavigate(true, kStart, false).Began);
  EXPECT_TRUE(attempts.Busy());
  EXPECT_TRUE(attempts.NavigateError(true, 503).Failed);
  EXPECT_FALSE(attempts.Busy());
  attempts.Request();
  EXPECT_TRUE(attempts.Busy());
  EXPECT_TRUE(attempts.NavigateRefused(E_FAIL).Failed);
  EXPECT_FALSE(attempts.Busy());
  attempts.Request();
  EXPECT_TRUE(attempts.Busy());
  EXPECT_TRUE(attempts.NoAnswer().Stop);
  EXPECT_FALSE(attempts.Busy());
}

TEST(PageAttempts, FailureClasses) {
  struct Status {
    long status;
    bool failure;      // of the client's own attempt
    bool pageFailure;  // of the page's own navigation
  };
  const Status statuses[] = {
      {static_cast<long>(0x800BFFFF), false, false},
      {static_cast<long>(0x800C0000), true, true},
      {kDownloadFailure, true, true},
      {PageAttempts::kNoAnswer, true, true},
      {kLastNetworkError, true, true},
      {kNoDocumentMade, false, false},
      {static_cast<long>(0x800C0100), false, false},
      {kNoDocumentClass, false, false},
      {0, false, false},
      {200, false, false},
      {399, false, false},
      {400, true, false},
      {407, true, false},
      {499, true, false},
      {500, true, true},
      {503, true, true},
      {599, true, true},
  };
  for (const Status& s : statuses) {
    EXPECT_EQ(PageAttempts::IsFailure(s.status), s.failure) << std::hex << s.status;
    EXPECT_EQ(PageAttempts::IsPageFailure(s.status), s.pageFailure) << std::hex << s.status;
  }
}

TEST(PageAttempts, RetryDelaysDoubleThenHoldAtAMinute) {
  std::vector<int> delays;
  for (int failures = 1; failures <= 8; ++failures) delays.push_back(RetryDelaySeconds(failures));
  EXPECT_EQ(delays, (std::vector<int>{2, 4, 8, 16, 32, 60, 60, 60}));
  EXPECT_EQ(RetryDelaySeconds(1000000), 60);
}

}  // namespace

namespace {

TEST(Urls, SameAddressesAndHosts) {
  struct Pair {
    const wchar_t *a, *b;
    bool same;
  };
  const Pair pairs[] = {
      {kStart, kStart, true},
      {kStart, L"HTTP://Murava.Example/client.aspx", true},
      {kStart, L"http://murava.example:80/client.aspx", true},
      {kStart, L"http://murava.example:080/client.aspx", true},
      {kStart, L"http://murava.example/client.aspx#now", true},
      {kStart, L"http://user@murava.example/client.aspx", true},
      {kStart, L"http://murava.example:8080/client.aspx", false},
      {kStart, L"https://murava.example/client.aspx", false},
      {kStart, L"http://murava.example/Client.aspx", false},
      {kStart, L"http://murava.example/client.aspx?x=1", false},
      {kStart, L"http://murava.example.evil/client.aspx", false},
      {L"https://murava.example", L"https://murava.example:443/", true},
      {L"http://murava.example?x", L"http://murava.example/?x", true},
      {L"about:blank", L"about:blank", true},
      {L"about:blank", L"ABOUT:blank", false},
      {kStart, nullptr, false},
      {kStart, L"http://murava.example:99999999/client.aspx", false},
  };
  for (const Pair& p : pairs) {
    EXPECT_EQ(SameUrl(p.a, p.b), p.same) << (p.b ? std::string(p.b, p.b + wcslen(p.b)) : "null");
  }
  EXPECT_EQ(UrlHost(L"HTTPS://user:pw@Murava.Example:8443/pay?x#y"), L"murava.example");
  EXPECT_EQ(UrlHost(L"http://murava.example@elsewhere.example/"), L"elsewhere.example");
  EXPECT_EQ(UrlHost(L"mailto:radio@murava.example"), L"");
  EXPECT_EQ(UrlHost(L"res://ieframe.dll/x"), L"");
  EXPECT_EQ(UrlHost(nullptr), L"");
}

}  // namespace
