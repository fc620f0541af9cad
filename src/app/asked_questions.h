// The commands' questions put to the user in message boxes, in the chosen
// language, titled as the command's other boxes are.
#pragma once

#include <functional>
#include <string>

#include "lang/wording.h"
#include "platform/message_boxes.h"
#include "uninstall/removal_questions.h"

namespace tolmarin::app {

// Answers the uninstall code's questions through message boxes; it holds references to the boxes
// and the wording, so both must outlive it.
class AskedQuestions : public uninstall::RemovalQuestions {
 public:
  // Without a stopAsked callable, StopAsked always answers false, so work that asks it is never
  // stopped from here.
  AskedQuestions(
      platform::MessageBoxes& boxes, const lang::Wording& words, std::string title,
      std::function<bool()> stopAsked = [] { return false; })
      : boxes_(boxes), words_(words), title_(std::move(title)), stopAsked_(std::move(stopAsked)) {}

  bool ConfirmInstall(const std::string& installFolder) override;
  bool ConfirmUninstall() override;
  bool ConfirmRemoveStaleEntry() override;
  bool ConfirmSeason(const std::string& seasonName) override;
  bool StopAsked() override { return stopAsked_(); }
  void TellUntrustedTail(const std::string& log, int line) override;
  bool RemoveRecordWithoutLog(const uninstall::NoTrustedLog& why) override;
  void TellListRefused(const scenerylist::ListRefusal& refusal) override;

 private:
  bool AskYesNo(const std::string& question);

  platform::MessageBoxes& boxes_;
  const lang::Wording& words_;
  std::string title_;
  std::function<bool()> stopAsked_;
};

}  // namespace tolmarin::app
