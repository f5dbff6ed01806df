#pragma once
// The system's accessibility library (oleacc), loaded on first use instead of
// imported: most runs never meet a screen reader, and the import would cost
// every start. Once loaded it stays loaded, since objects it made may still
// be in a reader's hands. For the UI thread.

#include <windows.h>
#include <oleacc.h>

// Whether the library is there to answer readers (loading it, on first use).
bool AccessibilityLibraryLoaded();

// LresultFromObject: `object` marshalled as the answer to WM_GETOBJECT; an
// error result when the library is missing.
LRESULT AccessibleResult(REFIID iid, WPARAM wParam, IUnknown* object);

// CreateStdAccessibleObject: the system's own object for `window`; an error
// and a null `out` when the library is missing.
HRESULT CreateStandardAccessible(HWND window, LONG objectId, REFIID iid, void** out);
