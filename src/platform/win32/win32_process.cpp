#include "platform/win32/win32_process.h"

#include <cwchar>
#include <iterator>
#include <string>
#include <utility>

#include "platform/win32/late_bound.h"
#include "platform/win32/unique_handle.h"
#include "platform/win32/wide.h"
#include "platform/win32/win32_remover.h"
#include "platform/win32/win32_windowing.h"
#include "platform/win32/windows_api.h"

namespace tolmarin::platform::win32 {

namespace {

// Per session, as the windows it guards are; no "Local\" prefix, which
// Windows 9x would not take.
constexpr wchar_t kInstanceMutex[] = L"Ostrel.DurirezoOrvanne.Tolmarin.Running";

bool HasExtension(const std::string& path) {
  std::string::size_type name = path.find_last_of("\\/:");
  std::string::size_type dot = path.find_last_of('.');
  return dot != std::string::npos && (name == std::string::npos || dot > name);
}

}  // namespace

std::string ArgumentsOf(const std::string& commandLine) {
  std::string::size_type at = 0;
  if (!commandLine.empty() && commandLine[0] == '"') {
    std::string::size_type close = commandLine.find('"', 1);
    at = close == std::string::npos ? commandLine.size() : close + 1;
  }
  while (at < commandLine.size() && commandLine[at] != ' ' && commandLine[at] != '\t') ++at;
  while (at < commandLine.size() && (commandLine[at] == ' ' || commandLine[at] == '\t')) ++at;
  return commandLine.substr(at);
}

std::string Win32Process::Arguments() { return ArgumentsOf(CommandLine()); }

// The path as the system names it, grown until it fits: a path that does
// not fit comes back cut short, not as an error, on older systems.
std::string Win32Process::ProgramPath() {
  std::wstring path(MAX_PATH, L'\0');
  while (path.size() <= 32768) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return std::string();
    if (length < path.size() - 1) {
      path.resize(length);
      std::string utf8;
      return PathFromSystem(path, utf8) ? utf8 : std::string();
    }
    path.resize(path.size() * 2);
  }
  return std::string();
}

void Win32Process::EndProgram(std::uint32_t exitCode) { ExitProcess(exitCode); }

