// "/REPAIR", and the system's list's modify command: the installation
// checked against its log and put right from its package after one
// question. The plan needs the log's key, which only administrators may
// read, so a run without their rights hands the whole of it to a copy that
// has them; the question is the copy's, before anything changes.
#pragma once

#include <cstdint>

#include "app/app.h"

namespace tolmarin::app {

// The exit code: 0 when the installation is whole afterwards,
// kNotAsInstalled when something stays as it was (named in the message),
// 1602 when the user said No, 1603 when it could not be checked or the
// repair was undone. Unattended (/S), it asks nothing: it puts back what is
// missing and keeps the files someone changed.
std::uint32_t RepairInstallation(App& app);

}  // namespace tolmarin::app
