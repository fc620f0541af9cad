/*
 * Records every box before answering it, first from the queued answers, then from the default
 * function, then by the OK-only rule, so a test can later read what was asked and which answers
 * went unused.
 */
#include "platform/memory/scripted_message_boxes.h"

#include <utility>

namespace tolmarin::platform::memory {

UnscriptedMessageBox::UnscriptedMessageBox(const std::string& text)
    : what_("message box without a scripted answer: \"" + text + "\"") {}

int ScriptedMessageBoxes::Show(const std::string& text, int style, const std::string& title) {
  // Recorded first, so a box that ends in a throw is still listed by Shown.
  shown_.push_back(ShownBox{text, style, title});
  if (!answers_.empty()) {
    int answer = answers_.front();
    answers_.pop_front();
    return answer;
  }
  if (defaultAnswer_) return defaultAnswer_(shown_.back());
  // The low four bits hold the button set. kExclamationOk (48) leaves 0 and is answered OK;
  // kExclamationYesNo (52) leaves 4 and throws.
  if ((style & 0xF) == mb::kOk) return mb::kAnswerOk;
  throw UnscriptedMessageBox(text);
}

void ScriptedMessageBoxes::QueueAnswer(int answer) { answers_.push_back(answer); }

void ScriptedMessageBoxes::SetDefaultAnswer(std::function<int(const ShownBox&)> answer) {
  defaultAnswer_ = std::move(answer);
}

const std::vector<ShownBox>& ScriptedMessageBoxes::Shown() const { return shown_; }

int ScriptedMessageBoxes::QueuedAnswers() const { return static_cast<int>(answers_.size()); }

}  // namespace tolmarin::platform::memory
