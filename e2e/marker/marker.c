/* A DLL that does nothing but tell it was loaded: the first time any
 * process loads it, it makes "<its own path>.loaded" beside itself and ends
 * that process with exit code 77. Planted under the names of the DLLs the
 * program loads, beside the program, it shows whether any is taken from
 * there. No runtime: kernel32 only, the entry point is DllMain itself. */
#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID reserved) {
  (void)reserved;
  if (reason != DLL_PROCESS_ATTACH) return TRUE;
  wchar_t path[MAX_PATH + 8];
  const DWORD length = GetModuleFileNameW(self, path, MAX_PATH);
  if (length > 0 && length < MAX_PATH) {
    lstrcatW(path, L".loaded");
    HANDLE made = CreateFileW(path, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    if (made != INVALID_HANDLE_VALUE) CloseHandle(made);
  }
  ExitProcess(77);
  return FALSE;
}
