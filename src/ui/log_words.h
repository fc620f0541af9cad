// What the undo could not put back and why a log is not acted on, in the
// user's words.
#pragma once

#include <string>

#include "log/trusted_log.h"
#include "log/undo.h"
#include "log/unfinished_work.h"

namespace tolmarin::ui {

// The sentence for one line of the report, in `language`.
std::string UndoLineText(const log::UndoLine& line, int language);

// Each line after a line break, as many as a box has room for, then how
// many more there are, in `language`.
std::string UndoReportText(const log::UndoReport& report, int language);

// Why the log is not acted on, in `language`: what made it untrusted, or
// why the call that read it failed.
std::string LogRefusalWhy(const log::LogRefusal& refusal, int language);

// The whole sentence telling the user that the log `path` is not acted on,
// and why (`why`, as LogRefusalWhy gives it).
std::string LogRefusedText(const std::string& path, const std::string& why, int language);

// "The folder ... still holds: A, B, C and 5 more." in `language`, or
// nothing when the folder holds nothing.
std::string FolderHoldsText(const log::FolderContents& contents, int language);

// A note of the report in `language`.
std::string UndoNoteText(const log::UndoNote& note, int language);

// The message for work whose log was gone (report.logGone), in the
// language of the one who started it.
std::string LogGoneText(const log::UnfinishedWork& work, const log::UndoReport& report);

}  // namespace tolmarin::ui
