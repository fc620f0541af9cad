// Handing a change to a copy of the program started with administrator
// rights, for a run that does not hold them: one prompt per change. The
// copy takes from its command line only what the user chose, reads the
// record, the registry and the package itself, and tells this run over a
// channel of their own its run-log lines and how its work ended. This run
// writes the user's log and believes only the channel and what the copy
// left (the record, the pointer to unfinished work), never an exit code.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "app/app.h"
#include "app/command_line.h"

namespace tolmarin::app {

struct HandOver {
  platform::Status status = platform::status::kOk;      // kCancelled: the user refused the rights
  std::uint32_t exitCode = platform::exit_code::kDone;  // how the change ended, when it ran
  bool interrupted = false;  // the copy ended without telling how its work ended
};

// Starts the copy for `change`, with the run's language and switches, the
// package folder, and what the user chose for it (the destination, the
// season; the simulator's folder only where its registry value is missing).
// While it runs, the main window is hidden: the copy shows its own where
// this one stood. Once the copy tells how its work ended, `after` sets the
// page for that exit code and the window shows again, before the copy's
// goes. A copy that ends without telling is an interrupted change: the work
// it left unfinished is put back at once by a copy started for that, the
// user is told, and `after` gets kFailed, or kDone when what the copy left
// shows the change complete.
HandOver HandOverChange(App& app, Change change,
                        const std::function<void(std::uint32_t exitCode)>& after = {});

// Tells the user that the copy could not be started (other than by a
// refusal, which is the user's own answer).
void TellNotHandedOver(App& app, platform::Status status);

// The change as the log names it.
std::string ChangeName(App& app, Change change);

// "Ends: <change>, <how>." for the exit code of a change.
void LogChangeEnd(App& app, Change change, std::uint32_t exitCode);

}  // namespace tolmarin::app
