#include "work/file_step.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/checked_files.h"
#include "files/file_helpers.h"
#include "platform/memory/memory_file_system.h"

namespace tolmarin::work {
namespace {

namespace st = platform::status;

// Answers from a script, then gives up; notes what it was asked about.
struct ScriptedQuestion : FailureQuestion {
  explicit ScriptedQuestion(std::vector<FailureAnswer> answers_) : answers(std::move(answers_)) {}
  FailureAnswer Ask(platform::Status failed) override {
    asked.push_back(failed);
    if (asked.size() > answers.size()) return FailureAnswer::kGiveUp;
    return answers[asked.size() - 1];
  }
  std::vector<FailureAnswer> answers;
  std::vector<platform::Status> asked;
};

TEST(RunFileStep, TheAnswerDecidesAndRetriesAreBounded) {
  using A = FailureAnswer;
  struct Case {
    const char* what;
    int failures;  // how many times the step fails before it succeeds
    std::vector<A> answers;
    Skipping skipping;
    StepEnd end;
    int tries;
  };
  const Case cases[] = {
      {"succeeds at once", 0, {}, Skipping::kNotAllowed, StepEnd::kDone, 1},
      {"retried until it succeeds",
       2,
       {A::kRetry, A::kRetry},
       Skipping::kNotAllowed,
       StepEnd::kDone,
       3},
      {"retries stop at the bound",
       99,
       {A::kRetry, A::kRetry, A::kRetry, A::kRetry},
       Skipping::kNotAllowed,
       StepEnd::kAbandoned,
       kMaxFileStepAttempts},
      {"go on where allowed", 99, {A::kGoOn}, Skipping::kAllowed, StepEnd::kSkipped, 1},
      {"go on where not allowed gives up",
       99,
       {A::kGoOn},
       Skipping::kNotAllowed,
       StepEnd::kAbandoned,
       1},
      {"give up", 99, {A::kGiveUp}, Skipping::kAllowed, StepEnd::kAbandoned, 1},
      {"not asked gives up", 99, {A::kNotAsked}, Skipping::kAllowed, StepEnd::kAbandoned, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedQuestion question(c.answers);
    int tries = 0;
    const StepResult result = RunFileStep(
        question, [&] { return ++tries <= c.failures ? platform::Status{st::kDiskFull} : st::kOk; },
        c.skipping);
    EXPECT_EQ(result.end, c.end);
    EXPECT_EQ(tries, c.tries);
    // Asked after every failure, the last one included.
    EXPECT_EQ(question.asked.size(),
              static_cast<std::size_t>(c.end == StepEnd::kDone ? c.tries - 1 : c.tries));
    EXPECT_EQ(result.status, c.end == StepEnd::kDone ? st::kOk : st::kDiskFull);
  }
}

// Neither a link on the way nor a changed backup mends by trying again:
// nobody is asked.
TEST(RunFileStep, ALinkOrAChangedBackupGivesUpWithoutAsking) {
  for (const platform::Status status : {files::kThroughLink, files::kBackupChanged}) {
    ScriptedQuestion question({FailureAnswer::kRetry});
    const StepResult result = RunFileStep(
        question, [&] { return status; }, Skipping::kAllowed);
    EXPECT_EQ(result.end, StepEnd::kAbandoned);
    EXPECT_EQ(result.status, status);
    EXPECT_TRUE(question.asked.empty());
  }
}

// A step that fails where a link now stands is stopped by that link, named,
// and the step keeps its kind and paths for whoever reports it.
TEST(RunCopyStepAt, NamesTheStepAndTheLinkThatStoppedIt) {
  platform::memory::MemoryFileSystem files;
  files.MakeFolders("C:\\Elsewhere");
  files.MakeFolders("C:\\FS95");
  files.MakeLink("C:\\FS95\\Orvanne", "C:\\Elsewhere");
  ScriptedQuestion question({FailureAnswer::kRetry});
  const CopyStep step{StepKind::kCopy, {"D:\\Pkg\\A.BGL", "C:\\FS95\\Orvanne\\A.BGL"}};
  const CopyOutcome outcome = RunCopyStepAt(files, question, step, {"C:\\FS95\\Orvanne\\A.BGL"},
                                            [] { return platform::Status{st::kAccessDenied}; });
  EXPECT_FALSE(outcome.completed);
  EXPECT_EQ(outcome.step.kind, StepKind::kCopy);
  EXPECT_EQ(outcome.step.paths, step.paths);
  EXPECT_EQ(outcome.status, files::kThroughLink);
  EXPECT_EQ(outcome.link, "C:\\FS95\\Orvanne");
  EXPECT_TRUE(question.asked.empty());

  // Without a link the failure is asked about and, given up, kept as it was.
  ScriptedQuestion giveUp({FailureAnswer::kGiveUp});
  const CopyOutcome plain = RunCopyStepAt(files, giveUp, step, {"C:\\FS95\\A.BGL"},
                                          [] { return platform::Status{st::kAccessDenied}; });
  EXPECT_FALSE(plain.completed);
  EXPECT_EQ(plain.status, st::kAccessDenied);
  EXPECT_TRUE(plain.link.empty());
  EXPECT_EQ(giveUp.asked, (std::vector<platform::Status>{st::kAccessDenied}));
}

}  // namespace
}  // namespace tolmarin::work
