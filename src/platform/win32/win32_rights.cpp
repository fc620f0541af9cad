// The process's rights: whether it holds an administrator's, starting the
// program again with them, and starting others with the desktop user's.
#include <memory>
#include <string>

#include "platform/win32/last_error.h"
#include "platform/win32/late_bound.h"
#include "platform/win32/unique_handle.h"
#include "platform/win32/wide.h"
#include "platform/win32/win32_channel.h"
#include "platform/win32/win32_process.h"
#include "platform/win32/windows_api.h"

// After <windows.h>, which it needs.
#include <shellapi.h>

namespace tolmarin::platform::win32 {

namespace {

KernelHandle OwnToken() {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return {};
  return KernelHandle(token);
}

bool TokenElevated(HANDLE token) {
  TOKEN_ELEVATION elevation{};
  DWORD size = 0;
  // Before Vista there is no such class, and no split of an administrator's
  // rights either: what the user may do, the process may.
  if (!GetTokenInformation(token, TokenElevation, &elevation, sizeof elevation, &size)) {
    return true;
  }
  return elevation.TokenIsElevated != 0;
}

// Handles the window's messages and what the copy sends until `process`
// ends, then what it sent before its end.
Status WaitWithMessages(HANDLE process, DWORD copy, StarterPipe& pipe, CopyEvents& events) {
  bool quit = false;
  int quitCode = 0;
  bool open = true;
  for (;;) {
    const HANDLE handles[2] = {process, pipe.Event()};
    const DWORD count = open ? 2 : 1;
    const DWORD woken = MsgWaitForMultipleObjects(count, handles, FALSE, INFINITE, QS_ALLINPUT);
    if (woken == WAIT_OBJECT_0) break;
    if (open && woken == WAIT_OBJECT_0 + 1) {
      open = pipe.Step(copy, events);
      if (pipe.Done()) break;
      continue;
    }
    if (woken != WAIT_OBJECT_0 + count) return LastError();
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) {
        quit = true;
        quitCode = static_cast<int>(message.wParam);
        continue;
      }
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
  if (open && !pipe.Done()) pipe.Drain(copy, events);
  // The event loop's own end, kept for it.
  if (quit) PostQuitMessage(quitCode);
  return status::kOk;
}

// The desktop shell's token, to start a program with, when this process
// runs with administrator rights the user was asked for and the shell does
// not. Empty otherwise: then a program started with this process's token
// gets no more than the desktop has (no split of rights, or the shell holds
// them too), or there is no desktop shell window to take rights from (none
// runs; Wine has none).
KernelHandle ShellToken() {
  const KernelHandle own = OwnToken();
  TOKEN_ELEVATION_TYPE type = TokenElevationTypeDefault;
  DWORD size = 0;
  if (!own || !GetTokenInformation(own.Get(), TokenElevationType, &type, sizeof type, &size) ||
      type != TokenElevationTypeFull) {
    return {};
  }
  HWND shell = GetShellWindow();
  DWORD shellId = 0;
  if (shell == nullptr || GetWindowThreadProcessId(shell, &shellId) == 0 || shellId == 0) {
    return {};
  }
  const KernelHandle shellProcess(OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, shellId));
  HANDLE shellToken = nullptr;
  if (!shellProcess ||
      !OpenProcessToken(shellProcess.Get(), TOKEN_DUPLICATE | TOKEN_QUERY, &shellToken)) {
    return {};
  }
  const KernelHandle owned(shellToken);
  if (TokenElevated(shellToken)) return {};
  HANDLE primary = nullptr;
  if (!DuplicateTokenEx(shellToken,
                        TOKEN_QUERY | TOKEN_DUPLICATE | TOKEN_ASSIGN_PRIMARY |
                            TOKEN_ADJUST_DEFAULT | TOKEN_ADJUST_SESSIONID,
                        nullptr, SecurityImpersonation, TokenPrimary, &primary)) {
    return {};
  }
  return KernelHandle(primary);
}

}  // namespace

bool Win32Process::Elevated() {
  // Wine gives every process an administrator's full rights and asks nobody
  // for them. A start there counts as the user's own, as an ordinary start
  // on Windows does, so that its changes take the same way: through a copy
  // of the program started for them.
  if (RunningUnderWine()) return false;
  const KernelHandle token = OwnToken();
  return !token || TokenElevated(token.Get());
}

