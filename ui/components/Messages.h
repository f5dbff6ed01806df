#pragma once
// The message record a window procedure method receives: the message as the
// system sent it and the result that goes back to the system.

#include <windows.h>

#include "ui/components/Method.h"

struct TMessage {
  UINT Msg;
  WPARAM WParam;
  LPARAM LParam;
  LRESULT Result;
};

using TWndMethod = TMethod<TMessage&>;

// The command of a WM_SYSCOMMAND (SC_MINIMIZE, ...): the system keeps the
// low four bits of wParam for itself.
constexpr WPARAM SysCommand(WPARAM wParam) { return wParam & 0xFFF0; }

class TObject;
using TNotifyEvent = TMethod<TObject*>;
