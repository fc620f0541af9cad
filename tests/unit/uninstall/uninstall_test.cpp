// The uninstall follows the installation's log: it removes exactly what the
// install made, puts back what it replaced, and touches nothing else.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/commands.h"
#include "app/startup.h"
#include "install/installation_record.h"
#include "registry/product.h"
#include "scenerylist/scenery_list_edit.h"
#include "scenerylist/scenery_list_format.h"
#include "support/expect_ok.h"
#include "support/snapshots.h"
#include "uninstall/removal_after_exit.h"
#include "unit/install/install_fixture.h"

namespace tolmarin::uninstall::uninstall_test {
namespace {

using platform::IgnoreResult;

namespace mb = platform::mb;
namespace st = platform::status;
using platform::memory::FileSnapshot;
using platform::memory::FsOp;
using platform::memory::ProgramEnded;
using platform::memory::RegistrySnapshot;

constexpr char kSound[] = "C:\\FS95\\ADV\\WAV\\TWR1.WAV";

// Takes a folder and everything in it away, as a user might.
void RemoveTree(platform::memory::MemoryFileSystem& files, const std::string& folder) {
  std::vector<std::string> paths = files.AllPaths();
  for (auto it = paths.rbegin(); it != paths.rend(); ++it) {
    if (it->rfind(folder, 0) != 0) continue;
    testing::ExpectOk(files.SetAttributes(*it, platform::attr::kNormal));
    if (files.FolderExists(*it)) {
      testing::ExpectOk(files.RemoveFolder(*it));
    } else {
      testing::ExpectOk(files.DeleteFile(*it));
    }
  }
}

// A simulator with files of the user's where package files go, a read-only
// scenery list, and the scenery installed over them by the program.
struct Installed : testing::PackageWorld {
  Installed() {
    fake.registry.SetQuerySizeCountsZero(false);
    fake.files.WriteFile("C:\\FS95\\VIDEOS\\TOUR.VID", "the user's tour",
                         platform::attr::kReadOnly | platform::attr::kArchive);
    fake.files.WriteFile("C:\\FS95\\PILOTS\\ORV1.STN", "the user's station",
                         platform::attr::kArchive);
    testing::ExpectOk(fake.files.SetAttributes(
        "C:\\FS95\\scenery\\world.vis", platform::attr::kReadOnly | platform::attr::kHidden));
    app::StartUp(app);
    beforeFiles = fake.files.Snapshot();
    beforeRegistry = fake.registry.Snapshot();
    fake.messageBoxes.QueueAnswer(mb::kAnswerYes);
    app::InstallScenery(app);
  }

  // Runs the uninstall as the trash can does; true when the program ended.
  bool Uninstall(int answer = mb::kAnswerYes) {
    fake.messageBoxes.QueueAnswer(answer);
    try {
      app::UninstallScenery(app);
      return false;  // it returns only when the program goes on
    } catch (const ProgramEnded&) {
      return true;
    }
  }

  // Runs the system list's uninstall command as Windows would: the
  // installed copy started with the command's arguments, Yes to its
  // question. Gives the copy's process, which holds its removal requests.
  std::unique_ptr<platform::memory::MemoryProcess> RunTheUninstallCommand() {
    const std::string command = *fake.registry.GetString(product::kUninstallKey, "UninstallString");
    auto process =
        std::make_unique<platform::memory::MemoryProcess>(command.substr(command.find("\" ") + 2));
    process->SetProgramPath("C:\\FS95\\Orvanne\\Uninstall\\tolmarin.exe");
    platform::Platform started{fake.registry,  fake.files, *process,   fake.messageBoxes,
                               fake.windowing, fake.clock, fake.random};
    app::App uninstaller(started);
    fake.messageBoxes.QueueAnswer(mb::kAnswerYes);
    EXPECT_THROW(app::StartUp(uninstaller), ProgramEnded);
    return process;
  }

  // The copy that RemoveAfterExit started, once the program has ended.
  bool RemoverRuns(const platform::memory::MemoryProcess& process) {
    if (process.RemovalRequests().empty()) return false;
    return CarryOutRemoval(fake.registry, fake.files, process.RemovalRequests().back(), [] {});
  }

  // The state before the install, but for the sound files, which stay.
  FileSnapshot BeforeWithSounds() const {
    FileSnapshot expected = beforeFiles;
    expected[kSound] = "file 0x20 WAV_WPP/TWR1.WAV bytes";
    return expected;
  }

