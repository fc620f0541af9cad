#include "ui/file_step.h"

#include "files/checked_files.h"
#include "files/failure_reason.h"
#include "files/file_helpers.h"
#include "texts/program_texts.h"
#include "ui/file_errors.h"

namespace tolmarin::ui {

StepResult RunFileStep(platform::MessageBoxes& boxes, const std::function<platform::Status()>& step,
                       Skipping skipping) {
  for (int attempt = 1;; ++attempt) {
    const platform::Status status = step();
    if (status == platform::status::kOk) return {};
    // A link where the step would act stays a link however often it is
    // tried: the caller names it, and no "Disk Error" asks.
    if (status == files::kThroughLink) return {StepEnd::kAbandoned, status};
    // Nor does a backup that no longer holds what was kept in it mend.
    if (status == files::kBackupChanged) return {StepEnd::kAbandoned, status};
    const FileErrorResult answer = ReportFileError(boxes, RuntimeErrorFromStatus(status));
    if (answer == file_error::kRetry && attempt < kMaxFileStepAttempts) continue;
    if (answer == file_error::kGoOn && skipping == Skipping::kAllowed) {
      return {StepEnd::kSkipped, status};
    }
    return {StepEnd::kAbandoned, status};
  }
}

CopyOutcome RunCopyStep(platform::MessageBoxes& boxes, const std::string& step,
                        const std::function<platform::Status()>& action) {
  const StepResult result = RunFileStep(boxes, action);
  if (result.end == StepEnd::kDone) return {};
  return CopyOutcome{false, step, result.status};
}

std::string DescribeStop(const CopyOutcome& outcome, int language) {
  return texts::ProgramText(texts::Text::kStepStopped, language,
                            {outcome.step, files::FailureReason(outcome.status, language)});
}

}  // namespace tolmarin::ui
