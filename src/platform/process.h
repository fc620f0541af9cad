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
// The installation is no longer as its work left it (a check that changed nothing).
inline constexpr std::uint32_t kNotAsInstalled = 1610;
}  // namespace exit_code

// The starter's end of the channel to a copy of the program it started,
// while that copy runs.
class CopyChannel {
 public:
  virtual ~CopyChannel() = default;
  // A message to the copy, which reads them in order.
  virtual Status Send(const std::string& message) = 0;
};

// What the program does while a copy of it it started runs.
class CopyEvents {
 public:
  virtual ~CopyEvents() = default;
  // The copy runs: the user gave it the rights.
  virtual void Started() = 0;
  // A message the copy sent; the answer, if any, goes through `channel`.
  // True when nothing more is wanted of the copy: the wait for its end
  // stops there, and the copy ends by itself, its channel still open to it.
  virtual bool Received(const std::string& message, CopyChannel& channel) = 0;
};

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
  // arguments, as they are (the system asks the user first), with a channel
  // named `channel` made for it: only the process started may connect to it,
  // and a name someone made already is not used (kPipeBusy). Calls
  // `events` (that it runs; each message it sends, in order) and waits for
  // its end, or until `events` wants nothing more of it (`exitCode` is then
  // STILL_ACTIVE, 259); meanwhile the window's messages are handled.
  // kCancelled when the user refused.
  virtual Status RunElevated(const std::string& arguments, const std::string& channel,
                             CopyEvents& events, std::uint32_t& exitCode) = 0;

  // The copy's end of that channel: connects to `channel`, checked to be
  // made by the process that started this one as far as the system tells
  // (kAccessDenied when another made it). The messages go as they are, one
  // by one and in order.
  virtual Status ConnectToStarter(const std::string& channel) = 0;
  virtual Status SendToStarter(const std::string& message) = 0;
  // The starter's next message, waiting for it at most `milliseconds`:
  // kTimeout when none came, kBrokenPipe when the starter is gone.
  virtual Status ReceiveFromStarter(std::string& message, std::uint32_t milliseconds) = 0;
  // Whether the user who started this copy may list `folder` with their
  // own rights, as the window they used could have offered it to them:
  // kOk, kAccessDenied when not, another failure when it cannot be told
  // (kPathNotFound for a folder that is not there).
  virtual Status StarterMayList(const std::string& folder) = 0;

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
