// The running program through kernel32: command line, exit, rights,
// starting others.
#pragma once

#include <memory>
#include <string>

#include "platform/process.h"
#include "platform/win32/unique_handle.h"
#include "platform/win32/win32_channel.h"
#include "platform/win32/windows_api.h"

namespace tolmarin::platform::win32 {

class Win32Process : public Process {
 public:
  Win32Process() = default;
  Win32Process(const Win32Process&) = delete;
  Win32Process& operator=(const Win32Process&) = delete;

  std::string Arguments() override;
  std::string ProgramPath() override;
  [[noreturn]] void EndProgram(std::uint32_t exitCode) override;
  Status StartProgram(const std::string& path) override;
  Status RemoveAfterExit(const std::string& ticket) override;
  bool ClaimSingleInstance() override;
  void ActivateRunningInstance() override;
  bool Elevated() override;
  Status RunElevated(const std::string& arguments, const std::string& channel, CopyEvents& events,
                     std::uint32_t& exitCode) override;
  Status ConnectToStarter(const std::string& channel) override;
  Status SendToStarter(const std::string& message) override;
  Status ReceiveFromStarter(std::string& message, std::uint32_t milliseconds) override;
  Status StarterMayList(const std::string& folder) override;

 private:
  CopyPipe starter_;  // a copy's channel to the program that started it
  // The channel to the last copy, kept open to it while it ends by itself.
  std::unique_ptr<StarterPipe> handedBack_;
  bool claimAsked_ = false;
  bool claimed_ = false;
  KernelHandle instanceMutex_;  // closing it gives up the single-instance claim
};

// Starts `program` with the desktop shell's rights when this process holds
// administrator rights the shell does not (win32_rights.cpp): true with the
// start's result in `result`; false when there is no such shell, and a start
// of the ordinary kind gives the program no more rights than the desktop has.
bool StartWithShellRights(const std::wstring& program, std::wstring commandLine,
                          const std::wstring& folder, Status& result);

// The program's command line, as UTF-8.
std::string CommandLine();

// The command line without the program's own path (quoted or not) and the
// blanks after it.
std::string ArgumentsOf(const std::string& commandLine);

// Keeps every later DLL load out of the program's own folder and the current
// folder, where a package medium could plant one: system folder only where
// SetDefaultDllDirectories exists (Windows 8, or 7 with its update), and
// never the current folder. On older systems the program's folder stays in
// the search order; nothing in the process can change that. The first call
// of the program, the remover's start included: what the program imports
// is loaded before it, and imports only DLLs the system always takes from
// its own folder (the others are bound late, late_bound.h).
void RestrictDllSearch();

}  // namespace tolmarin::platform::win32
