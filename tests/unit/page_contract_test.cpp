// The page's window.external, called as a script calls a host object (by
// name through GetIDsOfNames, then Invoke with the arguments last first):
// which names it has and when, what each call hands on, and how a wrong
// call fails; and the media session's answers to the listener's keys.

#include <gtest/gtest.h>
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "app/MediaSession.h"
#include "app/PageContract.h"
#include "ui/win/ComPtr.h"
#include "ui/win/Scoped.h"

namespace {

// What the page's calls reached.
class Listener : public TPageContractListener {
 public:
  // Tests set this to false to make the contract drop its names; ContractOffered hands it back on
  // every check.
  bool offered = true;
  std::vector<std::wstring> nowPlaying;
  std::vector<TPlaybackState> states;
  // Keeps the raw pointer without AddRef, so entries are compared only by address and never
  // released here.
  std::vector<std::pair<TMediaAction, IDispatch*>> handlers;

  bool ContractOffered() override { return offered; }
  void NowPlaying(const std::wstring& text) override { nowPlaying.push_back(text); }
  void PlaybackStateChanged(TPlaybackState state) override { states.push_back(state); }
  void ActionHandlerChanged(TMediaAction action, IDispatch* handler) override {
    handlers.emplace_back(action, handler);
  }
};

// A script function: counts its calls and keeps the action it was given.
class Function final : public IDispatch {
 public:
  int calls = 0;
  std::wstring action;
  // Starts at 1 for the test that owns the object; the session test reads it to see whether a
  // handler holds one reference.
  ULONG refs = 1;

  STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
    if (iid != __uuidof(IUnknown) && iid != __uuidof(IDispatch)) {
      *out = nullptr;
      return E_NOINTERFACE;
    }
    *out = this;
    AddRef();
    return S_OK;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++refs; }
  STDMETHODIMP_(ULONG) Release() override { return --refs; }  // on the test's stack
  STDMETHODIMP GetTypeInfoCount(UINT* count) override {
    *count = 0;
    return S_OK;
  }
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  // The function has no named members, so any lookup by name fails.
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
    return DISP_E_UNKNOWNNAME;
  }
  STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT*, EXCEPINFO*,
                      UINT*) override {
    // Answers only the way a script function value is called, as DISPID_VALUE with the method
    // flag; any other id or flag gets DISP_E_MEMBERNOTFOUND and no count.
    if (id != DISPID_VALUE || !(flags & DISPATCH_METHOD)) return DISP_E_MEMBERNOTFOUND;
    ++calls;
    // Keeps a lone string argument: the session calls a handler with its action's name, e.g.
    // "playpause" even when Play was the key pressed.
    if (params && params->cArgs == 1 && params->rgvarg[0].vt == VT_BSTR) {
      action = params->rgvarg[0].bstrVal;
    }
    return S_OK;
  }
};

// One argument as a script passes it.
struct Argument {
  // Make reads only the field that matches type: text for VT_BSTR, number for VT_I4, object for
  // VT_DISPATCH, none for VT_NULL.
  VARTYPE type;
  std::wstring text;
  long number = 0;
  IDispatch* object = nullptr;
};
Argument Text(const wchar_t* text) { return {VT_BSTR, text}; }
Argument Number(long number) { return {VT_I4, L"", number}; }
Argument Null() { return {VT_NULL, L""}; }
Argument Object(IDispatch* object) { return {VT_DISPATCH, L"", 0, object}; }

struct Call {
  HRESULT result;
  // An index into rgvarg, which is reversed: for setActionHandler("seekto", null), rgvarg[0] is
  // the null and rgvarg[1] the name, so a bad action is reported as 1.
  UINT badArgument;  // DISPPARAMS' index, as the engine reads it
};

