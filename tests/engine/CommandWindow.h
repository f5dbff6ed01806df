#pragma once
// The stand-in's message-only window (class RadioEngineStandIn), one per
// process. The probe (`probe engine <command>`) sends it a command's text
// with WM_COPYDATA; the window queues it and returns at once. Commands, and
// the stand-in's own work that plays later (a navigation's answer), run one
// by one from the thread's message queue, as the engine runs a page's
// scripts: one that comes while a modal loop runs (an alert's) runs inside
// that loop.

#include <functional>

// The window class the probe looks for.
constexpr wchar_t kCommandWindowClass[] = L"RadioEngineStandIn";

// Makes the window on the calling thread (the program's UI thread, where
// the control is made); false when it cannot be made.
bool StartCommandWindow();
// Runs `work` from the thread's message queue, after what is queued now.
void Later(std::function<void()> work);