  // After an uninstall run from the installed copy with the package gone:
  // everything as before but for the sound files, and the running copy with
  // its folders, which wait for the program's end.
  FileSnapshot BeforeWithTheRunningCopy() const {
    FileSnapshot expected = BeforeWithSounds();
    for (auto it = expected.begin(); it != expected.end();) {
      it = it->first.rfind("D:\\Pkg", 0) == 0 ? expected.erase(it) : std::next(it);
    }
    expected["C:\\FS95\\Orvanne"] = "folder 0x10";
    // Only administrators may change the uninstaller's folder and what is in it.
    expected["C:\\FS95\\Orvanne\\Uninstall"] = "folder 0x10 private";
    expected["C:\\FS95\\Orvanne\\Uninstall\\tolmarin.exe"] = "file 0x20 private MZ the program";
    return expected;
  }

  FileSnapshot beforeFiles;
  RegistrySnapshot beforeRegistry;
};

TEST(Uninstall, PutsTheSimulatorBackAsItWasButForTheSoundFiles) {
  Installed s;
  ASSERT_TRUE(s.app.state.Installed);
  ASSERT_NE(s.fake.files.ReadFile("C:\\FS95\\scenery\\munich.bgl"), testing::Bytes(5000, 'm'));
  EXPECT_TRUE(s.Uninstall());
  EXPECT_EQ(s.BoxTexts().back(), "m32");
  EXPECT_SAME_SNAPSHOT(s.BeforeWithSounds(), s.fake.files.Snapshot());
  EXPECT_SAME_SNAPSHOT(s.beforeRegistry, s.fake.registry.Snapshot());
  EXPECT_FALSE(s.fake.registry.KeyExists(product::kVendorKey)) << "an empty vendor key goes too";
  EXPECT_TRUE(s.fake.process.RemovalRequests().empty()) << "run from the package, nothing waits";
}

TEST(Uninstall, NoTouchesNothing) {
  Installed s;
  const FileSnapshot files = s.fake.files.Snapshot();
  const RegistrySnapshot registry = s.fake.registry.Snapshot();
  EXPECT_FALSE(s.Uninstall(mb::kAnswerNo));
  EXPECT_SAME_SNAPSHOT(files, s.fake.files.Snapshot());
  EXPECT_SAME_SNAPSHOT(registry, s.fake.registry.Snapshot());
}

// The system's list runs the uninstaller's own copy, with the package's
// medium gone: it works in the installation's language, and the copy and
// its folder go once it has ended.
TEST(Uninstall, TheCopyInTheSceneryFolderWorksWithoutThePackageAndGoesAfterwards) {
  Installed s;
  RemoveTree(s.fake.files, "D:\\Pkg");  // the medium is gone
  const auto copy = s.RunTheUninstallCommand();
  const platform::memory::MemoryProcess& process = *copy;

  EXPECT_EQ(s.BoxTexts()[s.BoxTexts().size() - 2], "m27 ?");
  EXPECT_EQ(s.BoxTexts().back(), "m32");
  ASSERT_EQ(process.RemovalRequests().size(), 1u);
  std::string ticket;
  RemovalRecord record;
  ASSERT_TRUE(ReadRemovalRecord(s.fake.registry, ticket, record));
  EXPECT_EQ(ticket, process.RemovalRequests()[0]) << "the copy is given the record's ticket";
  EXPECT_EQ(record, (RemovalRecord{{"C:\\FS95\\Orvanne\\Uninstall\\tolmarin.exe"},
                                   {"C:\\FS95\\Orvanne\\Uninstall", "C:\\FS95\\Orvanne"}}));
  // All else is gone already; the copy waits for the program's end, and
  // then takes the rest and its record away.
  EXPECT_SAME_SNAPSHOT(s.BeforeWithTheRunningCopy(), s.fake.files.Snapshot());
  EXPECT_TRUE(s.RemoverRuns(process));
  FileSnapshot gone = s.BeforeWithTheRunningCopy();
  for (const char* path : {"C:\\FS95\\Orvanne", "C:\\FS95\\Orvanne\\Uninstall",
                           "C:\\FS95\\Orvanne\\Uninstall\\tolmarin.exe"}) {
    gone.erase(path);
  }
  EXPECT_SAME_SNAPSHOT(gone, s.fake.files.Snapshot());
  EXPECT_SAME_SNAPSHOT(s.beforeRegistry, s.fake.registry.Snapshot());
}

// What cannot be removed or put back is named; the rest goes, and the record
// and the entry in the system's list stay for a second uninstall, which
// finishes the job once the cause is gone.
TEST(Uninstall, WhatStaysIsNamedAndASecondUninstallFinishes) {
  struct Case {
    const char* what;
    std::function<void(Installed&)> arrange;
    std::string named;
  };
  const Case cases[] = {
      {"a file in use",
       [](Installed& s) {
         s.fake.files.FailOn(FsOp::kEntryDelete, "C:\\FS95\\PILOTS\\ORV2.STN",
                             st::kSharingViolation, 1, true);
       },
       "File C:\\FS95\\PILOTS\\ORV2.STN was not deleted: the file is in use by another program."},
      {"a file of the user's in the scenery folder",
       [](Installed& s) { s.fake.files.WriteFile("C:\\FS95\\Orvanne\\SCENERY\\MINE.BGL", "mine"); },
       "C:\\FS95\\Orvanne\\SCENERY\\MINE.BGL was not made by the installation and was left in "
       "place."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Installed s;
    c.arrange(s);
    s.fake.messageBoxes.SetDefaultAnswer(
        [](const platform::memory::ShownBox&) { return mb::kAnswerOk; });
    EXPECT_TRUE(s.Uninstall());
    const std::string report = s.BoxTexts().back();
    EXPECT_NE(report.find(c.named), std::string::npos) << report;
    EXPECT_NE(report.find("The installation record and the entry in the system's list of removable "
                          "programs stay"),
              std::string::npos);
    EXPECT_TRUE(s.fake.registry.KeyExists(product::kRecordKey));
    EXPECT_TRUE(s.fake.registry.KeyExists(product::kUninstallKey));
    EXPECT_EQ(s.fake.files.ReadFile("C:\\FS95\\VIDEOS\\TOUR.VID"), "the user's tour")
        << "the rest went on";

    // Mended, the second uninstall finishes.
    s.fake.files.ClearFaults();
    IgnoreResult(
        s.fake.files.DeleteFile("C:\\FS95\\Orvanne\\SCENERY\\MINE.BGL"));  // in one case only
    testing::AnswerLanguageDialog(s.fake);
    app::App again(s.fake.platform);
    app::StartUp(again);
    s.fake.messageBoxes.QueueAnswer(mb::kAnswerYes);
    EXPECT_THROW(app::UninstallScenery(again), ProgramEnded);
    EXPECT_EQ(s.BoxTexts().back(), "m32");
    EXPECT_SAME_SNAPSHOT(s.BeforeWithSounds(), s.fake.files.Snapshot());
    EXPECT_SAME_SNAPSHOT(s.beforeRegistry, s.fake.registry.Snapshot());
  }
}

// An uninstall that leaves something keeps the uninstaller's copy with its
// language files: the entry that stays in the system's list runs it, and
// the package's medium may be gone by then.
TEST(Uninstall, WhatStaysKeepsTheUninstallerForTheSystemsList) {
  Installed s;
  s.fake.files.FailOn(FsOp::kEntryDelete, "C:\\FS95\\PILOTS\\ORV2.STN", st::kSharingViolation, 1,
                      true);
  s.fake.messageBoxes.SetDefaultAnswer(
      [](const platform::memory::ShownBox&) { return mb::kAnswerOk; });
  EXPECT_TRUE(s.Uninstall());  // from the package, as the trash can runs it
  ASSERT_TRUE(s.fake.registry.KeyExists(product::kUninstallKey));
  for (const char* name : {"tolmarin.exe", "tolmarin.eng"}) {
    EXPECT_TRUE(s.fake.files.ReadFile(std::string("C:\\FS95\\Orvanne\\Uninstall\\") + name))
        << name;
  }

  s.fake.files.ClearFaults();
  RemoveTree(s.fake.files, "D:\\Pkg");
  const auto copy = s.RunTheUninstallCommand();
  const platform::memory::MemoryProcess& process = *copy;
  EXPECT_EQ(s.BoxTexts().back(), "m32");
  ASSERT_EQ(process.RemovalRequests().size(), 1u);
  EXPECT_SAME_SNAPSHOT(s.BeforeWithTheRunningCopy(), s.fake.files.Snapshot());
  EXPECT_TRUE(s.RemoverRuns(process));
  EXPECT_SAME_SNAPSHOT(s.beforeRegistry, s.fake.registry.Snapshot());
}

// A backup comes back only while it holds what the install kept in it: one
// changed since (on a drive without access lists anyone could) stays where
// it is, is named, and the installation's file stays in its place.
TEST(Uninstall, ABackupChangedSinceIsNotPutBackButNamed) {
  struct Case {
    const char* path;
    std::string kept;
  };
  const Case cases[] = {
      {"C:\\FS95\\PILOTS\\ORV1.STN", "the user's station"},          // moved aside
      {"C:\\FS95\\scenery\\munich.bgl", testing::Bytes(5000, 'm')},  // copied, then patched
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    Installed s;
    std::string backup;
    for (const std::string& path : s.fake.files.AllPaths()) {
      if (path.find(".bak\\") != std::string::npos && s.fake.files.ReadFile(path) == c.kept) {
        backup = path;
      }
    }
    ASSERT_FALSE(backup.empty());
    const std::optional<std::string> installed = s.fake.files.ReadFile(c.path);
    s.fake.files.WriteFile(backup, "someone else's bytes");
    s.fake.messageBoxes.SetDefaultAnswer(
        [](const platform::memory::ShownBox&) { return mb::kAnswerOk; });
    EXPECT_TRUE(s.Uninstall());
    const std::string report = s.BoxTexts().back();
    EXPECT_NE(report.find(std::string(c.path) + " was not put back: its backup " + backup +
                          " was changed since it was made, so it was left where it is."),
              std::string::npos)
        << report;
    EXPECT_EQ(s.fake.files.ReadFile(backup), "someone else's bytes");
    EXPECT_EQ(s.fake.files.ReadFile(c.path), installed);
    EXPECT_TRUE(s.fake.registry.KeyExists(product::kRecordKey)) << "for a second uninstall";
  }
}

// The simulator's scenery file gets its own bytes back only while the patch
// is still what the install wrote there.
TEST(Uninstall, AScenerFileChangedSinceIsLeftAndTheUserTold) {
  Installed s;
  s.fake.files.WriteFile("C:\\FS95\\scenery\\munich.bgl", "changed by someone else");
  EXPECT_TRUE(s.Uninstall());
  EXPECT_EQ(s.fake.files.ReadFile("C:\\FS95\\scenery\\munich.bgl"), "changed by someone else");
  const std::string told = s.BoxTexts().back();
  EXPECT_EQ(
      told.rfind("Durirezo Orvanne has been removed, except for what follows:\r"
                 "C:\\FS95\\scenery\\munich.bgl was changed since the installation, so its own "
                 "bytes were not put back; they are kept in C:\\FS95\\Orvanne\\tolmarin-",
                 0),
      0u)
      << told;
  EXPECT_FALSE(s.fake.registry.KeyExists(product::kRecordKey)) << "the rest is done";
}

// What another user put in place of the simulator's scenery file is read
// only where its name says and only up to the size of such a file: a link
// to the patched bytes elsewhere and a file too large to be the one the
// patch was made for both stay as they are, and the user is told.
TEST(Uninstall, AScenerFileInPlaceIsReadOnlyWhereAndAsFarAsItCouldBeOurs) {
  const std::string munich = "C:\\FS95\\scenery\\munich.bgl";
  for (const bool link : {true, false}) {
    SCOPED_TRACE(link ? "a link to the patched bytes" : "a file of 65 MB");
    Installed s;
    const std::string patched = s.fake.files.ReadFile(munich).value();
    std::string large;
    if (link) {
      s.fake.files.AddDrive('E');
      s.fake.files.WriteFile("E:\\Other\\munich.bgl", patched);
      ASSERT_EQ(s.fake.files.DeleteFile(munich), st::kOk);
      s.fake.files.MakeLink(munich, "E:\\Other\\munich.bgl");
    } else {
      large = patched + std::string((65u << 20) - patched.size(), 'x');
      s.fake.files.WriteFile(munich, large);
    }
    s.Uninstall();
    if (link) {
      EXPECT_EQ(s.fake.files.ReadFile("E:\\Other\\munich.bgl"), patched);
    } else {
      EXPECT_TRUE(s.fake.files.ReadFile(munich) == large) << "the large file was changed";
    }
    EXPECT_NE(s.BoxTexts().back().find(munich), std::string::npos) << s.BoxTexts().back();
  }
}

// Nothing is deleted through a link: a SCENERY folder replaced by a link to
// another folder keeps that folder's files.
TEST(Uninstall, NothingGoesThroughALink) {
  Installed s;
  s.fake.files.AddDrive('E');
  s.fake.files.WriteFile("E:\\Other\\ORV.BGL", "someone else's");
  s.fake.files.WriteFile("E:\\Other\\APT.BGL", "someone else's too");
  RemoveTree(s.fake.files, "C:\\FS95\\Orvanne\\SCENERY");
  s.fake.files.MakeLink("C:\\FS95\\Orvanne\\SCENERY", "E:\\Other");
  s.fake.messageBoxes.SetDefaultAnswer(
      [](const platform::memory::ShownBox&) { return mb::kAnswerOk; });
  EXPECT_TRUE(s.Uninstall());
  EXPECT_EQ(s.fake.files.ReadFile("E:\\Other\\ORV.BGL"), "someone else's");
  EXPECT_EQ(s.fake.files.ReadFile("E:\\Other\\APT.BGL"), "someone else's too");
  EXPECT_NE(
      s.BoxTexts().back().find("C:\\FS95\\Orvanne\\SCENERY is a link to another place; nothing was "
                               "deleted through it."),
      std::string::npos)
      << s.BoxTexts().back();
  EXPECT_TRUE(s.fake.registry.KeyExists(product::kRecordKey)) << "it stays for a second uninstall";
}

// A record without a log of this program's (made before there was one, or
// changed by hand), or whose log was changed since: nothing in its folder
// goes; the record and the entries go only when the user agrees.
TEST(Uninstall, ARecordWithoutATrustworthyLogKeepsItsFolder) {
  struct Case {
    const char* what;
    std::function<void(Installed&)> arrange;
    std::string told;
  };
  const Case cases[] = {
      {"no log named",
       [](Installed& s) { s.fake.registry.SetString(product::kRecordKey, "InstallLog", ""); },
       "The folder \"C:\\FS95\\Orvanne\", named as the scenery's folder, holds no installation log "
       "of this "
       "program, so nothing in it was deleted."},
      {"a log changed since",
       [](Installed& s) {
         const std::string log = *s.fake.registry.GetString(product::kRecordKey, "InstallLog");
         std::string text = *s.fake.files.ReadFile(log);
         text.replace(text.find("file\tC:\\FS95\\PILOTS\\ORV2.STN"), 29,
                      "file\tC:\\FS95\\FLTSIM95.EXE");
         s.fake.files.WriteFile(log, text);
       },
       "The installation log C:\\FS95\\Orvanne\\tolmarin-"},
      {"a record pointing elsewhere",
       [](Installed& s) {
         s.fake.registry.SetString(product::kRecordKey, "InstalledTo", "C:\\WINDOWS");
         s.fake.files.WriteFile("C:\\WINDOWS\\SYSTEM.INI", "system");
       },
       "The folder \"C:\\WINDOWS\", named as the scenery's folder, holds no installation log"},
  };
  for (const Case& c : cases) {
    for (int answer : {mb::kAnswerNo, mb::kAnswerYes}) {
      SCOPED_TRACE(std::string(c.what) + (answer == mb::kAnswerYes ? ", Yes" : ", No"));
      Installed s;
      s.fake.files.WriteFile("C:\\FS95\\FLTSIM95.EXE", "the simulator");
      c.arrange(s);
      testing::AnswerLanguageDialog(s.fake);
      app::App again(s.fake.platform);
      app::StartUp(again);
      const FileSnapshot files = s.fake.files.Snapshot();
      s.fake.messageBoxes.QueueAnswer(mb::kAnswerYes);
      s.fake.messageBoxes.QueueAnswer(answer);
      try {
        app::UninstallScenery(again);
      } catch (const ProgramEnded&) {
      }
      const auto& boxes = s.fake.messageBoxes.Shown();
      const std::string question = boxes[boxes.size() - (answer == mb::kAnswerYes ? 2 : 1)].text;
      EXPECT_EQ(question.rfind(c.told, 0), 0u) << question;
      EXPECT_NE(
          question.find(
              "Remove the installation record, the entry in the system's list of removable "
              "programs and the scenery's entry in the simulator's scenery list all the same?"),
          std::string::npos);
      // Nothing in any folder was deleted; only the list may have changed.
      FileSnapshot now = s.fake.files.Snapshot();
      now.erase("C:\\FS95\\scenery\\world.vis");
      FileSnapshot was = files;
      was.erase("C:\\FS95\\scenery\\world.vis");
      EXPECT_SAME_SNAPSHOT(was, now);
      EXPECT_EQ(s.fake.registry.KeyExists(product::kRecordKey), answer == mb::kAnswerNo);
      EXPECT_EQ(s.fake.registry.KeyExists(product::kUninstallKey), answer == mb::kAnswerNo);
    }
  }
}

}  // namespace
}  // namespace tolmarin::uninstall::uninstall_test
