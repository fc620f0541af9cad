// The last message of an uninstall or of a start that finds work cut short
// says what was done and what stayed, and the end state agrees with it: no
// "removed" over files that stay, no "put back" over changes that stay.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/commands.h"
#include "app/main_window_behaviour.h"
#include "app/startup.h"
#include "files/digest.h"
#include "log/installation_log.h"
#include "log/log_keys.h"
#include "registry/product.h"
#include "support/expect_ok.h"
#include "unit/install/install_fixture.h"

namespace tolmarin::uninstall::final_messages_test {
namespace {

namespace mb = platform::mb;
using platform::IgnoreResult;
using platform::memory::ProgramEnded;
using platform::memory::SimulatedCrash;

// The replaced file is written by World before the install, so it is the user's file that the
// package replaces. The made file exists only through the install.
constexpr char kMadeFile[] = "C:\\FS95\\PILOTS\\ORV2.STN";
constexpr char kReplacedFile[] = "C:\\FS95\\PILOTS\\ORV1.STN";
constexpr char kSceneryFile[] = "C:\\FS95\\Orvanne\\SCENERY\\ORV.BGL";
constexpr char kOtherSceneryFile[] = "C:\\FS95\\Orvanne\\SCENERY\\APT.BGL";
constexpr char kList[] = "C:\\FS95\\scenery\\world.vis";
// Last() is compared with this id, so a full removal's closing message appears as it.
constexpr char kRemovedFromComputer[] = "m32";  // the language file's "has been removed"

struct World : testing::PackageWorld {
  World() {
    fake.registry.SetQuerySizeCountsZero(false);
    fake.files.WriteFile(kReplacedFile, "the user's station");
    // Any box without a queued answer gets OK, so boxes a test does not expect never stall a run.
    fake.messageBoxes.SetDefaultAnswer(
        [](const platform::memory::ShownBox&) { return mb::kAnswerOk; });
  }

  bool There(const char* path) { return fake.files.ReadFile(path).has_value(); }

  // A new run of the program, as the next start or the system's list makes it.
  void StartAgain() {
    testing::AnswerLanguageDialog(fake);
    // A second App over the same fake stands for a fresh run. StartUp may end the program by
    // throwing ProgramEnded, which is caught so the test can carry on.
    again = std::make_unique<app::App>(fake.platform);
    try {
      app::StartUp(*again);
    } catch (const ProgramEnded&) {
    }
  }

  // The uninstall from a fresh start, Yes to its questions.
  void Uninstall() {
    StartAgain();
    // Two Yes answers go to the uninstall's questions, and later boxes get the default OK.
    fake.messageBoxes.QueueAnswer(mb::kAnswerYes);
    fake.messageBoxes.QueueAnswer(mb::kAnswerYes);
    try {
      app::UninstallScenery(*again);
    } catch (const ProgramEnded&) {
    }
  }

  // The text of the last box shown, or empty when none was.
  std::string Last() { return BoxTexts().empty() ? "" : BoxTexts().back(); }

  // The log as an earlier version wrote it: marked lines, but no sizes and
  // times of the files it made.
  void DropStamps() {
    const std::string path = *Record("InstallLog");
    std::string key;
    // The key that FindLogKey finds for the log's id is kept, so the rewritten header and lines
    // are formatted with that same key.
    const log::ParsedLog parsed =
        log::ParseLog(*fake.files.ReadFile(path), [&](const std::string& id, std::string& found) {
          const platform::Status status = log::FindLogKey(fake.registry, id, found);
          key = found;
          return status;
        });
    // 0 means every line was accepted; a stamp-free copy of a refused log would prove nothing.
    ASSERT_EQ(parsed.untrustedLine, 0);
    std::string out = log::FormatLogHeader(parsed.id, key);
    int number = 1;
    // Stamp entries are dropped and the rest are renumbered from 1, so the line numbers stay
    // consecutive.
    for (const log::LogEntry& entry : parsed.entries) {
      if (entry.kind != log::LogKind::kStamp) {
        out += log::FormatLogLine(entry, number++, parsed.id, key);
      }
    }
    fake.files.WriteFile(path, out);
    // The record's InstallLogDigest is set to the SHA-256 of the new text, so the two agree.
    fake.registry.SetString(product::kRecordKey, "InstallLogDigest", files::Sha256Hex(out));
  }

