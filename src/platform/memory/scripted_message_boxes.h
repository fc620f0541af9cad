// Message boxes answered from a script, each one recorded.
#pragma once

#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/message_boxes.h"

namespace tolmarin::platform::memory {

struct ShownBox {
  std::string text;
  int style = 0;
  std::string title;
};

// A box came up that no answer was queued for.
// Not a std::exception, so that no failure boundary of the program's takes
// a test's own mistake for a failure to tell the user about.
class UnscriptedMessageBox {
 public:
  explicit UnscriptedMessageBox(const std::string& text);
  const std::string& what() const { return what_; }

 private:
  std::string what_;
};

class ScriptedMessageBoxes : public MessageBoxes {
 public:
  // Answers are used in the order queued. With none left, the default
  // answer decides if one is set; otherwise a box whose only button is OK is
  // answered OK and any other throws UnscriptedMessageBox, so a test never
  // gets an answer it did not ask for.
  int Show(const std::string& text, int style, const std::string& title) override;

  void QueueAnswer(int answer);
  // Answers every box that finds no queued answer, e.g. every question of a
  // sweep the same way. An empty function removes it.
  void SetDefaultAnswer(std::function<int(const ShownBox&)> answer);
  const std::vector<ShownBox>& Shown() const;
  int QueuedAnswers() const;  // answers not used yet

 private:
  std::deque<int> answers_;
  std::function<int(const ShownBox&)> defaultAnswer_;
  std::vector<ShownBox> shown_;
};

}  // namespace tolmarin::platform::memory
