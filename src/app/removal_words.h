// An uninstall's report in the user's language.
#pragma once

#include <string>

#include "lang/wording.h"
#include "platform/message_boxes.h"
#include "uninstall/removal_outcome.h"
#include "uninstall/removal_questions.h"

namespace tolmarin::app {

// One line of the report, as a whole sentence.
std::string RemovalLineText(const uninstall::RemovalLine& line, int language);

// The message for the user: every line, or the first ones and a count of
// the rest, so that the box stays on the screen; it ends saying that the
// record was kept for a second uninstall, or that what stays is the user's
// to remove. With notes only, the uninstall is complete but for what they
// name.
std::string RemovalReportText(const uninstall::RemovalReport& report, bool recordKept,
                              int language);

// The closing words of an uninstall that deleted no file: what stays, and
// where.
std::string NoFileDeletedText(const uninstall::FilesKept& kept, int language);

// Why the uninstall has no log to go by.
std::string NoTrustedLogText(const uninstall::NoTrustedLog& why, int language);

// The closing box of an uninstall that ended as `outcome` says, if any.
void TellRemovalOutcome(platform::MessageBoxes& boxes, const lang::Wording& words,
                        const uninstall::RemovalOutcome& outcome);

}  // namespace tolmarin::app