  std::unique_ptr<app::App> again;
};

// A file the install made and the user saved over since is the user's: it
// stays, with the folder that holds it, and is named; the rest goes.
TEST(FinalMessages, AFileTheUserChangedStaysAndIsNamed) {
  struct Case {
    const char* what;
    const char* path;
    std::string bytes;  // what the user saves
    const char* told;
  };
  // The equal-size case shows that a change is found even when the size stays the same. The
  // replaced-file case also names where the file it replaced was kept.
  const Case cases[] = {
      {"a package file saved over", kMadeFile, "the user's own station",
       "C:\\FS95\\PILOTS\\ORV2.STN was changed since the installation, so it was left in place."},
      {"saved over with as many bytes", kMadeFile,
       std::string(testing::ContentOf("MOD", "ORV2.STN").size(), 'x'),
       "C:\\FS95\\PILOTS\\ORV2.STN was changed since the installation, so it was left in place."},
      {"a file that replaced the user's, saved over", kReplacedFile, "edited again",
       "C:\\FS95\\PILOTS\\ORV1.STN was changed since the installation, so it was left in place; "
       "the file it had replaced is kept in C:\\FS95\\Orvanne\\tolmarin-"},
      {"a file in the scenery's folder", kSceneryFile, "the user's edit",
       "C:\\FS95\\Orvanne\\SCENERY\\ORV.BGL was changed since the installation, so it was left in "
       "place."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    World w;
    w.StartInstalled();
    w.fake.files.WriteFile(c.path, c.bytes);
    w.Uninstall();
    EXPECT_EQ(w.fake.files.ReadFile(c.path), c.bytes);
    const std::string told = w.Last();
    // rfind at position 0 checks that the message starts with this text.
    EXPECT_EQ(told.rfind("Durirezo Orvanne has been removed, except for what follows:\r", 0), 0u)
        << told;
    EXPECT_NE(told.find(c.told), std::string::npos) << told;
    EXPECT_FALSE(w.There(kOtherSceneryFile)) << "the rest went";
    // Checks another package file that the case did not touch: the scenery file when the case
    // changed the made file, else the made file.
    EXPECT_FALSE(w.There(std::string(kMadeFile) == c.path ? kSceneryFile : kMadeFile));
    // The record is removed even though a changed file stays.
    EXPECT_FALSE(w.fake.registry.KeyExists(product::kRecordKey));
  }
}

// A log without sizes and times (an earlier version's) deletes the files it
// names as it always did.
TEST(FinalMessages, ALogWithoutSizesAndTimesDeletesAsBefore) {
  World w;
  w.StartInstalled();
  w.DropStamps();
  w.fake.files.WriteFile(kMadeFile, "the user's own station");
  w.Uninstall();
  // Without sizes and times the user's change goes unnoticed. The made file is deleted, the full
  // removal is reported, and the replaced file gets the user's bytes back.
  EXPECT_EQ(w.Last(), kRemovedFromComputer);
  EXPECT_FALSE(w.There(kMadeFile));
  EXPECT_EQ(w.fake.files.ReadFile(kReplacedFile), "the user's station");
}

// Every way an uninstall or a recovery ends, against what is left.
TEST(FinalMessages, EachEndSaysWhatWasDoneAndWhatStayed) {
  struct Case {
    const char* what;
    std::function<void(World&)> run;
    std::vector<std::string> told;     // parts of the last message
    std::vector<std::string> notTold;  // what it must not claim
    std::function<void(World&)> state;
  };
  const Case cases[] = {
      {"an uninstall that removes everything",
       [](World& w) {
         w.StartInstalled();
         w.Uninstall();
       },
       {kRemovedFromComputer},
       {},
       [](World& w) {
         EXPECT_FALSE(w.There(kMadeFile));
         EXPECT_FALSE(w.fake.registry.KeyExists(product::kRecordKey));
       }},
      {"an uninstall of a record without its log",
       [](World& w) {
         w.StartInstalled();
         // With the log deleted, the uninstall can only remove the record, the system list entry
         // and the scenery list entry. Files stay, and the message says so.
         IgnoreResult(w.fake.files.DeleteFile(*w.Record("InstallLog")));
         w.Uninstall();
       },
       {"The installation record of Durirezo Orvanne and its entry in the system's list of "
        "removable programs have been removed.",
        "Its entry in the simulator's scenery list C:\\FS95\\scenery\\world.vis has been removed "
        "too.",
        "No file was deleted or put back: the folder \"C:\\FS95\\Orvanne\" and whatever"},
       {kRemovedFromComputer},
       [](World& w) {
         EXPECT_TRUE(w.There(kMadeFile));
         EXPECT_TRUE(w.There(kSceneryFile));
         EXPECT_FALSE(w.fake.registry.KeyExists(product::kRecordKey));
         EXPECT_FALSE(w.fake.registry.KeyExists(product::kUninstallKey));
       }},
      {"an uninstall meeting the scenery list replaced by a link",
       [](World& w) {
         w.StartInstalled();
         w.fake.files.AddDrive('E');
         w.fake.files.WriteFile("E:\\elsewhere.vis", *w.fake.files.ReadFile(kList));
         testing::ExpectOk(w.fake.files.SetAttributes(kList, platform::attr::kNormal));
         testing::ExpectOk(w.fake.files.DeleteFile(kList));
         // The scenery list becomes a link to a copy on E:, which holds the installed entry.
         w.fake.files.MakeLink(kList, "E:\\elsewhere.vis");
         w.Uninstall();
       },
       {"The scenery list C:\\FS95\\scenery\\world.vis still names \"Durirezo Orvanne V1.00\": the "
        "path goes through a link",
        "The installation record and the entry in the system's list of removable programs stay"},
       {kRemovedFromComputer},
       [](World& w) {
         EXPECT_FALSE(w.There(kMadeFile)) << "the rest went on";
         // The file behind the link still differs from ListBytes(), and the record stays because
         // the list entry could not be taken out.
         EXPECT_NE(w.fake.files.ReadFile("E:\\elsewhere.vis"), testing::PackageWorld::ListBytes());
         EXPECT_TRUE(w.fake.registry.KeyExists(product::kRecordKey));
       }},
      {"a recovery whose log is gone",
       [](World& w) {
         w.Start();
         // The install is cut off by SimulatedCrash after 150 calls, and Restart lets calls
         // succeed again. The Unfinished key's Log value names the log, and deleting that file
         // leaves the next start's recovery without it.
         w.fake.calls->CrashAfter(150);
         w.fake.messageBoxes.QueueAnswer(mb::kAnswerYes);
         EXPECT_THROW(app::InstallScenery(w.app), SimulatedCrash);
         w.fake.calls->Restart();
         const auto log = w.fake.registry.GetString(product::kUnfinishedKey, "Log");
         ASSERT_TRUE(log.has_value());
         testing::ExpectOk(w.fake.files.DeleteFile(*log));
         w.StartAgain();
       },
       {"An installation of Durirezo Orvanne was interrupted before it was complete, and its "
        "installation log C:\\FS95\\Orvanne\\tolmarin-",
        "is gone, so what it had changed could not be put back.\rThe folder C:\\FS95\\Orvanne "
        "still holds: ",
        "Remove by hand what you no longer need."},
       {"put back as it was"},
       [](World& w) {
         // The Unfinished key is gone after the message, so a later start does not report it
         // again.
         EXPECT_FALSE(w.fake.registry.KeyExists(product::kUnfinishedKey)) << "told once";
         EXPECT_TRUE(w.fake.files.FolderExists("C:\\FS95\\Orvanne"));
       }},
      {"a recovery of a season change whose log is gone",
       [](World& w) {
         w.StartInstalled();
         // Season 2 is highlighted before InstallASeason, which is cut off after 12 calls. Its
         // Unfinished entry is marked "season", and then the record's log is deleted.
         app::HighlightSeason(w.app, 2);
         w.fake.calls->CrashAfter(12);
         w.fake.messageBoxes.QueueAnswer(mb::kAnswerYes);
         EXPECT_THROW(app::InstallASeason(w.app), SimulatedCrash);
         w.fake.calls->Restart();
         ASSERT_EQ(w.fake.registry.GetString(product::kUnfinishedKey, "Work"), "season");
         testing::ExpectOk(w.fake.files.DeleteFile(*w.Record("InstallLog")));
         w.StartAgain();
       },
       {"A change of season was interrupted before it was complete, and the installation log "
        "C:\\FS95\\Orvanne\\tolmarin-",
        "is gone, so the textures of the season before could not be put back. Choose a season "
        "again to put a whole set in place."},
       {"back in place"},
       [](World& w) {
         EXPECT_FALSE(w.fake.registry.KeyExists(product::kUnfinishedKey)) << "told once";
         EXPECT_TRUE(w.fake.registry.KeyExists(product::kRecordKey));
       }},
      {"a recovery with its log",
       [](World& w) {
         w.Start();
         w.fake.calls->CrashAfter(150);
         w.fake.messageBoxes.QueueAnswer(mb::kAnswerYes);
         EXPECT_THROW(app::InstallScenery(w.app), SimulatedCrash);
         w.fake.calls->Restart();
         w.StartAgain();
       },
       {"Everything it had changed has been put back as it was."},
       {},
       [](World& w) {
         // With its log, the recovery removes the package folder and the file the install made.
         EXPECT_FALSE(w.fake.files.FolderExists("C:\\FS95\\Orvanne"));
         EXPECT_FALSE(w.There(kMadeFile));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    World w;
    c.run(w);
    const std::string told = w.Last();
    // Each told part must appear somewhere in the last message, and each notTold part must not.
    for (const std::string& part : c.told) EXPECT_NE(told.find(part), std::string::npos) << told;
    for (const std::string& part : c.notTold) {
      EXPECT_EQ(told.find(part), std::string::npos) << told;
    }
    c.state(w);
  }
}

// A value of any length in the record still gives a box with its text.
TEST(FinalMessages, AnEndlessValueIsShortenedInItsMiddle) {
  World w;
  w.StartInstalled();
  // A folder path of over 65000 characters is stored as InstalledTo.
  const std::string folder = "C:\\FS95\\" + std::string(65000, 'o') + "\\end";
  w.fake.registry.SetString(product::kRecordKey, "InstalledTo", folder);
  w.StartAgain();
  w.fake.messageBoxes.QueueAnswer(mb::kAnswerYes);
  // Yes, then No. The last box is the question answered No, which is why the made file remains.
  w.fake.messageBoxes.QueueAnswer(mb::kAnswerNo);
  try {
    app::UninstallScenery(*w.again);
  } catch (const ProgramEnded&) {
  }
  const std::string question = w.Last();
  EXPECT_NE(question.find("C:\\FS95\\ooo"), std::string::npos) << question;
  // Both kept ends of the long name sit around the marker that shortening puts in its middle.
  EXPECT_NE(question.find("oo\xE2\x80\xA6oo"), std::string::npos) << question;
  EXPECT_NE(question.find("oooo\\end\", named"), std::string::npos) << question;
  // The whole question stays under 1000 bytes despite the 65000-character value.
  EXPECT_LT(question.size(), 1000u);
  EXPECT_TRUE(w.There(kMadeFile));
}

}  // namespace
}  // namespace tolmarin::uninstall::final_messages_test
