// The copy of the program that removes the uninstaller once it has ended:
// made in a folder of its own in the temp folder that only administrators
// may change, started with the ids of the programs it waits for and a
// ticket, and gone
// when it ends itself. What it removes is not its arguments' to say: the
// core reads it from the record the ticket names
// (uninstall/removal_after_exit.h).
#pragma once

#include <string>
#include <vector>

#include "platform/status.h"
#include "platform/win32/windows_api.h"

namespace tolmarin::platform::win32 {

// A copy with administrator rights is waited for with the program that
// started it, which runs from the same file.
constexpr std::size_t kMostProcessesWaitedFor = 2;

// Starts the copy of `program` that waits for the processes `waitFor` (one
// or two) to end and is then given `ticket`.
Status StartRemover(const std::string& program, const std::vector<DWORD>& waitFor,
                    const std::string& ticket);

// The copy's arguments: a mark, the process ids joined by a comma, the
// ticket. No shell reads them.
std::string RemoverArguments(const std::vector<DWORD>& waitFor, const std::string& ticket);
// The process ids and ticket back from the arguments (the command line
// without the program's own path); false for anything the program did not
// write, whatever follows the mark included.
bool ParseRemoverArguments(const std::string& arguments, std::vector<DWORD>& waitFor,
                           std::string& ticket);

enum class RemoverStart {
  kNone,          // not the remover's start: the program runs as usual
  kRefused,       // the remover's mark with arguments the program does not write
  kStillRunning,  // a program waited for still ran after a minute
  kReady,         // the program has ended: `ticket` is the removal's
};

// The first call of the program after RestrictDllSearch: whether this
// process is the copy StartRemover started and, when it is, its wait for
// the programs' end. Anything but kNone ends the program; only kReady goes
// on to the removal.
RemoverStart WaitAsRemover(std::string& ticket);

}  // namespace tolmarin::platform::win32
