#include "app/asked_questions.h"

#include "install/free_space.h"

namespace tolmarin::app {

bool AskedQuestions::ConfirmInstall(const std::string& installFolder) {
  return AskYesNo(words_.Message(14) + "  " + words_.Message(15) + "\r" + installFolder + "\r" +
                  "( " + std::to_string(install::kRequiredMegabytes) + words_.Message(16) + " )?");
}

bool AskedQuestions::ConfirmUninstall() { return AskYesNo(words_.Message(27) + " ?"); }

bool AskedQuestions::ConfirmSeason(const std::string& seasonName) {
  return AskYesNo(words_.Message(25) + " " + seasonName + " ?");
}

void AskedQuestions::Tell(const std::string& notice) {
  boxes_.Show(notice, platform::mb::kExclamationOk, title_);
}

bool AskedQuestions::AskYesNo(const std::string& question) {
  return boxes_.Show(question, platform::mb::kYesNo, title_) == platform::mb::kAnswerYes;
}

}  // namespace tolmarin::app
