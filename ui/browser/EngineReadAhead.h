#pragma once
// The browser engine's libraries loaded on a thread beside the caller's, once
// per process: on a cold start they are tens of megabytes read from disk, and
// reading them while the frame is drawn, rather than after it, brings the
// control and its first request sooner. The control, made once the frame is
// painted, finds them loaded (or waits for the load under way).
void ReadEngineAhead();
