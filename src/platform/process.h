// The running program: its arguments, its end, and starting other programs.
#pragma once

#include <string>
#include <vector>

#include "platform/status.h"

namespace tolmarin::platform {

class Process {
 public:
  virtual ~Process() = default;
  // The command-line arguments as one text, without the program's own path.
  virtual std::string Arguments() = 0;
  // The running program's own file, as a full path.
  virtual std::string ProgramPath() = 0;
  // Ends the program at once, closing every window.
  [[noreturn]] virtual void EndProgram() = 0;
  // Starts a program in a normal window that takes the focus, without
  // waiting for it. A path without extension gets the default one (.exe).
  virtual Status StartProgram(const std::string& path) = 0;

  // Once this program has ended, deletes `files` and then removes `folders`
  // in the order given, each only when empty. The program's own file may be
  // among the files: this is how an uninstaller removes itself. Only plain
  // files go; a path that passes through a link or junction is left. Paths
  // must be full paths. kOk means the removal is arranged, not yet done.
  virtual Status RemoveAfterExit(const std::vector<std::string>& files,
                                 const std::vector<std::string>& folders) = 0;

  // One program at a time. True when no other instance of the program runs;
  // from then on this one holds the claim until it ends. Asking again in the
  // same run gives the same answer.
  virtual bool ClaimSingleInstance() = 0;
  // Brings the other instance's window to the front, restoring it if it is
  // minimized. Does nothing when there is none.
  virtual void ActivateRunningInstance() = 0;
};

}  // namespace tolmarin::platform
