#pragma once
// The program's run, in order: the application object, its title, the main
// form, the message loop, and at the end the application's shutdown (its
// forms and windows gone). Whatever escapes is handled as an exception that
// escapes a handler in the loop (TApplication::HandleException); the result
// is always 0.

// `createMainForm` makes the main form (the tests hand in failing ones).
int RunProgram(void (*createMainForm)());

// The title of the application and of its window.
extern const char kApplicationTitle[];
