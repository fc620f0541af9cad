/*
 * Shows the file-error box for a failed platform status and turns the button chosen into a
 * work::FailureAnswer; any other box result counts as not asked.
 */
#include "ui/disk_error_question.h"

#include "ui/file_errors.h"

namespace tolmarin::ui {

work::FailureAnswer DiskErrorQuestion::Ask(platform::Status failed) {
  switch (ReportFileError(boxes_, RuntimeErrorFromStatus(failed))) {
    case file_error::kRetry:
      return work::FailureAnswer::kRetry;
    case file_error::kGoOn:
      return work::FailureAnswer::kGoOn;
    case file_error::kAbandon:
      return work::FailureAnswer::kGiveUp;
    default:
      return work::FailureAnswer::kNotAsked;
  }
}

}  // namespace tolmarin::ui
