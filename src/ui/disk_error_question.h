// The work's question about a failed file step, put with the "Disk Error"
// dialog: a failure whose code the dialog knows is shown there; one it does
// not know is not asked about. Unattended boxes give up.
#pragma once

#include "platform/message_boxes.h"
#include "work/failure_question.h"

namespace tolmarin::ui {

class DiskErrorQuestion : public work::FailureQuestion {
 public:
  explicit DiskErrorQuestion(platform::MessageBoxes& boxes) : boxes_(boxes) {}
  work::FailureAnswer Ask(platform::Status failed) override;

 private:
  platform::MessageBoxes& boxes_;
};

}  // namespace tolmarin::ui
