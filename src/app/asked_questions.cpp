/*
 * Implements the uninstall code's question interface with message boxes, each titled with the
 * title given at construction. Confirm methods build their question from numbered messages or
 * named texts of the current wording and give true only when the box answers Yes. The Tell methods
 * only show a box.
 */
#include "app/asked_questions.h"

#include "app/removal_words.h"
#include "install/free_space.h"
#include "registry/product.h"
#include "ui/list_words.h"
#include "ui/log_words.h"

namespace tolmarin::app {

bool AskedQuestions::ConfirmInstall(const std::string& installFolder) {
  // The folder stands on a line of its own between carriage returns, and the size shown comes from
  // install::kRequiredMegabytes.
  return AskYesNo(words_.Message(14) + "  " + words_.Message(15) + "\r" + installFolder + "\r" +
                  "( " + std::to_string(install::kRequiredMegabytes) + words_.Message(16) + " )?");
}

bool AskedQuestions::ConfirmUninstall() { return AskYesNo(words_.Message(27) + " ?"); }

bool AskedQuestions::ConfirmRemoveStaleEntry() {
  // Unlike the plain yes/no questions, this one uses the exclamation style and fills the named
  // text with the product name.
  return boxes_.Show(words_.Say(texts::Text::kStaleEntryQuestion, {product::kProductName}),
                     platform::mb::kExclamationYesNo, title_) == platform::mb::kAnswerYes;
}

bool AskedQuestions::ConfirmSeason(const std::string& seasonName) {
  return AskYesNo(words_.Message(25) + " " + seasonName + " ?");
}

void AskedQuestions::TellUntrustedTail(const std::string& log, int line) {
  boxes_.Show(ui::UndoNoteText({log::UndoNoteKind::kTailNotTrusted, log, line}, words_.Language()),
              platform::mb::kExclamationOk, title_);
}

bool AskedQuestions::RemoveRecordWithoutLog(const uninstall::NoTrustedLog& why) {
  // The reason no log can be used comes first, then a blank line, then the question.
  return boxes_.Show(NoTrustedLogText(why, words_.Language()) + "\r\r" +
                         words_.Say(texts::Text::kRemoveRecordAnyway),
                     platform::mb::kExclamationYesNo, title_) == platform::mb::kAnswerYes;
}

void AskedQuestions::TellListRefused(const scenerylist::ListRefusal& refusal) {
  ui::ShowListRefusal(boxes_, words_.Language(), refusal);
}

bool AskedQuestions::AskYesNo(const std::string& question) {
  return boxes_.Show(question, platform::mb::kYesNo, title_) == platform::mb::kAnswerYes;
}

}  // namespace tolmarin::app
