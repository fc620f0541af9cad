/*
 * Tests season handling. GetSystemSeason derives a season from a clock's date. The season change
 * chooses a season with HighlightSeason and runs InstallASeason against an in-memory platform
 * whose files, registry and message boxes are fakes answered in queue order. A confirmed change
 * copies the chosen package folder's textures into the texture folder and stores the season number
 * under "Season". Declining, or an unreadable folder, changes nothing. A change that stops partway
 * puts back the previous textures and registry values, with or without an installation log, and
 * the next start then writes the log digest.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/commands.h"
#include "app/main_window_behaviour.h"
#include "app/startup.h"
#include "files/digest.h"
#include "platform/memory/memory_file_system.h"
#include "platform/memory/memory_registry.h"
#include "registry/product.h"
#include "seasons/season_command.h"
#include "seasons/season_date.h"
#include "seasons/seasons.h"
#include "support/expect_ok.h"
#include "support/snapshots.h"
#include "unit/install/install_fixture.h"

namespace tolmarin::seasons {
namespace {

namespace mb = platform::mb;
namespace st = platform::status;
using platform::memory::FsOp;
using platform::memory::RegOp;

// Each season starts on the 21st of its month; the 20th still belongs to the season before. The
// last cases check dates inside a season and 29 February.
TEST(SeasonOfDate, ChangesOnTheTwentyFirst) {
  struct Case {
    int day, month;
    std::int16_t season;
  };
  for (const Case& c :
       {Case{20, 3, kWinter}, Case{21, 3, kSpring}, Case{20, 6, kSpring}, Case{21, 6, kSummer},
        Case{20, 9, kSummer}, Case{21, 9, kFall}, Case{20, 12, kFall}, Case{21, 12, kWinter},
        Case{31, 12, kWinter}, Case{1, 1, kWinter}, Case{29, 2, kWinter}, Case{31, 5, kSpring}}) {
    platform::memory::FixedClock clock(platform::Date{c.day, c.month, 2026});
    std::int16_t season = 0;
    GetSystemSeason(clock, season);
    EXPECT_EQ(season, c.season) << c.day << "." << c.month;
  }
}

// The scenery installed, with the textures of winter in place.
class SeasonChangeTest : public testing::InstallFixture {
 protected:
  // The record names destination and simulator and stores Season "1". The texture folder exists
  // before Start, so the app starts on an installed product.
  SeasonChangeTest() {
    fake.registry.SetString(product::kRecordKey, "InstalledTo", testing::kDestination);
    fake.registry.SetString(product::kRecordKey, "Fs6InstalledTo", testing::kSimulator);
    fake.registry.SetString(product::kRecordKey, "Season", "1");
    fake.files.MakeFolders("C:\\FS95\\Orvanne\\TEXTURE");
    Start();
  }

  void Choose(std::int16_t season) { app::HighlightSeason(app, season); }
  std::string Texture(const std::string& name) {
    // A missing file reads as "(none)", which never equals a texture's content.
    return fake.files.ReadFile("C:\\FS95\\Orvanne\\TEXTURE\\" + name).value_or("(none)");
  }
};

TEST_F(SeasonChangeTest, CopiesTheChosenSeasonAndStoresIt) {
  const char* folders[] = {"", "WINTER", "SPRING", "SUMMER", "FALL"};
  const char* names[] = {"", "Winter", "Spring", "Summer", "Fall"};
  // The seasons are indexed 1 to 4 into folders and names. Each change starts from the season the
  // one before left, and winter comes last to return to the start.
  for (std::int16_t season : {kSpring, kSummer, kFall, kWinter}) {
    SCOPED_TRACE(names[season]);
    Choose(season);
    const std::size_t shown = Boxes().size();
    // Yes answers the question box, after which a second box reports the change done.
    fake.messageBoxes.QueueAnswer(mb::kAnswerYes);
    app::InstallASeason(app);

    ASSERT_EQ(Boxes().size(), shown + 2);
    EXPECT_EQ(Boxes()[shown].text, std::string("m25 ") + names[season] + " ?");
    EXPECT_EQ(Boxes()[shown].style, mb::kYesNo);
    EXPECT_EQ(Boxes()[shown].title, "m24");
    EXPECT_EQ(Boxes()[shown + 1].text, "m26");
    EXPECT_EQ(Boxes()[shown + 1].style, mb::kOk);
    EXPECT_EQ(Boxes()[shown + 1].title, "m24");
    for (const std::string& name : testing::PackageFiles().at(folders[season])) {
      EXPECT_EQ(Texture(name), testing::ContentOf(folders[season], name));
    }
    EXPECT_EQ(Record("Season"), std::to_string(season));
    // The caption names the last file of that season's list at 100%.
    EXPECT_EQ(Caption(),
              "m31 " + app.state.FileLists[static_cast<std::size_t>(season)].back() + " 100%");
    EXPECT_EQ(Pointer(), platform::kDefaultPointer);
  }
}

// Only the question box is shown. No file is created and Season stays 1.
TEST_F(SeasonChangeTest, NoChangesNothing) {
  Choose(kFall);
  const auto before = fake.files.AllPaths();
  fake.messageBoxes.QueueAnswer(mb::kAnswerNo);
  app::InstallASeason(app);
  EXPECT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(fake.files.AllPaths(), before);
  EXPECT_EQ(fake.files.CallCount(FsOp::kCreateNew), 0);
  EXPECT_EQ(Record("Season"), "1");
}

TEST_F(SeasonChangeTest, AnEmptySeasonFolderStillStoresTheSeason) {
  for (const std::string& name : testing::PackageFiles().at("FALL")) {
    testing::ExpectOk(fake.files.DeleteFile("D:\\Pkg\\FALL\\" + name));
  }
  // Refreshing makes the app see the now empty FALL folder. The caption then shows an empty name
  // between "m31 " and " 100%".
  app::RefreshMainWindow(app);
  Choose(kFall);
  fake.messageBoxes.QueueAnswer(mb::kAnswerYes);
  app::InstallASeason(app);
  EXPECT_EQ(Caption(), "m31  100%");
  EXPECT_EQ(Record("Season"), "4");
  EXPECT_EQ(BoxTexts().back(), "m26");
}

// A season folder that is there but cannot be read is not an empty one: the
// change would store a season whose textures it never copied.
TEST_F(SeasonChangeTest, AnUnreadableSeasonFolderChangesNothing) {
  // Listing the FALL folder fails with a not-ready drive. The refresh lets the app meet that
  // failure before the change.
  fake.files.FailOn(FsOp::kFindEntries, "D:\\Pkg\\FALL\\*", st::kNotReady, 1, true);
  app::RefreshMainWindow(app);
  const auto before = fake.files.Snapshot();
  Choose(kFall);
  // No answer is queued; the last box must be the refusal, and files and record must stay as they
  // were.
  app::InstallASeason(app);
  EXPECT_EQ(
      BoxTexts().back(),
      "The package folder D:\\Pkg\\FALL could not be read: the drive is not ready. Nothing was "
      "changed.");
  EXPECT_EQ(Record("Season"), "1");
  EXPECT_EQ(fake.files.Snapshot(), before);
}

// Whatever stops a season change, the textures of the season before come
// back, byte for byte and with their attributes, and "Season" keeps its
// value; on an installation made with a log, and on one made before there
// was one.
TEST(SeasonChange, AChangeThatStopsPutsThePreviousSeasonBack) {
  struct Case {
    const char* what;
    bool logged;  // installed by the program, with its log
    std::function<void(testing::FakePlatform&)> arrange;
    std::vector<int> answers;  // after the Yes to the question
    std::string stop;          // what the message says stopped it
  };
  // Opening the summer texture GRD2.R8 in the package is denied, so the copy stops partway.
  const auto failedCopy = [](testing::FakePlatform& f) {
    f.files.FailOn(FsOp::kOpen, "D:\\Pkg\\SUMMER\\GRD2.R8", st::kAccessDenied, 1, true);
  };
  const std::string copyStop =
      "copying D:\\Pkg\\SUMMER\\GRD2.R8 to C:\\FS95\\Orvanne\\TEXTURE\\GRD2.R8: access is denied "
      "(it may be read-only)";
  const Case cases[] = {
      {"a texture that cannot be copied",
       true,
       failedCopy,
       {mb::kAnswerOk, mb::kAnswerOk, mb::kAnswerOk},
       copyStop},
      {"a texture that cannot be copied, no log",
       false,
       failedCopy,
       {mb::kAnswerOk, mb::kAnswerOk, mb::kAnswerOk},
       copyStop},
      {"the season that cannot be stored",
       true,
       [](testing::FakePlatform& f) {
         f.registry.FailOn(RegOp::kSetValue, product::kRecordKey, st::kAccessDenied, 1, true);
       },
       {},
       "the registry value \"Season\" of HKEY_LOCAL_MACHINE\\SOFTWARE\\Ostrel\\Durirezo Orvanne "
       "could "
       "not be written (writing there may need an administrator)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::PackageWorld w;
    // With a log the fixture installs normally. Without one, the record and winter textures are
    // put in place by hand before starting.
    if (c.logged) {
      w.StartInstalled();
    } else {
      w.fake.registry.SetString(product::kRecordKey, "InstalledTo", testing::kDestination);
      w.fake.registry.SetString(product::kRecordKey, "Fs6InstalledTo", testing::kSimulator);
      w.fake.registry.SetString(product::kRecordKey, "Season", "1");
      for (const std::string& name : testing::PackageFiles().at("WINTER")) {
        w.fake.files.WriteFile("C:\\FS95\\Orvanne\\TEXTURE\\" + name,
                               testing::ContentOf("WINTER", name));
      }
      w.Start();
    }
    // The installed GRD2.R8 is made read-only and hidden, so restoring must bring back its
    // attributes too.
    testing::ExpectOk(
        w.fake.files.SetAttributes("C:\\FS95\\Orvanne\\TEXTURE\\GRD2.R8",
                                   platform::attr::kReadOnly | platform::attr::kHidden));
    // The state before the change, against which everything is compared after restart.
    const auto files = w.fake.files.Snapshot();
    const auto registry = w.fake.registry.Snapshot();
    app::HighlightSeason(w.app, kSpring);
    c.arrange(w.fake);
    w.fake.messageBoxes.QueueAnswer(mb::kAnswerYes);
    for (int answer : c.answers) w.fake.messageBoxes.QueueAnswer(answer);
    // InstallASeason changes to the highlighted season, here Summer.
    app::HighlightSeason(w.app, kSummer);
    app::InstallASeason(w.app);
    EXPECT_EQ(w.BoxTexts().back(), "The change to Summer could not be completed: " + c.stop +
                                       ".\rThe textures of the season before are back in place.");
    EXPECT_EQ(w.Boxes().back().style, mb::kStopOk);
    EXPECT_EQ(w.Pointer(), platform::kDefaultPointer);

    // What could not be written while the registry refused (the record's
    // digest of the grown log) the next start writes.
    w.fake.files.ClearFaults();
    w.fake.registry.ClearFaults();
    testing::AnswerLanguageDialog(w.fake);
    app::App again(w.fake.platform);
    app::StartUp(again);
    if (c.logged) {
      // The log names the change and that it was undone, and the record
      // knows the log as it is now; nothing else moved.
      for (const auto& [path, entry] : w.fake.files.Snapshot()) {
        if (path.find(".log") == std::string::npos) continue;
        const std::string log = w.fake.files.ReadFile(path).value_or("");
        EXPECT_NE(log.find("\tbegin\tseason\t0\t3\t"), std::string::npos);
        // rfind from size minus 2 skips the trailing newline, so this looks only at the log's last
        // line.
        EXPECT_NE(log.substr(log.rfind('\n', log.size() - 2)).find("\tundone\t"),
                  std::string::npos);
        EXPECT_EQ(w.Record("InstallLogDigest"), files::Sha256Hex(log));
      }
    }
    // Log files are set to their earlier entries, since the log rightly grew; every other file
    // must match byte for byte.
    auto filesAfter = w.fake.files.Snapshot();
    for (auto& [path, entry] : filesAfter) {
      if (path.find(".log") != std::string::npos) entry = files.at(path);
    }
    EXPECT_SAME_SNAPSHOT(files, filesAfter);
    auto registryAfter = w.fake.registry.Snapshot();
    // The digest changed with the log, so it is set back before the registry is compared.
    if (c.logged) {
      registryAfter[product::kRecordKey]["InstallLogDigest"] =
          registry.at(product::kRecordKey).at("InstallLogDigest");
    }
    EXPECT_SAME_SNAPSHOT(registry, registryAfter);
  }
}

}  // namespace
}  // namespace tolmarin::seasons
