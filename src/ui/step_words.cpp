/*
 * Puts a copy step, or the stop of a copy run, into the user's words. StepText picks the program
 * text for the step's kind, and DescribeStep fills it with the step's first two paths.
 * DescribeStop then joins that sentence with the reason the run stopped.
 */
#include "ui/step_words.h"

#include <string_view>

#include "texts/program_texts.h"
#include "ui/failure_words.h"

namespace tolmarin::ui {

namespace {

// kBegin, kNone and any kind not named fall through to kStepBegin.
texts::Text StepText(work::StepKind kind) {
  switch (kind) {
    case work::StepKind::kCopy:
      return texts::Text::kStepCopy;
    case work::StepKind::kCreateFolder:
      return texts::Text::kStepCreateFolder;
    case work::StepKind::kPatch:
      return texts::Text::kStepPatch;
    case work::StepKind::kLog:
      return texts::Text::kStepLog;
    case work::StepKind::kWriteList:
      return texts::Text::kListNotWritten;
    case work::StepKind::kKeepList:
      return texts::Text::kListBackupNotWritten;
    case work::StepKind::kBegin:
    case work::StepKind::kNone:
      break;
  }
  return texts::Text::kStepBegin;
}

}  // namespace

std::string DescribeStep(const work::CopyStep& step, int language) {
  const auto path = [&](std::size_t index) {
    // A missing path gives an empty view. A step with one path therefore fills the second
    // placeholder with nothing, and extra paths are ignored.
    return index < step.paths.size() ? std::string_view(step.paths[index]) : std::string_view();
  };
  const std::string_view first = path(0);
  const std::string_view second = path(1);
  return texts::ProgramText(StepText(step.kind), language, {first, second});
}

std::string DescribeStop(const work::CopyOutcome& outcome, int language) {
  // A non-empty link takes precedence: the reason names where the link was found, and the status
  // is not worded at all.
  const std::string reason = outcome.link.empty() ? ui::FailureReason(outcome.status, language)
                                                  : texts::ProgramText(texts::Text::kReasonLinkAt,
                                                                       language, {outcome.link});
  return texts::ProgramText(texts::Text::kStepStopped, language,
                            {DescribeStep(outcome.step, language), reason});
}

}  // namespace tolmarin::ui
