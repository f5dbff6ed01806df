#pragma once
// One client per user session.

#include <windows.h>

#include "ui/win/Scoped.h"

// Lets go of the session's client mutex: released, then closed.
void ReleaseClientMutex(HANDLE mutex);
// This start's claim to be the session's client, held while it runs as it.
using UniqueClientClaim = UniqueHandle<HANDLE, ReleaseClientMutex>;

// Makes this start the session's client, or hands it over to the client
// already running in this user session, which is asked to come to the
// front. A client still starting is asked again until its window is there;
// one still ending (its windows gone, its process not) is waited for. The
// hand-over waits 10 s at the most, plus up to 1 s for each request that a
// client takes that long to answer.
//
// True when a running client has taken the request: this start then ends at
// once, having made nothing. False when this start is the session's client:
// `claim` then holds what says so, to be let go at the end of the program's
// run, once its windows are gone (or nothing, when the system could not make
// it: the start goes on as if alone). After 10 s with a client that neither
// answers nor ends, this start goes on as a client of its own too.
bool HandOverToRunningClient(UniqueClientClaim& claim);
