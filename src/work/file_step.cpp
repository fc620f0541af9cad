/*
 * Runs one file step with retries, asking the FailureQuestion what to do after each failure. A
 * link on the step's path and a changed backup are abandoned at once, without asking. RunCopyStep
 * turns the result into a CopyOutcome that names the failed step. RunCopyStepAt also looks for a
 * link along the given paths after a failure, so that such a failure becomes kThroughLink and the
 * outcome names the link.
 */
#include "work/file_step.h"

#include "files/checked_files.h"
#include "files/file_helpers.h"

namespace tolmarin::work {

StepResult RunFileStep(FailureQuestion& question, const std::function<platform::Status()>& step,
                       Skipping skipping) {
  for (int attempt = 1;; ++attempt) {
    const platform::Status status = step();
    if (status == platform::status::kOk) return {};
    // A link where the step would act stays a link however often it is
    // tried: the caller names it, and nobody is asked.
    if (status == files::kThroughLink) return {StepEnd::kAbandoned, status};
    // Nor does a backup that no longer holds what was kept in it mend.
    if (status == files::kBackupChanged) return {StepEnd::kAbandoned, status};
    const FailureAnswer answer = question.Ask(status);
    // A retry is honoured only while attempts remain, so on the last allowed attempt a retry
    // answer falls through and the step is abandoned.
    if (answer == FailureAnswer::kRetry && attempt < kMaxFileStepAttempts) continue;
    if (answer == FailureAnswer::kGoOn && skipping == Skipping::kAllowed) {
      return {StepEnd::kSkipped, status};
    }
    return {StepEnd::kAbandoned, status};
  }
}

CopyOutcome RunCopyStep(FailureQuestion& question, const CopyStep& step,
                        const std::function<platform::Status()>& action) {
  const StepResult result = RunFileStep(question, action);
  if (result.end == StepEnd::kDone) return {};
  return CopyOutcome{false, step, result.status};
}

std::string LinkOnTheWay(platform::FileSystem& files, const std::vector<std::string>& paths) {
  for (const std::string& path : paths) {
    std::string link;
    // Empty paths are skipped and a failed lookup counts as no link; the first link found wins.
    if (!path.empty() && files.FindLink(path, link) == platform::status::kOk && !link.empty()) {
      return link;
    }
  }
  return {};
}

CopyOutcome RunCopyStepAt(platform::FileSystem& files, FailureQuestion& question,
                          const CopyStep& step, const std::vector<std::string>& paths,
                          const std::function<platform::Status()>& action) {
  std::string link;
  CopyOutcome outcome = RunCopyStep(question, step, [&] {
    const platform::Status status = action();
    if (status == platform::status::kOk) return status;
    // This is set on every failed attempt, so after a retry it reflects the last failure only.
    link = LinkOnTheWay(files, paths);
    return link.empty() ? status : files::kThroughLink;
  });
  // A completed step never carries a link, even if an earlier failed attempt found one.
  if (!outcome.completed) outcome.link = link;
  return outcome;
}

}  // namespace tolmarin::work