// external.<name>(arguments...), as a script makes the call.
Call Make(IDispatch& external, const wchar_t* name, const std::vector<Argument>& arguments,
          WORD flags = DISPATCH_METHOD | DISPATCH_PROPERTYGET) {
  DISPID id = DISPID_UNKNOWN;
  LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
  HRESULT found = external.GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
  // A failed lookup returns without calling Invoke, with ~0u as the index; the cases that expect a
  // lookup failure check no index.
  if (FAILED(found)) return {found, ~0u};
  std::vector<VARIANT> values(arguments.size());
  // The strings stay in texts until Make returns, which is after Invoke. values are never passed
  // to VariantClear, so each string is freed only once, through texts.
  std::vector<UniqueBstr> texts;
  for (size_t i = 0; i < arguments.size(); ++i) {
    // For two arguments {a, b}, values[0] is b and values[1] is a.
    const Argument& a = arguments[arguments.size() - 1 - i];  // last first
    VARIANT& v = values[i];
    VariantInit(&v);
    v.vt = a.type;
    if (a.type == VT_BSTR) {
      texts.emplace_back(SysAllocString(a.text.c_str()));
      v.bstrVal = texts.back().get();
    } else if (a.type == VT_I4) {
      v.lVal = a.number;
    } else if (a.type == VT_DISPATCH) {
      // The pointer goes in without AddRef, and since values are never cleared, no Release
      // follows.
      v.pdispVal = a.object;
    }
  }
  // There are no named arguments, so the named-argument array is null and its count is 0.
  DISPPARAMS params{values.data(), nullptr, static_cast<UINT>(values.size()), 0};
  VARIANT result;
  VariantInit(&result);
  // This stays ~0u unless the contract writes an argument index.
  UINT bad = ~0u;
  HRESULT invoked =
      external.Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params, &result, nullptr, &bad);
  // Frees whatever the contract returned, so nothing leaks from one case to the next.
  VariantClear(&result);
  return {invoked, bad};
}

// Every case uses the same contract and listener in order, so the lists at the end show which
// calls got through: an empty string is accepted, but null or a number is a type mismatch.
TEST(PageContract, NamesTypesAndErrors) {
  Listener listener;
  ComPtr<PageContract> external = PageContract::Make(listener);
  Function play;
  struct Case {
    const char* name;
    const wchar_t* method;
    std::vector<Argument> arguments;
    HRESULT result;
    // ~0u leaves the index unchecked; it is used by the cases that expect success, a bad count or
    // an unknown name.
    UINT badArgument = ~0u;
  };
  const Case cases[] = {
      {"NowPlaying", L"setNowPlaying", {Text(L"夜曲 - 周杰伦")}, S_OK},
      {"NowPlayingEmpty", L"setNowPlaying", {Text(L"")}, S_OK},
      {"NowPlayingNumber", L"setNowPlaying", {Number(7)}, DISP_E_TYPEMISMATCH, 0},
      {"NowPlayingNull", L"setNowPlaying", {Null()}, DISP_E_TYPEMISMATCH, 0},
      {"NowPlayingNothing", L"setNowPlaying", {}, DISP_E_BADPARAMCOUNT},
      {"NowPlayingTwo", L"setNowPlaying", {Text(L"a"), Text(L"b")}, DISP_E_BADPARAMCOUNT},
      {"Playing", L"setPlaybackState", {Text(L"playing")}, S_OK},
      {"Paused", L"setPlaybackState", {Text(L"paused")}, S_OK},
      {"None", L"setPlaybackState", {Text(L"none")}, S_OK},
      {"StateUnknown", L"setPlaybackState", {Text(L"Playing")}, E_INVALIDARG, 0},
      {"StateNumber", L"setPlaybackState", {Number(1)}, DISP_E_TYPEMISMATCH, 0},
      {"Handler", L"setActionHandler", {Text(L"play"), Object(&play)}, S_OK},
      {"HandlerRemoved", L"setActionHandler", {Text(L"nexttrack"), Null()}, S_OK},
      {"HandlerUnknownAction", L"setActionHandler", {Text(L"seekto"), Null()}, E_INVALIDARG, 1},
      {"HandlerNotAFunction",
       L"setActionHandler",
       {Text(L"pause"), Text(L"pause()")},
       DISP_E_TYPEMISMATCH,
       0},
      {"HandlerOneArgument", L"setActionHandler", {Text(L"pause")}, DISP_E_BADPARAMCOUNT},
      {"OtherName", L"setPositionState", {}, DISP_E_UNKNOWNNAME},
      {"NameCase", L"SetNowPlaying", {Text(L"x")}, DISP_E_UNKNOWNNAME},
  };
  for (const Case& c : cases) {
    const Call call = Make(*external.get(), c.method, c.arguments);
    EXPECT_EQ(call.result, c.result) << c.name;
    if (c.badArgument != ~0u) {
      EXPECT_EQ(call.badArgument, c.badArgument) << c.name;
    }
  }
  // Only the calls that succeeded reached the client, each once.
  EXPECT_EQ(listener.nowPlaying, (std::vector<std::wstring>{L"夜曲 - 周杰伦", L""}));
  EXPECT_EQ(listener.states,
            (std::vector<TPlaybackState>{TPlaybackState::Playing, TPlaybackState::Paused,
                                         TPlaybackState::None}));
  // Only two handler calls got through: the play handler, and a null that removes the nexttrack
  // handler.
  ASSERT_EQ(listener.handlers.size(), 2u);
  EXPECT_EQ(listener.handlers[0],
            std::make_pair(TMediaAction::Play, static_cast<IDispatch*>(&play)));
  EXPECT_EQ(listener.handlers[1],
            std::make_pair(TMediaAction::NextTrack, static_cast<IDispatch*>(nullptr)));
}