Status Win32Process::StartProgram(const std::string& path) {
  std::string program = HasExtension(path) ? path : path + ".exe";
  const WidePath wideProgram(program);
  if (!wideProgram) return wideProgram.Error();
  std::wstring commandLine = L"\"" + WideText(program) + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_SHOWNORMAL;
  PROCESS_INFORMATION started{};
  // The program starts in its own folder, as a shortcut to it would. When
  // that folder is missing, the start fails on the program's path.
  const std::size_t slash = program.find_last_of("\\/");
  std::string folder = slash == std::string::npos ? std::string() : program.substr(0, slash);
  if (folder.size() == 2 && folder[1] == ':') folder += '\\';
  const WidePath wideFolder(folder);
  const DWORD folderAttributes = folder.empty() || !wideFolder
                                     ? INVALID_FILE_ATTRIBUTES
                                     : GetFileAttributesW(wideFolder.c_str());
  const bool inFolder = folderAttributes != INVALID_FILE_ATTRIBUTES &&
                        (folderAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  if (Status result = status::kOk; StartWithShellRights(
          wideProgram.str(), commandLine, inFolder ? wideFolder.str() : L"", result)) {
    return result;
  }
  if (!CreateProcessW(wideProgram.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      inFolder ? wideFolder.c_str() : nullptr, &startup, &started)) {
    return static_cast<Status>(GetLastError());
  }
  const KernelHandle thread(started.hThread);
  const KernelHandle process(started.hProcess);
  // We hold the foreground (the user just clicked); let the new program take it.
  using AllowForeground = BOOL(WINAPI*)(DWORD);
  if (auto allow = LateBound<AllowForeground>(L"user32.dll", "AllowSetForegroundWindow")) {
    allow(started.dwProcessId);
  }
  return status::kOk;
}

Status Win32Process::RemoveAfterExit(const std::string& ticket) {
  const std::string program = ProgramPath();
  if (program.empty()) return status::kBadPathName;
  // A copy with administrator rights runs from the same file as its
  // starter, which may end after it: the file goes once both have ended.
  std::vector<DWORD> waitFor{GetCurrentProcessId()};
  if (starter_.Starter() != 0) waitFor.push_back(starter_.Starter());
  return StartRemover(program, waitFor, ticket);
}

bool Win32Process::ClaimSingleInstance() {
  if (claimAsked_) return claimed_;
  claimAsked_ = true;
  SetLastError(ERROR_SUCCESS);
  KernelHandle mutex(CreateMutexW(nullptr, FALSE, kInstanceMutex));
  const DWORD error = GetLastError();
  if (!mutex) {
    // Denied: it exists, made by another user's instance. Anything else
    // says nothing about other instances, and must not keep this one from running.
    claimed_ = error != ERROR_ACCESS_DENIED;
  } else if (error == ERROR_ALREADY_EXISTS) {
    claimed_ = false;
  } else {
    instanceMutex_ = std::move(mutex);
    claimed_ = true;
  }
  return claimed_;
}

namespace {

struct InstanceWindows {
  DWORD self = GetCurrentProcessId();
  HWND enabled = nullptr;  // the topmost that takes input: a modal window, if one is open
  HWND any = nullptr;
};

BOOL CALLBACK CollectInstanceWindow(HWND hwnd, LPARAM found) {
  auto& windows = *reinterpret_cast<InstanceWindows*>(found);
  wchar_t name[std::size(kWindowClass) + 1] = {};
  DWORD owner = 0;
  GetWindowThreadProcessId(hwnd, &owner);
  if (owner == windows.self || !IsWindowVisible(hwnd) ||
      GetClassNameW(hwnd, name, static_cast<int>(std::size(name))) == 0 ||
      std::wcscmp(name, kWindowClass) != 0) {
    return TRUE;
  }
  if (windows.any == nullptr) windows.any = hwnd;
  if (windows.enabled == nullptr && IsWindowEnabled(hwnd)) windows.enabled = hwnd;
  return TRUE;
}

}  // namespace

void Win32Process::ActivateRunningInstance() {
  InstanceWindows windows;
  EnumWindows(&CollectInstanceWindow, reinterpret_cast<LPARAM>(&windows));
  HWND target = windows.enabled != nullptr ? windows.enabled : windows.any;
  if (target == nullptr) return;
  // A message box the other instance shows goes in front of its window.
  HWND popup = GetLastActivePopup(target);
  if (popup != nullptr && IsWindowVisible(popup) && IsWindowEnabled(popup)) target = popup;
  // Not waiting for the other instance: a busy one must not hold this one.
  if (IsIconic(target)) ShowWindowAsync(target, SW_RESTORE);
  SetForegroundWindow(target);
}

void RestrictDllSearch() {
  constexpr DWORD kSearchSystem32 = 0x00000800;  // LOAD_LIBRARY_SEARCH_SYSTEM32
  using SetDefaultDirectories = BOOL(WINAPI*)(DWORD);
  using SetDirectory = BOOL(WINAPI*)(LPCWSTR);
  if (auto setDefault =
          LateBound<SetDefaultDirectories>(L"kernel32.dll", "SetDefaultDllDirectories")) {
    setDefault(kSearchSystem32);
  }
  if (auto setDirectory = LateBound<SetDirectory>(L"kernel32.dll", "SetDllDirectoryW")) {
    setDirectory(L"");
  }
}

Status Win32Process::ConnectToStarter(const std::string& channel) {
  return starter_.Connect(channel);
}

Status Win32Process::SendToStarter(const std::string& message) { return starter_.Send(message); }

Status Win32Process::ReceiveFromStarter(std::string& message, std::uint32_t milliseconds) {
  return starter_.Receive(message, milliseconds);
}

std::string CommandLine() { return Utf8Text(GetCommandLineW()); }

}  // namespace tolmarin::platform::win32
