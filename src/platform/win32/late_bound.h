// Functions that some systems lack, or whose DLL must not be found beside
// the program, looked up at run time from the system's own folder.
#pragma once

#include <string>

#include "platform/win32/windows_api.h"

namespace tolmarin::platform::win32 {

// `module` (a bare name such as L"oleacc.dll") from the system's folder and
// nowhere else, with the DLLs it needs: a DLL of that name in the program's
// folder or the current folder, where a package medium or another user may
// have put one, is never loaded. Null when it cannot be had.
inline HMODULE SystemModule(const wchar_t* module) {
  if (HMODULE loaded = GetModuleHandleW(module)) return loaded;
  constexpr DWORD kSearchSystem32 = 0x00000800;  // LOAD_LIBRARY_SEARCH_SYSTEM32
  if (HMODULE loaded = LoadLibraryExW(module, nullptr, kSearchSystem32)) return loaded;
  // Before Windows 8 (7 without its update) the flag is refused: the full
  // path names the system's file, and RestrictDllSearch took the program's
  // folder out of the search for what it needs, where that can be done.
  if (GetLastError() != ERROR_INVALID_PARAMETER) return nullptr;
  std::wstring path(MAX_PATH, L'\0');
  const UINT length = GetSystemDirectoryW(path.data(), static_cast<UINT>(path.size()));
  if (length == 0 || length >= path.size()) return nullptr;
  path.resize(length);
  return LoadLibraryW((path + L"\\" + module).c_str());
}

// `Function` from `module` (loaded from the system's folder if it is not
// yet), or null.
template <typename Function>
Function LateBound(const wchar_t* module, const char* name) {
  HMODULE handle = SystemModule(module);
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