Status Win32Process::RunElevated(const std::string& arguments, const std::string& channel,
                                 CopyEvents& events, std::uint32_t& exitCode) {
  std::wstring program;
  if (!ToWide(ProgramPath(), program)) return status::kBadPathName;
  const std::size_t slash = program.find_last_of(L'\\');
  if (slash == std::wstring::npos) return status::kBadPathName;
  // Made before the copy starts, so that nobody can make it first for it.
  auto pipe = std::make_unique<StarterPipe>();
  if (const Status made = pipe->Create(channel); made != status::kOk) return made;
  // Wine expands "%NAME%" in the file and the folder it is given, which
  // Windows does not do: the program is named from its own folder, made
  // current for the call, so that no folder's name goes through. The copy
  // is given full paths and needs no current folder of its own.
  std::wstring current;
  if (!FillWide([](wchar_t* buffer, DWORD size) { return GetCurrentDirectoryW(size, buffer); },
                current)) {
    return LastError();
  }
  const std::wstring folder = program.substr(0, slash == 2 ? 3 : slash);
  if (!SetCurrentDirectoryW(SystemPathForm(folder).c_str())) return LastError();
  const std::wstring file = L".\\" + program.substr(slash + 1);
  const std::wstring parameters = WideText(arguments);
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof info;
  // The prompt's refusal comes back as ERROR_CANCELLED, not as a box of the shell's.
  info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC;
  info.hwnd = GetActiveWindow();  // the prompt comes up over the user's window
  info.lpVerb = L"runas";
  info.lpFile = file.c_str();
  info.lpParameters = parameters.c_str();
  info.nShow = SW_SHOWNORMAL;
  // shell32.dll is bound late, from the system's folder: under Wine it
  // brings shcore.dll, which a DLL beside the program would stand in for.
  using ShellExecute = BOOL(WINAPI*)(SHELLEXECUTEINFOW*);
  static const auto shellExecute = LateBound<ShellExecute>(L"shell32.dll", "ShellExecuteExW");
  if (shellExecute == nullptr) return ERROR_PROC_NOT_FOUND;
  const BOOL executed = shellExecute(&info);
  const Status error = executed ? status::kOk : LastError();
  // Back to the folder it was in; one that went meanwhile cannot be helped.
  SetCurrentDirectoryW(current.c_str());
  if (!executed) return error;
  const KernelHandle process(info.hProcess);
  if (!process) return ERROR_GEN_FAILURE;
  using GetProcessIdFunction = DWORD(WINAPI*)(HANDLE);
  const auto processId = LateBound<GetProcessIdFunction>(L"kernel32.dll", "GetProcessId");
  const DWORD copy = processId != nullptr ? processId(process.Get()) : 0;
  // We hold the foreground (the user just answered); the copy takes it on.
  if (copy != 0) AllowSetForegroundWindow(copy);
  events.Started();
  if (const Status waited = WaitWithMessages(process.Get(), copy, *pipe, events);
      waited != status::kOk) {
    return waited;
  }
  if (pipe->Done()) {
    // The copy ends by itself; its channel stays open to it meanwhile.
    handedBack_ = std::move(pipe);
    exitCode = STILL_ACTIVE;
    return status::kOk;
  }
  DWORD code = 0;
  if (!GetExitCodeProcess(process.Get(), &code)) return LastError();
  exitCode = code;
  return status::kOk;
}

// Opens the folder as the starter would, with the starter's own token on
// this thread for that one call.
Status Win32Process::StarterMayList(const std::string& folder) {
  const WidePath path(folder.size() == 2 && folder[1] == ':' ? folder + "\\" : folder);
  if (!path) return path.Error();
  if (starter_.Starter() == 0) return status::kInvalidHandle;
  const KernelHandle starter(OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, starter_.Starter()));
  HANDLE token = nullptr;
  if (!starter || !OpenProcessToken(starter.Get(), TOKEN_DUPLICATE | TOKEN_QUERY, &token)) {
    return LastError();
  }
  const KernelHandle primary(token);
  HANDLE impersonation = nullptr;
  if (!DuplicateTokenEx(primary.Get(), TOKEN_IMPERSONATE | TOKEN_QUERY, nullptr,
                        SecurityImpersonation, TokenImpersonation, &impersonation)) {
    return LastError();
  }
  const KernelHandle asStarter(impersonation);
  if (!SetThreadToken(nullptr, asStarter.Get())) return LastError();
  const KernelHandle opened(CreateFileW(
      path.c_str(), FILE_LIST_DIRECTORY, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  const Status result = opened ? status::kOk : LastError();
  RevertToSelf();
  return result;
}

bool StartWithShellRights(const std::wstring& program, std::wstring commandLine,
                          const std::wstring& folder, Status& result) {
  const KernelHandle token = ShellToken();
  if (!token) return false;
  using CreateWithToken = BOOL(WINAPI*)(HANDLE, DWORD, LPCWSTR, LPWSTR, DWORD, LPVOID, LPCWSTR,
                                        LPSTARTUPINFOW, LPPROCESS_INFORMATION);
  auto create = LateBound<CreateWithToken>(L"advapi32.dll", "CreateProcessWithTokenW");
  if (create == nullptr) return false;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_SHOWNORMAL;
  PROCESS_INFORMATION started{};
  if (!create(token.Get(), 0, program.c_str(), commandLine.data(), 0, nullptr,
              folder.empty() ? nullptr : folder.c_str(), &startup, &started)) {
    result = LastError();
    return true;
  }
  const KernelHandle thread(started.hThread);
  const KernelHandle process(started.hProcess);
  AllowSetForegroundWindow(started.dwProcessId);
  result = status::kOk;
  return true;
}

}  // namespace tolmarin::platform::win32
