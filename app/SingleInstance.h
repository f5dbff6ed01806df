#pragma once
// One client per user session.

// True when a client is already running in this user session and has come
// to the front at this start's request: this start then ends at once,
// having made nothing. Otherwise this start is the session's client until
// its process ends. A client still starting is found once its window
// exists; one still ending (its window gone, its process not) is waited
// for, a few seconds at most.
bool RunningClientBroughtToFront();
