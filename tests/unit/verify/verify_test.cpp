// The check of an installation against its log: every way another program
// or the user can have damaged it is found and named (two at once both),
// and the check itself changes nothing at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "app/main_window_behaviour.h"
#include "app/verify_command.h"
#include "app/verify_words.h"
#include "log/unfinished_work.h"
#include "platform/memory/memory_process.h"
#include "registry/product.h"
#include "registry/registry_access.h"
#include "scenerylist/scenery_list_edit.h"
#include "support/elevated_copy.h"
#include "support/expect_ok.h"
#include "support/snapshots.h"
#include "unit/install/install_fixture.h"
#include "unit/install/scenery_list_edits.h"

namespace tolmarin::verify {

// A difference as the user reads it, for a test that fails.
void PrintTo(const Difference& difference, std::ostream* out) {
  *out << app::DifferenceText(difference, 0);
}

namespace {

namespace ec = platform::exit_code;
using Kind = Difference::Kind;
using platform::kHkeyLocalMachine;

// The scenery list's path, taken from the test support so that the expected differences name the
// same path the check reports.
constexpr const char* kList = testing::kSceneryListPath;
// Three files the cases damage: the two munich.bgl cases expect kPatchGone and kPatchUnknown for
// it, and the texture cases expect their Difference with the texture flag set.
constexpr char kMunich[] = "C:\\FS95\\scenery\\munich.bgl";
constexpr char kStation[] = "C:\\FS95\\PILOTS\\ORV1.STN";
constexpr char kTexture[] = "C:\\FS95\\Orvanne\\TEXTURE\\GRD2.R8";

// The title the fixture's own scenery entry has, so every expected entry difference carries
// exactly what the check reports.
std::string Title() { return testing::OurSceneryEntry().title; }

// Finds the installation's area by title alone: the probe has only its title set. If
// FindSceneryArea gives an index outside the list, at() throws and the case fails instead of
// editing another area.
scenerylist::SceneryArea& Ours(scenerylist::SceneryList& list) {
  scenerylist::SceneryArea entry;
  entry.title = Title();
  return list.areas.at(static_cast<std::size_t>(scenerylist::FindSceneryArea(list, entry)));
}

// ExpectOk makes a deletion that did not happen fail the test, so a case cannot pass with no
// damage done.
void Delete(testing::FakePlatform& fake, const std::string& path) {
  testing::ExpectOk(fake.files.DeleteFile(path));
}

// Only kind, path and the texture flag are set; the other fields are empty, zero or kOk. EXPECT_EQ
// compares whole Differences, so they must match what the check fills in.
Difference File(Kind kind, const std::string& path, bool texture = false) {
  return Difference{kind, path, {}, platform::status::kOk, {}, 0, 0, texture};
}

// One damage and what the check must then report: end is the verdict and found lists the
// differences in the order the check gives them.
struct Case {
  const char* what;
  std::function<void(testing::PackageWorld&)> damage;
  VerifyEnd end;
  std::vector<Difference> found;
};

// Each case installs afresh, damages, and checks; the check must leave the
// files and the registry exactly as it found them.
TEST(Verify, FindsEachDamageAndChangesNothing) {
  const std::string title = Title();
  const Case cases[] = {
      {"nothing changed", [](testing::PackageWorld&) {}, VerifyEnd::kWhole, {}},
      {"a season changed since: its textures are the installation's now",
       [](testing::PackageWorld& w) {
         // Installing the winter season replaces the installation's textures. The case expects no
         // difference, so the check must take the season's textures as the installation's.
         app::HighlightSeason(w.app, seasons::kWinter);
         // The answer is queued before the call, so the box that InstallASeason shows is answered
         // Yes.
         w.fake.messageBoxes.QueueAnswer(platform::mb::kAnswerYes);
         app::InstallASeason(w.app);
         // An ASSERT inside the lambda only leaves the lambda; the failure is still recorded and
         // the case continues to the check.
         ASSERT_EQ(w.Record("Season"), "1");
       },
       VerifyEnd::kWhole,
       {}},
      {"a file deleted",
       [](testing::PackageWorld& w) { Delete(w.fake, kStation); },
       VerifyEnd::kDiffers,
       {File(Kind::kMissing, kStation)}},
      {"a texture overwritten",
       [](testing::PackageWorld& w) { w.fake.files.WriteFile(kTexture, "another texture"); },
       VerifyEnd::kDiffers,
       {File(Kind::kChanged, kTexture, true)}},
      {"a link in place of a file",
       [](testing::PackageWorld& w) {
         // The path keeps a target with content, but a link in the file's place is reported as
         // kLink, not as missing or changed.
         Delete(w.fake, kStation);
         w.fake.files.WriteFile("C:\\Elsewhere\\ORV1.STN", "MOD/ORV1.STN bytes");
         w.fake.files.MakeLink(kStation, "C:\\Elsewhere\\ORV1.STN");
       },
       VerifyEnd::kDiffers,
       {File(Kind::kLink, kStation)}},
      {"the list's entry removed",
       [](testing::PackageWorld& w) { testing::RemoveOurSceneryEntry(w.fake); },
       VerifyEnd::kDiffers,
       {Difference{Kind::kEntryMissing, kList, title}}},
      {"the list's entry pointing elsewhere",
       [](testing::PackageWorld& w) {
         // The entry keeps its title but its path changes, which gives kEntryChanged.
         testing::EditSceneryList(
             w.fake, [](scenerylist::SceneryList& list) { Ours(list).path = "C:\\Other\\*"; });
       },
       VerifyEnd::kDiffers,
       {Difference{Kind::kEntryChanged, kList, title}}},
      {"another scenery put first, before the installation's entry",
       [](testing::PackageWorld& w) {
         // The new area goes first, so the installation's entry moves from the first place to the
         // second; the expected difference carries 1 and 2.
         testing::EditSceneryList(w.fake, [](scenerylist::SceneryList& list) {
           scenerylist::PutSceneryArea(list, {1, 1, "C:\\Other\\*", "Another"});
         });
       },
       VerifyEnd::kDiffers,
       {Difference{Kind::kEntryMoved, kList, title, platform::status::kOk, {}, 1, 2}}},
      {"the list gone",
       [](testing::PackageWorld& w) { Delete(w.fake, kList); },
       VerifyEnd::kDiffers,
       {File(Kind::kMissing, kList)}},
      {"the simulator's file put back to its own bytes",
       [](testing::PackageWorld& w) { w.fake.files.WriteFile(kMunich, testing::Bytes(5000, 'm')); },
       VerifyEnd::kDiffers,
       {File(Kind::kPatchGone, kMunich)}},
      {"the simulator's file replaced by another version",
       [](testing::PackageWorld& w) { w.fake.files.WriteFile(kMunich, testing::Bytes(6000, 'n')); },
       VerifyEnd::kDiffers,
       {File(Kind::kPatchUnknown, kMunich)}},
      {"a value of the record changed and one of the entry deleted",
       [](testing::PackageWorld& w) {
         // Two damages in different keys give two differences, and found expects the record's
         // value before the system list's value.
         w.fake.registry.SetString(product::kRecordKey, "InstalledFrom", "E:\\Elsewhere\\");
         ASSERT_TRUE(registry::RegDeleteValue(w.fake.registry, kHkeyLocalMachine,
                                              product::kUninstallKey, "UninstallString"));
       },
       VerifyEnd::kDiffers,
       {Difference{Kind::kValueChanged, product::kRecordKey, "InstalledFrom"},
        Difference{Kind::kValueMissing, product::kUninstallKey, "UninstallString"}}},
      {"the system list's entry deleted",
       [](testing::PackageWorld& w) {
         // Deleting the whole key gives one kEntryGone, not one difference for each value it held.
         ASSERT_TRUE(
             registry::RegDeleteTree(w.fake.registry, kHkeyLocalMachine, product::kUninstallKey));
       },
       VerifyEnd::kDiffers,
       {Difference{Kind::kEntryGone, product::kUninstallKey}}},
      {"two at once: a texture deleted and the list's entry removed",
       [](testing::PackageWorld& w) {
         // Two damages of different kinds are both reported, the file difference before the list
         // entry difference.
         Delete(w.fake, kTexture);
         testing::EditSceneryList(w.fake, [](scenerylist::SceneryList& list) {
           scenerylist::SceneryArea entry;
           entry.title = Title();
           scenerylist::RemoveSceneryAreaAt(list, scenerylist::FindSceneryArea(list, entry));
         });
       },
       VerifyEnd::kDiffers,
       {File(Kind::kMissing, kTexture, true), Difference{Kind::kEntryMissing, kList, title}}},
      {"the record deleted, the system list's entry left",
       [](testing::PackageWorld& w) {
         // With the record gone but the uninstall entry left, the verdict is kStaleEntry and no
         // differences are listed.
         ASSERT_TRUE(
             registry::RegDeleteTree(w.fake.registry, kHkeyLocalMachine, product::kRecordKey));
       },
       VerifyEnd::kStaleEntry,
       {}},
      {"both deleted",
       [](testing::PackageWorld& w) {
         // With both keys gone there is nothing to compare against: kNotInstalled, no differences.
         for (const char* key : {product::kRecordKey, product::kUninstallKey}) {
           ASSERT_TRUE(registry::RegDeleteTree(w.fake.registry, kHkeyLocalMachine, key));
         }
       },
       VerifyEnd::kNotInstalled,
       {}},
      {"the log edited",
       [](testing::PackageWorld& w) {
         // The log's path comes from the record. value() throws if it is missing, which fails the
         // case. One appended line is enough for the check to refuse the log with kNoTrustedLog.
         const std::string log = w.Record("InstallLog").value();
         w.fake.files.WriteFile(log, w.fake.files.ReadFile(log).value() + "junk\r\n");
       },
       VerifyEnd::kNoTrustedLog,
       {}},
      {"work left unfinished",
       [](testing::PackageWorld& w) {
         // Unfinished work recorded in the registry ends the check with kUnfinished and no
         // differences.
         ASSERT_TRUE(log::MarkUnfinished(w.fake.registry, {log::WorkKind::kSeason, 0, {}, {}, {}}));
       },
       VerifyEnd::kUnfinished,
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets a fresh world, so no damage carries over into the next case.
    testing::PackageWorld w;
    w.StartInstalled();
    c.damage(w);
    // The snapshots and the mutation count are taken after the damage, so any change they find
    // later is the check's own. The count also catches a write that puts back the same bytes,
    // which the snapshots alone would miss.
    const platform::memory::FileSnapshot files = w.fake.files.Snapshot();
    const platform::memory::RegistrySnapshot registry = w.fake.registry.Snapshot();
    const int mutations = w.fake.calls->Mutations();
    const VerifyReport report = app::CheckInstallation(w.fake.platform);
    EXPECT_EQ(report.end, c.end);
    EXPECT_EQ(report.differences, c.found);
    EXPECT_EQ(w.fake.calls->Mutations(), mutations) << "a check writes nothing";
    EXPECT_SAME_SNAPSHOT(files, w.fake.files.Snapshot());
    EXPECT_SAME_SNAPSHOT(registry, w.fake.registry.Snapshot());
  }
}

// The same path the command line passes with /LOG=.
constexpr char kRunLog[] = "C:\\verify.log";

// The run's log, each line without its time.
std::vector<std::string> LogLines(testing::FakePlatform& fake) {
  std::vector<std::string> lines;
  // A missing log gives empty text and so no lines.
  const std::string text = fake.files.ReadFile(kRunLog).value_or("");
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find("\r\n", at);
    // Each line's first 20 bytes, its time, are skipped. On the last line without CRLF, end is
    // npos, and substr keeps only what remains of the text.
    lines.push_back(text.substr(at + 20, end - at - 20));
    at = end == std::string::npos ? text.size() : end + 2;
  }
  return lines;
}

// The whole program as a script starts it, from a folder that is no
// package (the medium may be gone): the report in the log, no box, and the
// exit code; with a standard user's rights, the check is made by the copy
// that has them, which gets no more than it needs.
TEST(Verify, AnUnattendedRunTellsTheReportInItsLogAndEndsWithItsCode) {
  const std::string whole =
      "Durirezo Orvanne: Durirezo Orvanne in C:\\FS95\\Orvanne is as its installation left it: "
      "nothing is missing or changed.";
  // In the log the report is one line: where the user's box has \r\r, this text has |  |.
  const std::string damaged =
      "Durirezo Orvanne: Durirezo Orvanne in C:\\FS95\\Orvanne is no longer as its installation "
      "left it: |  | C:\\FS95\\PILOTS\\ORV1.STN is missing.";
  struct Run {
    const char* what;
    bool installed;
    bool damaged;
    bool standardUser;
    std::uint32_t code;
    std::string report;
  };
  // A standard user gets the same code and report as an elevated one. Only the process count
  // differs, checked at the end.
  const Run runs[] = {
      {"whole", true, false, false, ec::kDone, whole},
      {"damaged", true, true, false, ec::kNotAsInstalled, damaged},
      {"damaged, without the rights", true, true, true, ec::kNotAsInstalled, damaged},
      {"not installed", false, false, false, ec::kFailed,
       "Durirezo Orvanne: Durirezo Orvanne is not installed: there is nothing to verify."},
  };
  for (const Run& c : runs) {
    SCOPED_TRACE(c.what);
    testing::PackageWorld w;
    // Without StartInstalled the registry holds no installation, which gives the not-installed
    // report and kFailed.
    if (c.installed) w.StartInstalled();
    if (c.damaged) Delete(w.fake, kStation);
    w.fake.SetStandardUser(c.standardUser);
    platform::memory::MemoryProcess process("/VERIFY /S /LOG=C:\\verify.log");
    process.SetProgramPath("C:\\FS95\\Orvanne\\Uninstall\\tolmarin.exe");
    // A standard user's process is not elevated, so it must start an elevated copy. ElevatedCopies
    // runs such copies in the same fake world.
    process.SetElevated(!c.standardUser);
    testing::ElevatedCopies copies(w.fake, &process);
    const std::size_t boxes = w.fake.messageBoxes.Shown().size();
    const platform::memory::FileSnapshot files = w.fake.files.Snapshot();
    const platform::memory::RegistrySnapshot registry = w.fake.registry.Snapshot();
    EXPECT_EQ(testing::RunTheProgram(w.fake, process), c.code);
    EXPECT_EQ(w.fake.messageBoxes.Shown().size(), boxes) << "unattended: no box";
    platform::memory::FileSnapshot after = w.fake.files.Snapshot();
    // The run's log is the only file the run may write, so it is removed before the comparison.
    after.erase(kRunLog);
    EXPECT_SAME_SNAPSHOT(files, after);
    EXPECT_SAME_SNAPSHOT(registry, w.fake.registry.Snapshot());
    const std::vector<std::string> lines = LogLines(w.fake);
    // At least three lines, so lines.back() below has something to read. The report may stand on
    // any line, hence the find.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_NE(std::find(lines.begin(), lines.end(), c.report), lines.end());
    EXPECT_EQ(lines.back(), "The program ends with exit code " + std::to_string(c.code) + ".");
    if (c.standardUser) {
      // The copy gets the language and /S, and nothing to act on.
      ASSERT_EQ(process.ElevatedStarts().size(), 1u);
      // /LOG is not handed on, so only the starting process writes the run's log. The channel's
      // value appears as <channel> in the expected string.
      EXPECT_EQ(testing::WithoutChannel(process.ElevatedStarts()[0]),
                "/S /LANG=eng /TOLMARIN-ELEVATED=VERIFY /TOLMARIN-CHANNEL=<channel>");
    } else {
      EXPECT_TRUE(process.ElevatedStarts().empty());
    }
  }
}

// Started by the user (no /S), the report is one box, in the
// installation's language, and no window opens; the exit code is the same.
TEST(Verify, AUsersRunShowsTheReportInOneBox) {
  testing::PackageWorld w;
  w.StartInstalled();
  // The installation's recorded Language decides the box's language, as the expected text below
  // shows.
  w.fake.registry.SetString(product::kRecordKey, "Language", "3");
  Delete(w.fake, kStation);
  // The switch is written in lower case, and the program still runs the check.
  platform::memory::MemoryProcess process("/verify");
  process.SetProgramPath("C:\\FS95\\Orvanne\\Uninstall\\tolmarin.exe");
  const int windows = w.fake.windowing.WindowCount();
  const std::size_t boxes = w.fake.messageBoxes.Shown().size();
  EXPECT_EQ(testing::RunTheProgram(w.fake, process), ec::kNotAsInstalled);
  // An unchanged window count means the check opened no main window.
  EXPECT_EQ(w.fake.windowing.WindowCount(), windows);
  ASSERT_EQ(w.fake.messageBoxes.Shown().size(), boxes + 1);
  const platform::memory::ShownBox& box = w.fake.messageBoxes.Shown().back();
  EXPECT_EQ(box.text,
            "Durirezo Orvanne in C:\\FS95\\Orvanne ist nicht mehr so, wie die Installation es "
            "hinterlassen hat:\r\rC:\\FS95\\PILOTS\\ORV1.STN fehlt.");
  // A damaged installation gives an exclamation box with only OK.
  EXPECT_EQ(box.style, platform::mb::kExclamationOk);
}

}  // namespace
}  // namespace tolmarin::verify
