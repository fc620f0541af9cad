// The running program: its arguments, its rights, its end, and starting
// other programs.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/status.h"

namespace tolmarin::platform {

// What the program's end tells whoever started it.
namespace exit_code {
inline constexpr std::uint32_t kDone = 0;
inline constexpr std::uint32_t kInvalidArguments = 87;  // a switch or value it cannot use
inline constexpr std::uint32_t kDeclined = 1602;  // the user said No, stopped it, or refused rights
inline constexpr std::uint32_t kFailed = 1603;    // it failed; what it changed was put back
inline constexpr std::uint32_t kAlreadyRunning = 1618;  // another copy of the program runs
}  // namespace exit_code

class Process {
 public:
  virtual ~Process() = default;
  // The command-line arguments as one text, without the program's own path.
  virtual std::string Arguments() = 0;
  // The running program's own file, as a full path.
  virtual std::string ProgramPath() = 0;
  // Ends the program at once with this exit code, closing every window.
  [[noreturn]] virtual void EndProgram(std::uint32_t exitCode) = 0;
  // Starts a program in a normal window that takes the focus, without
  // waiting for it. A path without extension gets the default one (.exe).
  // It runs with the rights of the desktop's user: a program that itself
  // runs with administrator rights the user was asked for starts it through
  // the desktop shell's process, never with its own.
  virtual Status StartProgram(const std::string& path) = 0;

  // The program holds administrator rights: it may write below
  // HKEY_LOCAL_MACHINE and into the simulator's folders. Also true on a
  // system that does not split an administrator's rights; false under Wine,
  // which gives every program those rights without asking anybody: a start
  // there is taken for the user's own, as an ordinary start on Windows is.
  virtual bool Elevated() = 0;
  // Starts the program's own file again with administrator rights and these
  // arguments, as they are (the system asks the user first), calls `started`
  // once it runs, and waits for its end; meanwhile the window's messages are
  // handled. kCancelled when the user refused.
  virtual Status RunElevated(const std::string& arguments, const std::function<void()>& started,
                             std::uint32_t& exitCode) = 0;

  // Starts a copy of the program, made where only administrators may change
  // it, that waits for this program's end and then carries out the removal
  // written down under `ticket` (uninstall/removal_after_exit.h): this is
  // how an uninstaller removes itself. The copy is given the ticket and
  // nothing else. kOk means the copy is on its way, not that anything is
  // removed yet.
  virtual Status RemoveAfterExit(const std::string& ticket) = 0;

  // One program at a time. True when no other instance of the program runs;
  // from then on this one holds the claim until it ends. Asking again in the
  // same run gives the same answer.
  virtual bool ClaimSingleInstance() = 0;
  // Brings the other instance's window to the front, restoring it if it is
  // minimized. Does nothing when there is none.
  virtual void ActivateRunningInstance() = 0;
};

}  // namespace tolmarin::platform
