// What the commands on an installation (its check and its repair) share:
// the language they speak, and where they run.
#pragma once

#include <cstdint>
#include <functional>

#include "app/app.h"
#include "app/command_line.h"

namespace tolmarin::app {

// The language of the messages: the command line's, or else the
// installation's, as its record holds it.
void TakeInstallationsLanguage(App& app);

// Runs `here` where this run may change the installation; else hands the
// change to a copy of the program with administrator rights and waits for
// it. The exit code: `here`'s, the copy's, or the failure's.
std::uint32_t RunHereOrHandOver(App& app, Change change,
                                const std::function<std::uint32_t()>& here);

}  // namespace tolmarin::app
