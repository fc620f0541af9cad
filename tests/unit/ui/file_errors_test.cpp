/*
 * Checks how failure codes become Disk Error boxes and answers. ReportFileError shows a fixed
 * message for each code it knows and folds the user's answer into one of four results.
 * RuntimeErrorFromStatus maps platform statuses onto those codes, and DiskErrorQuestion chains the
 * two for a failed work step. FailureReason words a status in a chosen language.
 * ScriptedMessageBoxes records every box it is asked to show and replies with answers queued
 * beforehand.
 */
#include "ui/file_errors.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/file_helpers.h"
#include "platform/memory/scripted_message_boxes.h"
#include "ui/disk_error_question.h"
#include "ui/failure_words.h"

namespace tolmarin::install {
namespace {

namespace mb = platform::mb;
namespace st = platform::status;
using platform::memory::ScriptedMessageBoxes;

TEST(ReportFileError, ShowsTheFixedMessageOfEachKnownCode) {
  struct Known {
    int code;
    const char* text;
    int style;
  };
  // Three styles cover the eight codes, and codes 64 and 52 share one message.
  const std::vector<Known> table = {
      {68, "Device unavailable", 52},   {57, "Insert disk in drive", 52},
      {61, "Disk full, continue?", 51}, {64, "Illegal file name", 48},
      {52, "Illegal file name", 48},    {75, "Path/File access error", 48},
      {76, "Path doesn't exist", 48},   {54, "Input past End of File", 48},
  };
  for (const Known& known : table) {
    SCOPED_TRACE(known.code);
    // A fresh recorder per code, so Shown holds only this code's box.
    ScriptedMessageBoxes boxes;
    boxes.QueueAnswer(mb::kAnswerOk);
    ui::ReportFileError(boxes, known.code);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, known.text);
    EXPECT_EQ(boxes.Shown()[0].style, known.style);
    EXPECT_EQ(boxes.Shown()[0].title, "Disk Error");
  }
}

TEST(ReportFileError, TurnsTheAnswerIntoWhatTheCallerDoes) {
  // There are four results: 0 for OK or Retry, 1 for Ignore, 2 for Cancel or Abort, and 3 for Yes,
  // No or any other answer such as 99. Code 61 is used because it shows a box.
  const std::vector<std::pair<int, ui::FileErrorResult>> answers = {
      {mb::kAnswerOk, 0},    {mb::kAnswerRetry, 0}, {mb::kAnswerIgnore, 1}, {mb::kAnswerCancel, 2},
      {mb::kAnswerAbort, 2}, {mb::kAnswerYes, 3},   {mb::kAnswerNo, 3},     {99, 3}};
  for (const auto& [answer, result] : answers) {
    SCOPED_TRACE(answer);
    ScriptedMessageBoxes boxes;
    boxes.QueueAnswer(answer);
    EXPECT_EQ(ui::ReportFileError(boxes, 61), result);
  }
}

TEST(ReportFileError, CodesOutsideTheTableShowNothing) {
  // 53, 62 and 71 are codes RuntimeErrorFromStatus produces, yet they have no message. They return
  // 3 without a box, just as 0, negative and large codes do.
  for (int code : {0, 53, 62, 71, 70, 6, 1000, -1}) {
    SCOPED_TRACE(code);
    ScriptedMessageBoxes boxes;
    EXPECT_EQ(ui::ReportFileError(boxes, code), 3);
    EXPECT_TRUE(boxes.Shown().empty());
  }
}

TEST(RuntimeErrorFromStatus, MapsWindowsErrorsOntoTheRuntimeConditions) {
  // Access, sharing and lock violations all land on 75, as does any unlisted status such as 1234.
  const std::vector<std::pair<platform::Status, int>> mapping = {
      {st::kOk, 0},
      {st::kFileNotFound, 53},
      {st::kPathNotFound, 76},
      {st::kAccessDenied, 75},
      {st::kSharingViolation, 75},
      {st::kLockViolation, 75},
      {st::kDiskFull, 61},
      {st::kHandleDiskFull, 61},
      {st::kNotReady, 71},
      {st::kInvalidName, 64},
      {st::kBadPathName, 64},
      {st::kInvalidHandle, 52},
      {st::kHandleEof, 62},
      {15, 68},    // ERROR_INVALID_DRIVE
      {29, 57},    // ERROR_WRITE_FAULT
      {31, 57},    // ERROR_GEN_FAILURE
      {1234, 75},  // anything else is still a file access error
  };
  for (const auto& [status, code] : mapping) {
    EXPECT_EQ(ui::RuntimeErrorFromStatus(status), code) << "status " << status;
  }
}

// The work's question put as a "Disk Error": the dialog's answer becomes
// the work's; a failure the dialog has no message for is not asked, and
// nobody at an unattended run can mend a full disk.
TEST(DiskErrorQuestion, PutsTheFailureToTheDialogAndTurnsItsAnswer) {
  using work::FailureAnswer;
  struct Case {
    platform::Status failed;
    int answer;
    bool unattended;
    FailureAnswer result;
    std::size_t boxes;
  };
  // The report's result decides the answer: 0 gives kRetry, 1 kGoOn, 2 kGiveUp and 3 kNotAsked. So
  // a full disk answered Yes shows a box yet counts as not asked. When unattended, the box is
  // still recorded but the answer is kGiveUp. kFileNotFound becomes 53, which has no message, so
  // no box appears.
  const Case cases[] = {
      {st::kDiskFull, mb::kAnswerYes, false, FailureAnswer::kNotAsked, 1},
      {st::kDiskFull, mb::kAnswerRetry, false, FailureAnswer::kRetry, 1},
      {st::kAccessDenied, mb::kAnswerOk, false, FailureAnswer::kRetry, 1},
      {st::kDiskFull, mb::kAnswerIgnore, false, FailureAnswer::kGoOn, 1},
      {st::kDiskFull, mb::kAnswerCancel, false, FailureAnswer::kGiveUp, 1},
      {st::kDiskFull, mb::kAnswerOk, true, FailureAnswer::kGiveUp, 1},
      {st::kFileNotFound, mb::kAnswerOk, false, FailureAnswer::kNotAsked, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.failed) + " answered " + std::to_string(c.answer));
    // Overrides Unattended so each case can choose whether a user is there.
    struct Boxes : ScriptedMessageBoxes {
      bool unattended = false;
      bool Unattended() const override { return unattended; }
    } boxes;
    boxes.unattended = c.unattended;
    boxes.QueueAnswer(c.answer);
    ui::DiskErrorQuestion question(boxes);
    EXPECT_EQ(question.Ask(c.failed), c.result);
    EXPECT_EQ(boxes.Shown().size(), c.boxes);
  }
}

// Every status the program makes or meets often has its own words; others
// are named by number.
TEST(FailureReason, NamesWhatWentWrongInTheUsersLanguage) {
  EXPECT_EQ(ui::FailureReason(files::kThroughLink, 0),
            "the path goes through a link to another place (a symbolic link, a junction or a mount "
            "point), "
            "which the program does not write or delete through");
  // The second argument picks the language, and 3 gives German words. Both disk-full statuses
  // share one reason.
  EXPECT_EQ(ui::FailureReason(st::kDiskFull, 3), ui::FailureReason(st::kHandleDiskFull, 3));
  EXPECT_NE(ui::FailureReason(st::kDiskFull, 3), ui::FailureReason(st::kDiskFull, 0))
      << "German, not English";
  EXPECT_EQ(ui::FailureReason(1234, 0), "Windows error 1234");
}

}  // namespace
}  // namespace tolmarin::install
