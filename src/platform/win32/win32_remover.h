// The copy of the program that removes the uninstaller once it has ended:
// made in a folder of its own in the temp folder that only administrators
// may change, started with the ended program's id and a ticket, and gone
// when it ends itself. What it removes is not its arguments' to say: the
// core reads it from the record the ticket names
// (uninstall/removal_after_exit.h).
#pragma once

#include <string>

#include "platform/status.h"
#include "platform/win32/windows_api.h"

namespace tolmarin::platform::win32 {

// Starts the copy of `program` that waits for the process `waitFor` to end
// and is then given `ticket`.
Status StartRemover(const std::string& program, DWORD waitFor, const std::string& ticket);

// The copy's arguments: a mark, the process id, the ticket. No shell reads
// them.
std::string RemoverArguments(DWORD waitFor, const std::string& ticket);
// The process id and ticket back from the arguments (the command line
// without the program's own path); false for anything the program did not
// write, whatever follows the mark included.
bool ParseRemoverArguments(const std::string& arguments, DWORD& waitFor, std::string& ticket);

enum class RemoverStart {
  kNone,          // not the remover's start: the program runs as usual
  kRefused,       // the remover's mark with arguments the program does not write
  kStillRunning,  // the program waited for still ran after a minute
  kReady,         // the program has ended: `ticket` is the removal's
};

// The first call of the program after RestrictDllSearch: whether this
// process is the copy StartRemover started and, when it is, its wait for
// the program's end. Anything but kNone ends the program; only kReady goes
// on to the removal.
RemoverStart WaitAsRemover(std::string& ticket);

}  // namespace tolmarin::platform::win32
