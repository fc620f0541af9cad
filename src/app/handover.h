// Handing a change to a copy of the program started with administrator
// rights, for a run that does not hold them: one prompt per change, and the
// copy reads the record, the registry and the package itself and acts only
// on what it finds; what it is told comes from its command line only.
#pragma once

#include <cstdint>
#include <string>

#include "app/app.h"
#include "app/command_line.h"

namespace tolmarin::app {

struct HandOver {
  platform::Status status = platform::status::kOk;      // kCancelled: the user refused the rights
  std::uint32_t exitCode = platform::exit_code::kDone;  // the copy's, when it ran
};

// Starts the copy for `change`, with the run's language, log and switches,
// the package folder, and what the user chose for it (the simulator's
// folder, the destination, the season). While it runs, the main window is
// hidden: the copy shows its own where this one stood.
HandOver HandOverChange(App& app, Change change);

// Tells the user that the copy could not be started (other than by a
// refusal, which is the user's own answer).
void TellNotHandedOver(App& app, platform::Status status);

// The change as the log names it.
std::string ChangeName(App& app, Change change);

// "Ends: <change>, <how>." for the exit code of a change.
void LogChangeEnd(App& app, Change change, std::uint32_t exitCode);

}  // namespace tolmarin::app
