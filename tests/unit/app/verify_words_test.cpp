// How a check of the installation is worded: each difference and each end
// as the user reads it, and a long report cut to what a box has room for.
#include "app/verify_words.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/checked_files.h"
#include "platform/status.h"

namespace tolmarin::app::verify_words_test {
namespace {

using verify::Difference;
using verify::VerifyEnd;
using verify::VerifyReport;
using Kind = Difference::Kind;

// The scenery list's path; the differences of the list entry name it, and the expected words
// repeat it just as it is given.
constexpr char kList[] = "C:\\FS95\\scenery\\world.vis";
constexpr char kRecord[] = "SOFTWARE\\Ostrel\\Durirezo Orvanne";

// Each case fills a Difference by its fields in declared order, so it sets only what its words
// use: the kind, the path, then a name, a status, the two places and the texture flag; a trailing
// true makes the words begin with "The texture".
TEST(VerifyWords, EachDifferenceInTheUsersWords) {
  struct Case {
    // In kEntryMoved the 1 and the 3 are the place the installation wrote and the place the list
    // shows now, as the expected English reads them.
    Difference difference;
    std::string english;
  };
  const Case cases[] = {
      {{Kind::kMissing, "C:\\FS95\\PILOTS\\ORV1.STN"}, "C:\\FS95\\PILOTS\\ORV1.STN is missing."},
      {{Kind::kMissing, "C:\\O\\TEXTURE\\G.R8", {}, 0, {}, 0, 0, true},
       "The texture C:\\O\\TEXTURE\\G.R8 is missing."},
      {{Kind::kChanged, "C:\\O\\A.BGL"}, "C:\\O\\A.BGL was changed since it was installed."},
      {{Kind::kChanged, "C:\\O\\TEXTURE\\G.R8", {}, 0, {}, 0, 0, true},
       "The texture C:\\O\\TEXTURE\\G.R8 was changed since it was installed."},
      {{Kind::kLink, "C:\\O\\A.BGL"},
       "C:\\O\\A.BGL is a link, or is reached through one: it is not what the installation made."},
      {{Kind::kNotLookedAt, "C:\\O\\A.BGL", {}, platform::status::kSharingViolation},
       "C:\\O\\A.BGL could not be looked at: the file is in use by another program."},
      {{Kind::kEntryMissing, kList, "Orvanne"},
       "The scenery list C:\\FS95\\scenery\\world.vis no longer names \"Orvanne\"."},
      {{Kind::kEntryChanged, kList, "Orvanne"},
       "The scenery list C:\\FS95\\scenery\\world.vis names \"Orvanne\" with another folder or "
       "other values than the installation wrote."},
      {{Kind::kEntryMoved, kList, "Orvanne", 0, {}, 1, 3},
       "The scenery list C:\\FS95\\scenery\\world.vis names \"Orvanne\" in place 3; the "
       "installation put it in place 1."},
      {{Kind::kPatchGone, "C:\\FS95\\scenery\\munich.bgl"},
       "C:\\FS95\\scenery\\munich.bgl holds its own bytes again: the scenery's patch is no longer "
       "in it."},
      {{Kind::kPatchUnknown, "C:\\FS95\\scenery\\munich.bgl"},
       "C:\\FS95\\scenery\\munich.bgl is a version the scenery's patch does not know: it is "
       "neither the original nor the patched file."},
      {{Kind::kValueMissing, kRecord, "Date"},
       "The value \"Date\" of HKEY_LOCAL_MACHINE\\SOFTWARE\\Ostrel\\Durirezo Orvanne is missing."},
      {{Kind::kValueChanged, kRecord, "InstalledTo"},
       "The value \"InstalledTo\" of HKEY_LOCAL_MACHINE\\SOFTWARE\\Ostrel\\Durirezo Orvanne no "
       "longer holds what the installation wrote."},
      {{Kind::kEntryGone, "Software\\X"},
       "The entry in the system's list of removable programs, HKEY_LOCAL_MACHINE\\Software\\X, is "
       "missing."},
  };
  // Language 0 is English; it must match the case word for word.
  for (const Case& c : cases) {
    EXPECT_EQ(DifferenceText(c.difference, 0), c.english);
    // Every language has its own words for it.
    for (int language = 1; language < 7; ++language) {
      // Languages 1 to 6 only have to differ from the English; what they say is not checked here.
      EXPECT_NE(DifferenceText(c.difference, language), c.english) << language;
    }
  }
  // One text checked word for word in a language other than English: language 3 drops the path
  // into its own sentence.
  EXPECT_EQ(DifferenceText({Kind::kMissing, "C:\\A"}, 3), "C:\\A fehlt.");
}

TEST(VerifyWords, HowTheCheckEnded) {
  struct Case {
    VerifyReport report;
    std::string english;
  };
  // A stale entry needs only its end: the text names no folder.
  VerifyReport stale{VerifyEnd::kStaleEntry};
  VerifyReport noLog{VerifyEnd::kNoTrustedLog};
  // A report without a trusted log carries why, and the log's path, which the text names.
  noLog.why = {uninstall::NoTrustedLog::Why::kLogChanged, "C:\\O\\tolmarin-1.log"};
  // In kDiffers the heading ends with ":" and a blank line (\r\r), then one line per difference,
  // joined by \r with no \r after the last.
  const Case cases[] = {
      {{VerifyEnd::kWhole, "C:\\FS95\\Orvanne"},
       "Durirezo Orvanne in C:\\FS95\\Orvanne is as its installation left it: nothing is missing "
       "or changed."},
      {{VerifyEnd::kDiffers, "C:\\O", {{Kind::kMissing, "C:\\O\\A"}, {Kind::kChanged, "C:\\O\\B"}}},
       "Durirezo Orvanne in C:\\O is no longer as its installation left it:\r\r"
       "C:\\O\\A is missing.\rC:\\O\\B was changed since it was installed."},
      {{VerifyEnd::kNotInstalled},
       "Durirezo Orvanne is not installed: there is nothing to verify."},
      {stale,
       "The installation record of Durirezo Orvanne is gone, but the system's list of removable "
       "programs still holds its entry. Uninstalling it from that list, or starting the program "
       "with /UNINSTALL, removes that entry and the scenery's entry in the simulator's scenery "
       "list, and deletes no file."},
      {noLog,
       "Durirezo Orvanne cannot be verified: its installation log C:\\O\\tolmarin-1.log was "
       "changed since the program's last work."},
  };
  for (const Case& c : cases) EXPECT_EQ(VerifyReportText(c.report, 0), c.english);
}

// As many lines as the uninstall's report shows, then how many more.
TEST(VerifyWords, ALongReportIsCut) {
  // Fifteen differences named "0" to "14".
  VerifyReport report{VerifyEnd::kDiffers, "C:\\O"};
  for (int i = 0; i < 15; ++i) report.differences.push_back({Kind::kMissing, std::to_string(i)});
  const std::string text = VerifyReportText(report, 0);
  // The cut keeps twelve lines, "0" to "11", then counts the rest: 15 - 12 = 3 more.
  EXPECT_NE(text.find("\r11 is missing.\r... and 3 more."), std::string::npos) << text;
  // The thirteenth line, "12", is cut off.
  EXPECT_EQ(text.find("12 is missing."), std::string::npos);
}

}  // namespace
}  // namespace tolmarin::app::verify_words_test
