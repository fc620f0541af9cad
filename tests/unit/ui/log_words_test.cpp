/*
 * Checks the English wording (language 0) that UndoLineText, UndoReportText and FolderHoldsText
 * give to what an undo could not do. Each case builds log values by hand and compares the whole
 * sentence, so any change to the words, their order or their punctuation shows here.
 */
#include "ui/log_words.h"

#include <gtest/gtest.h>

#include <string>

#include "log/trusted_log.h"
#include "platform/status.h"

namespace tolmarin::ui {
namespace {

using log::UndoTrouble;
namespace st = platform::status;

// Each line of an undo's report worded with what it names and why; a
// refused log for the failed call, or for what made it untrusted.
TEST(UndoLineText, WordsEachTroubleWithItsPathsAndReason) {
  struct Case {
    log::UndoLine line;
    const char* text;
  };
  // Fields are the trouble, the path, the status, a second path and the refusal. For a registry
  // value, the path is the value's name and the second path is its key under HKEY_LOCAL_MACHINE,
  // and kOk adds no reason. A refused log takes its reason from the LogRefusal, and a kOutside
  // distrust names the line and the path instead of a status.
  const Case cases[] = {
      {{UndoTrouble::kNotDeleted, "C:\\S\\A", st::kAccessDenied},
       "C:\\S\\A could not be deleted: access is denied (it may be read-only)."},
      {{UndoTrouble::kNotPutBack, "C:\\S\\A", st::kAccessDenied, "C:\\B\\1"},
       "C:\\S\\A could not be put back: access is denied (it may be read-only). The file as it "
       "was is kept in C:\\B\\1."},
      {{UndoTrouble::kValueNotPutBack, "Season", st::kOk, "SOFTWARE\\X"},
       "The registry value \"Season\" of HKEY_LOCAL_MACHINE\\SOFTWARE\\X could not be put back."},
      {{UndoTrouble::kFolderNotRemoved, "C:\\S", st::kAccessDenied},
       "The folder C:\\S could not be removed: access is denied (it may be read-only)."},
      {{UndoTrouble::kNotOnDisk, "C:\\S", st::kAccessDenied},
       "The changes in the folder C:\\S could not be written to the disk: access is denied (it "
       "may be read-only)."},
      {{UndoTrouble::kKeyNotRead, "SOFTWARE\\X", st::kAccessDenied},
       "The registry key HKEY_LOCAL_MACHINE\\SOFTWARE\\X could not be read: access is denied (it "
       "may be read-only)."},
      {{UndoTrouble::kLogRefused,
        "C:\\S\\t.log",
        st::kAccessDenied,
        {},
        log::LogRefusal{st::kAccessDenied}},
       "The program does not act on the installation log C:\\S\\t.log: access is denied (it may "
       "be read-only). Nothing it names was changed."},
      {{UndoTrouble::kLogRefused,
        "C:\\S\\t.log",
        log::kLogNotTrusted,
        {},
        log::LogRefusal{log::kLogNotTrusted, log::Distrust::kOutside, 7, "C:\\Elsewhere"}},
       "The program does not act on the installation log C:\\S\\t.log: its line 7 names "
       "C:\\Elsewhere, which is no place this installation can have changed. Nothing it names "
       "was changed."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(UndoLineText(c.line, 0), c.text);
  }
}

// A box has room for twelve lines; the rest are counted.
TEST(UndoReportText, ShowsTwelveLinesThenHowManyMore) {
  log::UndoReport report;
  // Fourteen lines are named "0" to "13". Lines "0" to "11" are worded, "12" is not, and the text
  // after the last \r counts the two left over (14 - 12).
  for (int i = 0; i < 14; ++i) {
    report.lines.push_back({UndoTrouble::kValueNotPutBack, std::to_string(i), st::kOk, "K"});
  }
  const std::string text = UndoReportText(report, 0);
  EXPECT_NE(text.find("\"11\""), std::string::npos);
  EXPECT_EQ(text.find("\"12\""), std::string::npos);
  EXPECT_EQ(text.substr(text.rfind('\r')), "\r... and 2 more.");
}

// What a folder still holds: the first eight names, each shortened in the
// middle when long, then how many more.
TEST(FolderHoldsText, NamesTheFirstEntriesThenCountsTheRest) {
  // The third field is the folder's total entry count, so two names with a count of 7 end in "5
  // more". A folder with no entries gives an empty string.
  log::FolderContents contents{"C:\\S", {"A", "B"}, 2};
  EXPECT_EQ(FolderHoldsText(contents, 0), "The folder C:\\S still holds: A, B.");
  contents.count = 7;
  EXPECT_EQ(FolderHoldsText(contents, 0), "The folder C:\\S still holds: A, B, 5 more.");
  EXPECT_EQ(FolderHoldsText(log::FolderContents{"C:\\S"}, 0), "");
}

}  // namespace
}  // namespace tolmarin::ui
