// The one way a file step asks what to do when it fails.
//
// A failure is put to the FailureQuestion: Retry runs the same step again,
// at most kMaxFileStepAttempts times in all (an answer that always retries
// would otherwise bring the same failure back for as long as its cause
// lasts); Go on goes on without the step where the caller allows it; any
// other answer gives up. A link on the way, or a backup that changed, gives
// up at once without asking: neither mends by trying again.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "platform/status.h"
#include "work/failure_question.h"

namespace tolmarin::work {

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

StepResult RunFileStep(FailureQuestion& question, const std::function<platform::Status()>& step,
                       Skipping skipping = Skipping::kNotAllowed);

// What a step of a copy run does, and the paths it does it with, in the
// order a report names them.
enum class StepKind {
  kNone,          // no step: the user stopped the run between two
  kCopy,          // copying paths[0] to paths[1]
  kCreateFolder,  // creating the folder paths[0]
  kPatch,         // patching paths[0] with the patch paths[1]
  kLog,           // writing the log paths[0]
  kBegin,         // beginning the work in the folder paths[0]
  kWriteList,     // writing the scenery list paths[0]
  kKeepList,      // keeping a copy of the scenery list paths[0] as paths[1]
};

struct CopyStep {
  StepKind kind = StepKind::kNone;
  std::vector<std::string> paths = {};
};

// How a copy run ended: completed, or which step stopped it and why.
struct CopyOutcome {
  bool completed = true;
  CopyStep step = {};  // what stopped the run
  platform::Status status = platform::status::kOk;
  bool stoppedByUser = false;
  std::string link = {};  // the link met on the way, when that is what stopped it
};

// RunFileStep for one step of a copy run; a step that does not get through
// stops the run, named by `step`.
CopyOutcome RunCopyStep(FailureQuestion& question, const CopyStep& step,
                        const std::function<platform::Status()>& action);

// RunCopyStep for a step that acts at `paths` (the target, and the log and
// the backups beside it). Another program can put a link on the way there
// while the run goes on; a failure then is that link, whatever the call
// said, and it stays however often the step is tried: the step is given up
// at once, without asking, and the stop names it.
CopyOutcome RunCopyStepAt(platform::FileSystem& files, FailureQuestion& question,
                          const CopyStep& step, const std::vector<std::string>& paths,
                          const std::function<platform::Status()>& action);

// The first link on the way to any of `paths`, or "".
std::string LinkOnTheWay(platform::FileSystem& files, const std::vector<std::string>& paths);

}  // namespace tolmarin::work
