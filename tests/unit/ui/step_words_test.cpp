/*
 * Checks the English sentences (language 0) that DescribeStop makes for each kind of failed work
 * step: the step named with its paths in order, then the reason after a colon.
 */
#include "ui/step_words.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/status.h"

namespace tolmarin::ui {
namespace {

using work::StepKind;
namespace st = platform::status;

// Each kind of step named with its own paths, in their order, and the
// reason after it: the link when one stopped the step, else the failure.
TEST(DescribeStop, NamesTheStepWithItsPathsAndWhyItStopped) {
  struct Case {
    work::CopyOutcome outcome;
    const char* text;
  };
  // Copy, folder, patch, log and begin steps start with what was being done. The two scenery-list
  // steps are worded as what could not be written. In the last case the link path C:\L takes the
  // place of the access-denied words.
  const Case cases[] = {
      {{false, {StepKind::kCopy, {"D:\\A.BGL", "C:\\S\\A.BGL"}}, st::kDiskFull},
       "copying D:\\A.BGL to C:\\S\\A.BGL: the disk is full"},
      {{false, {StepKind::kCreateFolder, {"C:\\S"}}, st::kDiskFull},
       "creating the folder C:\\S: the disk is full"},
      {{false, {StepKind::kPatch, {"C:\\M.BGL", "D:\\P.BIN"}}, st::kDiskFull},
       "patching C:\\M.BGL from D:\\P.BIN: the disk is full"},
      {{false, {StepKind::kLog, {"C:\\S\\t.log"}}, st::kDiskFull},
       "writing the installation log C:\\S\\t.log: the disk is full"},
      {{false, {StepKind::kBegin, {"C:\\S"}}, st::kDiskFull},
       "starting the installation in C:\\S: the disk is full"},
      {{false, {StepKind::kWriteList, {"C:\\w.vis"}}, st::kDiskFull},
       "the scenery list C:\\w.vis could not be written: the disk is full"},
      {{false, {StepKind::kKeepList, {"C:\\w.vis", "C:\\w.bak"}}, st::kDiskFull},
       "a copy of the scenery list C:\\w.vis could not be written to C:\\w.bak: the disk is full"},
      {{false, {StepKind::kCreateFolder, {"C:\\S"}}, st::kAccessDenied, false, "C:\\L"},
       "creating the folder C:\\S: C:\\L is a link to another place (a symbolic link, a junction "
       "or a mount point), which the program does not write or delete through"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DescribeStop(c.outcome, 0), c.text);
  }
}

}  // namespace
}  // namespace tolmarin::ui
