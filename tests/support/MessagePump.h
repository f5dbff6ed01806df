#pragma once
// Waiting in a test as the program waits: handling messages through the
// application's loop (ProcessMessages) until what the test needs has come
// about.

#include <windows.h>

#include <functional>

// How long a test waits for what it expects before it gives up: long enough
// for a slow, busy machine; a test that passes gets there much sooner.
constexpr DWORD kPatience = 10000;

// Handles messages until `done` holds (asked after every round, each of which
// handles all that waits) or `timeout` ms have passed, waiting for new ones in
// between; the result is done()'s last answer.
bool PumpUntil(const std::function<bool()>& done, DWORD timeout = kPatience);

// Handles everything that waits in this thread's queue now, and what that
// brings about at once: true once a marker posted to a window of its own has
// come back, in a round that went on until nothing waited. For a test that
// checks that something did not happen, once all that could have made it
// happen has been handled.
bool PumpPending(DWORD timeout = kPatience);