// The offer is checked twice: at lookup, and again at Invoke for an id that was found while the
// contract was offered.
TEST(PageContract, HasNoMethodsWhereItIsNotOffered) {
  Listener listener;
  ComPtr<PageContract> external = PageContract::Make(listener);
  listener.offered = false;
  EXPECT_EQ(Make(*external.get(), L"setNowPlaying", {Text(L"x")}).result, DISP_E_UNKNOWNNAME);
  // A name the page looked up while it could, called after it no longer can.
  listener.offered = true;
  DISPID id = DISPID_UNKNOWN;
  LPOLESTR names[] = {const_cast<LPOLESTR>(L"setNowPlaying")};
  ASSERT_EQ(external->GetIDsOfNames(IID_NULL, names, 1, 0, &id), S_OK);
  listener.offered = false;
  // With the offer in place, zero arguments would fail as DISP_E_BADPARAMCOUNT. Getting
  // DISP_E_MEMBERNOTFOUND instead shows the withdrawn offer is checked before the argument count.
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  EXPECT_EQ(external->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr),
            DISP_E_MEMBERNOTFOUND);
  // Nor once its listener has gone.
  listener.offered = true;
  external->Detach();
  EXPECT_EQ(Make(*external.get(), L"setNowPlaying", {Text(L"x")}).result, DISP_E_UNKNOWNNAME);
  // None of the three calls reached the listener, even the one made after the offer came back but
  // after Detach.
  EXPECT_TRUE(listener.nowPlaying.empty());
}

// Leading and trailing blanks are trimmed and control characters are removed without being
// replaced: tab, CR, LF, NUL, U+0085 and DEL. The result is then cut to 128 UTF-16 units.
TEST(PageContract, NowPlayingIsCleanedAndCut) {
  struct Case {
    std::wstring given, shown;
  };
  const std::wstring long130(130, L'a');
  // A character beyond the BMP that the cut would split.
  const std::wstring split = std::wstring(127, L'b') + L"\U0001F3B5";
  const Case cases[] = {
      {L"夜曲", L"夜曲"},
      {L"  Song\t- Artist\r\n", L"Song- Artist"},
      {std::wstring(L"a\0b", 3), L"ab"},
      {L"x\u0085y\u007f", L"xy"},
      {L"   ", L""},
      {long130, std::wstring(128, L'a')},
      {split, std::wstring(127, L'b')},
  };
  for (const Case& c : cases) EXPECT_EQ(PageContract::CleanNowPlaying(c.given), c.shown);
}

