// Each line of an uninstall's report, and the report itself, as the user
// reads them.
#include "app/removal_words.h"

#include <gtest/gtest.h>

namespace tolmarin::app {
namespace {

namespace st = platform::status;
using uninstall::RemovalLine;
using Kind = RemovalLine::Kind;

// Each kind fills its own wording from the path, the optional second value and the status. Names
// and registry values are quoted. Registry keys gain the HKEY_LOCAL_MACHINE prefix. A status adds
// its reason after a colon. kLogNotWritten is the only text with neither a capital nor a closing
// period.
TEST(RemovalLineText, NamesEachKindWithItsPathsAndReason) {
  // The reason text for kAccessDenied, shared by every case that carries that status.
  const std::string denied = "access is denied (it may be read-only)";
  const struct {
    RemovalLine line;
    std::string text;
  } cases[] = {
      {{Kind::kFileNotDeleted, "C:\\A", {}, st::kAccessDenied},
       "File C:\\A was not deleted: " + denied + "."},
      {{Kind::kFolderNotSearched, "C:\\A\\*", {}, st::kAccessDenied},
       "Files C:\\A\\* could not be looked up: " + denied + "."},
      {{Kind::kFolderNotRemoved, "C:\\A", {}, st::kAccessDenied},
       "Folder C:\\A was not removed: " + denied + "."},
      {{Kind::kFolderStillHoldsFiles, "C:\\A"},
       "Folder C:\\A was not removed: it still holds files."},
      {{Kind::kNotMadeByInstall, "C:\\A\\x"},
       "C:\\A\\x was not made by the installation and was left in place."},
      {{Kind::kLinkLeft, "C:\\L"},
       "C:\\L is a link to another place; nothing was deleted through it."},
      {{Kind::kNotPutBack, "C:\\A", "C:\\B", st::kAccessDenied},
       "C:\\A could not be put back: " + denied + ". The file as it was is kept in C:\\B."},
      {{Kind::kListStillNames, "C:\\W.VIS", "Orvanne"},
       "The scenery list C:\\W.VIS still names \"Orvanne\"."},
      {{Kind::kListStillNamesBecause, "C:\\W.VIS", "Orvanne", st::kAccessDenied},
       "The scenery list C:\\W.VIS still names \"Orvanne\": " + denied + "."},
      {{Kind::kRegistryKeyNotDeleted, "SOFTWARE\\X"},
       "The registry key HKEY_LOCAL_MACHINE\\SOFTWARE\\X could not be deleted."},
      {{Kind::kNotOnDisk, "C:\\A", {}, st::kAccessDenied},
       "The changes in the folder C:\\A could not be written to the disk: " + denied + "."},
      {{Kind::kLogNotWritten, "C:\\A\\L.LOG", {}, st::kAccessDenied},
       "writing the installation log C:\\A\\L.LOG: " + denied},
      {{Kind::kChangedLeft, "C:\\A"},
       "C:\\A was changed since the installation, so it was left in place."},
      {{Kind::kChangedLeftBackupKept, "C:\\A", "C:\\B"},
       "C:\\A was changed since the installation, so it was left in place; the file it had "
       "replaced is kept in C:\\B."},
      {{Kind::kPatchChanged, "C:\\A", "C:\\B"},
       "C:\\A was changed since the installation, so its own bytes were not put back; they are "
       "kept in C:\\B."},
      {{Kind::kStaleListNotLookedAt, "SOFTWARE\\S", "InstalledTo"},
       "The simulator's folder is not in the registry (value \"InstalledTo\" of "
       "HKEY_LOCAL_MACHINE\\SOFTWARE\\S), so its scenery list was not looked at."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // The same 0 is passed as the last argument of RemovalReportText below.
    EXPECT_EQ(RemovalLineText(c.line, 0), c.text);
  }
}

// A long report shows its first lines and counts the rest, so that the box
// stays on the screen; the notes come before the failures.
TEST(RemovalReportText, ShowsTwelveLinesThenCountsTheRest) {
  // One note and fourteen failures, more than the report lists.
  uninstall::RemovalReport report;
  // Added before any failure, yet it must also be read first in the text.
  report.Note({Kind::kChangedLeft, "C:\\N"});
  for (int i = 1; i <= 14; ++i)
    report.FileNotDeleted("C:\\F" + std::to_string(i), st::kAccessDenied);
  const std::string text = RemovalReportText(report, true, 0);
  // The trailing space keeps "F1" from matching F10 to F14.
  EXPECT_LT(text.find("C:\\N was changed"), text.find("File C:\\F1 "));
  // F12 is the last failure listed; F13 and F14 fall to the count of the rest.
  EXPECT_NE(text.find("File C:\\F12 "), std::string::npos);
  EXPECT_EQ(text.find("File C:\\F13 "), std::string::npos);
  // A blank line, two carriage returns together, appears somewhere in the report.
  EXPECT_NE(text.find("\r\r"), std::string::npos);
  // The second argument changes the text, so it must be part of what the report says.
  EXPECT_NE(RemovalReportText(report, false, 0), text);  // the record's fate is told
}

}  // namespace
}  // namespace tolmarin::app
