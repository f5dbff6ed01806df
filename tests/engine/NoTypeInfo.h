#pragma once
// What the stand-in's IDispatch objects answer of their types: they have no
// type information, and no member a caller can name (they are called by
// number, or their names are recorded and refused).

#include <windows.h>
#include <oaidl.h>

inline HRESULT NoTypeInfoCount(UINT* count) {
  if (!count) return E_POINTER;
  *count = 0;
  return S_OK;
}

inline HRESULT NoTypeInfo(ITypeInfo** info) {
  if (info) *info = nullptr;
  return E_NOTIMPL;
}

inline HRESULT UnknownNames(UINT count, DISPID* ids) {
  for (UINT n = 0; ids && n < count; ++n) ids[n] = DISPID_UNKNOWN;
  return DISP_E_UNKNOWNNAME;
}
