/*
 * Runs one file step and, when it fails, asks through the "Disk Error" box and retries, skips or
 * gives up according to the answer; these functions also wrap that loop for copy runs. RunCopyStep
 * turns the StepResult into a CopyOutcome named by the step. On each failure RunCopyStepAt also
 * looks for a link on the way to its paths and reports the failure as files::kThroughLink, which
 * RunFileStep gives up on at once. DescribeStop then puts an outcome into words.
 */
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
    // With kMaxFileStepAttempts at 3, Retry after the first or second failure runs the step again,
    // but after the third failure Retry falls through to abandoning, so the step runs at most
    // three times. A code with no box gives kOther and is also abandoned.
    if (answer == file_error::kRetry && attempt < kMaxFileStepAttempts) continue;
    if (answer == file_error::kGoOn && skipping == Skipping::kAllowed) {
      return {StepEnd::kSkipped, status};
    }
    return {StepEnd::kAbandoned, status};
  }
}

CopyOutcome RunCopyStep(platform::MessageBoxes& boxes, const std::string& step,
                        const std::function<platform::Status()>& action) {
  // Skipping stays at its default of kNotAllowed, so Ignore in a copy run stops the run as well.
  const StepResult result = RunFileStep(boxes, action);
  if (result.end == StepEnd::kDone) return {};
  return CopyOutcome{false, step, result.status};
}

std::string LinkOnTheWay(platform::FileSystem& files, const std::vector<std::string>& paths) {
  for (const std::string& path : paths) {
    std::string link;
    if (!path.empty() && files.FindLink(path, link) == platform::status::kOk && !link.empty()) {
      return link;
    }
  }
  return {};
}

CopyOutcome RunCopyStepAt(platform::FileSystem& files, platform::MessageBoxes& boxes,
                          const std::string& step, const std::vector<std::string>& paths,
                          const std::function<platform::Status()>& action) {
  std::string link;
  CopyOutcome outcome = RunCopyStep(boxes, step, [&] {
    const platform::Status status = action();
    if (status == platform::status::kOk) return status;
    // The link is looked up again after each failed try, so a later try that fails with no link
    // clears a link found before.
    link = LinkOnTheWay(files, paths);
    return link.empty() ? status : files::kThroughLink;
  });
  if (!outcome.completed) outcome.link = link;
  return outcome;
}

std::string DescribeStop(const CopyOutcome& outcome, int language) {
  const std::string reason = outcome.link.empty() ? files::FailureReason(outcome.status, language)
                                                  : texts::ProgramText(texts::Text::kReasonLinkAt,
                                                                       language, {outcome.link});
  return texts::ProgramText(texts::Text::kStepStopped, language, {outcome.step, reason});
}

}  // namespace tolmarin::ui
