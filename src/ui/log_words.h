// What the undo could not put back and why a log is not acted on, in the
// user's words.
#pragma once

#include <string>

#include "log/trusted_log.h"
#include "log/undo.h"

namespace tolmarin::ui {

// The sentence for one line of the report, in `language`.
std::string UndoLineText(const log::UndoLine& line, int language);

// Each line after a line break, as many as a box has room for, then how
// many more there are, in `language`.
std::string UndoReportText(const log::UndoReport& report, int language);

// Why the log is not acted on, in `language`: what made it untrusted, or
// why the call that read it failed.
std::string LogRefusalWhy(const log::LogRefusal& refusal, int language);

}  // namespace tolmarin::ui
