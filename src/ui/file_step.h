// The one way a file step asks the user what to do when it fails.
//
// A failure whose code the "Disk Error" dialog knows is shown there: OK or
// Retry runs the same step again, at most kMaxFileStepAttempts times in all
// (an OK-only message would otherwise bring the same failure back for as
// long as its cause lasts); Ignore goes on without the step where the
// caller allows it; any other answer gives up. A failure the dialog does not
// know gives up at once, without a box.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "platform/message_boxes.h"
#include "platform/status.h"

namespace tolmarin::ui {

inline constexpr int kMaxFileStepAttempts = 3;

enum class StepEnd {
  kDone,      // the step succeeded
  kSkipped,   // the user chose to go on without it
  kAbandoned  // the user gave up, or could not be asked
};

struct StepResult {
  StepEnd end = StepEnd::kDone;
  platform::Status status = platform::status::kOk;  // the last failure
};

enum class Skipping { kNotAllowed, kAllowed };

StepResult RunFileStep(platform::MessageBoxes& boxes, const std::function<platform::Status()>& step,
                       Skipping skipping = Skipping::kNotAllowed);

// A step of a copy run that did not get through, named for the user.
struct CopyOutcome {
  bool completed = true;
  std::string step;  // what stopped the run, e.g. "copying A to B"
  platform::Status status = platform::status::kOk;
  bool stoppedByUser = false;
  std::string link = {};  // the link met on the way, when that is what stopped it
};

// RunFileStep for one step of a copy run; a step that does not get through
// stops the run, named by `step`.
CopyOutcome RunCopyStep(platform::MessageBoxes& boxes, const std::string& step,
                        const std::function<platform::Status()>& action);

// RunCopyStep for a step that acts at `paths` (the target, and the log and
// the backups beside it). Another program can put a link on the way there
// while the run goes on; a failure then is that link, whatever the call
// said, and it stays however often the step is tried: the step is given up
// at once, without a "Disk Error", and the stop names it.
CopyOutcome RunCopyStepAt(platform::FileSystem& files, platform::MessageBoxes& boxes,
                          const std::string& step, const std::vector<std::string>& paths,
                          const std::function<platform::Status()>& action);

// The first link on the way to any of `paths`, or "".
std::string LinkOnTheWay(platform::FileSystem& files, const std::vector<std::string>& paths);

// "copying A to B: the disk is full" for a stopped run, in `language`.
std::string DescribeStop(const CopyOutcome& outcome, int language);

}  // namespace tolmarin::ui