// Resolve picks the handler to call, or nullopt. PlayPause falls back to Pause while Playing and
// to Play otherwise. Play falls back to PlayPause only when not Playing, and Pause only while
// Playing. Stop, NextTrack and PreviousTrack have no fallback.
TEST(MediaSession, KeysReachTheirHandlersOrTheOnesTheyFallBackTo) {
  using enum TMediaAction;
  using State = TPlaybackState;
  struct Case {
    TMediaAction requested;
    State state;
    std::vector<TMediaAction> handled;
    std::optional<TMediaAction> answered;
  };
  const Case cases[] = {
      {PlayPause, State::Playing, {PlayPause}, PlayPause},
      {PlayPause, State::Playing, {Play, Pause}, Pause},
      {PlayPause, State::Paused, {Play, Pause}, Play},
      {PlayPause, State::None, {Play, Pause}, Play},
      {PlayPause, State::Playing, {Play}, std::nullopt},
      {Play, State::Paused, {Play, PlayPause}, Play},
      {Play, State::Paused, {PlayPause}, PlayPause},
      {Play, State::Playing, {PlayPause}, std::nullopt},
      {Pause, State::Playing, {PlayPause}, PlayPause},
      {Pause, State::Paused, {PlayPause}, std::nullopt},
      {Stop, State::Playing, {PlayPause, Pause}, std::nullopt},
      {Stop, State::Playing, {Stop}, Stop},
      {NextTrack, State::Paused, {NextTrack}, NextTrack},
      {PreviousTrack, State::Paused, {NextTrack}, std::nullopt},
  };
  for (const Case& c : cases) {
    // The flags are indexed by each action's integer value, and kMediaActionCount sizes the array.
    bool has[kMediaActionCount] = {};
    for (TMediaAction a : c.handled) has[static_cast<int>(a)] = true;
    EXPECT_EQ(TMediaSession::Resolve(c.requested, c.state, has), c.answered)
        << static_cast<int>(c.requested) << " in state " << static_cast<int>(c.state);
  }
}

TEST(MediaSession, MediaKeysButNotTheVolumeKeys) {
  using enum TMediaAction;
  EXPECT_EQ(TMediaSession::ActionOfCommand(APPCOMMAND_MEDIA_PLAY_PAUSE), PlayPause);
  EXPECT_EQ(TMediaSession::ActionOfCommand(APPCOMMAND_MEDIA_PLAY), Play);
  EXPECT_EQ(TMediaSession::ActionOfCommand(APPCOMMAND_MEDIA_PAUSE), Pause);
  EXPECT_EQ(TMediaSession::ActionOfCommand(APPCOMMAND_MEDIA_STOP), Stop);
  EXPECT_EQ(TMediaSession::ActionOfCommand(APPCOMMAND_MEDIA_NEXTTRACK), NextTrack);
  EXPECT_EQ(TMediaSession::ActionOfCommand(APPCOMMAND_MEDIA_PREVIOUSTRACK), PreviousTrack);
  for (int volume : {APPCOMMAND_VOLUME_MUTE, APPCOMMAND_VOLUME_DOWN, APPCOMMAND_VOLUME_UP,
                     APPCOMMAND_BROWSER_BACKWARD}) {
    // Each of these commands, including the browser's back command, maps to no action.
    EXPECT_EQ(TMediaSession::ActionOfCommand(volume), std::nullopt) << volume;
  }
}

// Only PlayPause has a handler, so Request(Play) reaches it through the fallback. That shows a new
// session does not start out in the Playing state.
TEST(MediaSession, AHandlerIsCalledWithItsActionAndMayTakeItselfAway) {
  TMediaSession session;
  Function toggle;
  session.SetHandler(TMediaAction::PlayPause, &toggle);
  EXPECT_EQ(toggle.refs, 2u) << "the session keeps one reference";
  EXPECT_TRUE(session.Request(TMediaAction::Play));
  EXPECT_EQ(toggle.calls, 1);
  EXPECT_EQ(toggle.action, L"playpause");
  // NextTrack has neither a handler nor a fallback, so the request fails and nothing is called.
  EXPECT_FALSE(session.Request(TMediaAction::NextTrack));
  // Clear drops the session's reference, as the count going back to 1 shows, and after it even the
  // handler's own action finds nothing.
  session.Clear();
  EXPECT_EQ(toggle.refs, 1u);
  EXPECT_FALSE(session.Request(TMediaAction::PlayPause));
  EXPECT_EQ(toggle.calls, 1);
}

}  // namespace
