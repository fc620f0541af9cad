// Functions that some systems lack, looked up at run time so that the
// program still starts where they are missing.
#pragma once

#include "platform/win32/windows_api.h"

namespace tolmarin::platform::win32 {

// `Function` from `module` (loaded if it is not yet), or null.
template <typename Function>
Function LateBound(const wchar_t* module, const char* name) {
  HMODULE handle = GetModuleHandleW(module);
  if (handle == nullptr) handle = LoadLibraryW(module);
  if (handle == nullptr) return nullptr;
  FARPROC found = GetProcAddress(handle, name);
  // Through void(*)(), which GCC accepts as a cast to any function type.
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(found));
}

// Wine's ntdll says what it is; Windows' does not.
inline bool RunningUnderWine() {
  static const bool underWine =
      LateBound<const char*(CDECL*)()>(L"ntdll.dll", "wine_get_version") != nullptr;
  return underWine;
}

}  // namespace tolmarin::platform::win32
