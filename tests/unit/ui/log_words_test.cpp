#include "ui/log_words.h"

#include <gtest/gtest.h>

#include <string>

#include "log/trusted_log.h"
#include "platform/status.h"

namespace tolmarin::ui {
namespace {

using log::UndoTrouble;
namespace st = platform::status;

// Each line of an undo's report worded with what it names and why.
TEST(UndoLineText, WordsEachTroubleWithItsPathsAndReason) {
  struct Case {
    log::UndoLine line;
    const char* text;
  };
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
      // A log that could not be read is refused for the failed call; one that
      // was read, for what made it untrusted.
      {{UndoTrouble::kLogRefused, "C:\\S\\t.log", st::kAccessDenied},
       "The program does not act on the installation log C:\\S\\t.log: access is denied (it may "
       "be read-only). Nothing it names was changed."},
      {{UndoTrouble::kLogRefused, "C:\\S\\t.log", log::kLogNotTrusted, "why"},
       "The program does not act on the installation log C:\\S\\t.log: why. Nothing it names was "
       "changed."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(UndoLineText(c.line, 0), c.text);
  }
}

// A box has room for twelve lines; the rest are counted.
TEST(UndoReportText, ShowsTwelveLinesThenHowManyMore) {
  log::UndoReport report;
  for (int i = 0; i < 14; ++i) {
    report.lines.push_back({UndoTrouble::kValueNotPutBack, std::to_string(i), st::kOk, "K"});
  }
  const std::string text = UndoReportText(report, 0);
  EXPECT_NE(text.find("\"11\""), std::string::npos);
  EXPECT_EQ(text.find("\"12\""), std::string::npos);
  EXPECT_EQ(text.substr(text.rfind('\r')), "\r... and 2 more.");
}

}  // namespace
}  // namespace tolmarin::ui
