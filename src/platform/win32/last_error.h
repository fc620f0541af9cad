// The calling thread's last error, after a call that failed.
#pragma once

#include "platform/status.h"
#include "platform/win32/windows_api.h"

namespace tolmarin::platform::win32 {

// Never kOk: a call that failed without saying why has failed all the same.
inline Status LastError() {
  const DWORD error = GetLastError();
  return error != ERROR_SUCCESS ? Status{error} : Status{ERROR_GEN_FAILURE};
}

}  // namespace tolmarin::platform::win32
