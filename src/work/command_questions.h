// The questions a command puts to the user on its way: whether to go on
// with the change it is about to make, and whether the user asked it to
// stop. The command does not know how they are put, or in which language.
#pragma once

#include <string>

namespace tolmarin::work {

class CommandQuestions {
 public:
  virtual ~CommandQuestions() = default;
  // Install the scenery into `installFolder`?
  virtual bool ConfirmInstall(const std::string& installFolder) = 0;
  // Remove the scenery?
  virtual bool ConfirmUninstall() = 0;
  // Remove the entry in the system's list of programs, whose record is gone?
  virtual bool ConfirmRemoveStaleEntry() = 0;
  // Change to the season named `seasonName`?
  virtual bool ConfirmSeason(const std::string& seasonName) = 0;
  // Looked at between files: the user asked to stop, and confirmed it.
  virtual bool StopAsked() = 0;
  // The log `log` holds lines from line `line` on that the program did not
  // write: they are not acted on. Told at once, not asked about.
  virtual void TellUntrustedTail(const std::string& log, int line) = 0;
};

}  // namespace tolmarin::work
