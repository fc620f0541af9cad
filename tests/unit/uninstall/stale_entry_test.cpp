// The entry in the system's list of removable programs that outlived its
// installation record: "/UNINSTALL" removes it and this scenery's entry in
// the simulator's scenery list after the user's Yes, deletes no file, and
// says so; whatever stops it half-way leaves the entry to run again.
#include <gtest/gtest.h>

#include <iostream>
#include <string>

#include "app/app.h"
#include "platform/memory/memory_process.h"
#include "registry/product.h"
#include "registry/registry_access.h"
#include "scenerylist/scenery_list_edit.h"
#include "scenerylist/scenery_list_format.h"
#include "support/elevated_copy.h"
#include "support/expect_ok.h"
#include "support/snapshots.h"
#include "unit/install/install_fixture.h"

namespace tolmarin::uninstall::stale_entry_test {
namespace {

namespace ec = platform::exit_code;
namespace mb = platform::mb;
namespace sl = scenerylist;
using platform::memory::FileSnapshot;
using platform::memory::FsOp;
using platform::memory::MemoryProcess;
using platform::memory::PowerCutKind;
using platform::memory::RegistrySnapshot;
using platform::memory::SimulatedCrash;

constexpr char kList[] = "C:\\FS95\\scenery\\world.vis";
constexpr char kUninstaller[] = "C:\\FS95\\Orvanne\\Uninstall\\tolmarin.exe";
constexpr char kTitle[] = "Durirezo Orvanne V1.00";

// An installation whose record someone deleted: the files, the list's entry
// and the entry in the system's list are all still there.
struct StaleWorld : testing::PackageWorld {
  StaleWorld() {
    fake.registry.SetQuerySizeCountsZero(false);
    StartInstalled();
    registry::RegDeleteTree(fake.registry, platform::kHkeyLocalMachine, product::kRecordKey);
    files = fake.files.Snapshot();
    registry = fake.registry.Snapshot();
    boxes = fake.messageBoxes.Shown().size();
  }

  // The entry's command as the system's list runs it: the uninstaller's
  // copy with the command's arguments; its exit code.
  std::uint32_t RunEntry(const char* value, bool standardUser = false) {
    const std::optional<std::string> command =
        fake.registry.GetString(product::kUninstallKey, value);
    if (!command) {
      ADD_FAILURE() << "the entry is gone";
      return ec::kFailed;
    }
    MemoryProcess process(command->substr(command->find("\" ") + 2));
    process.SetProgramPath(kUninstaller);
    fake.SetStandardUser(standardUser);
    process.SetElevated(!standardUser);
    testing::ElevatedCopies copies(fake, &process);
    platform::Platform started{fake.registry,  fake.files, process,    fake.messageBoxes,
                               fake.windowing, fake.clock, fake.random};
    std::uint32_t code = ec::kFailed;
    try {
      code = app::RunProgram(started);
    } catch (const platform::memory::ProgramEnded& end) {
      code = end.exitCode;
    }
    fake.SetStandardUser(false);
    handedOver = copies.Copies().size();
    return code;
  }

  // The scenery list names this scenery.
  bool ListNamesIt() {
    sl::SceneryList list;
    const std::string bytes = fake.files.ReadFile(kList).value_or("");
    EXPECT_TRUE(sl::ParseSceneryList(sl::testing::AsBytes(bytes), list).ok) << "the list is whole";
    return sl::FindSceneryArea(list, sl::SceneryArea{30, 1, "", kTitle}) != 0;
  }

  std::vector<std::string> BoxesSince() {
    std::vector<std::string> texts;
    for (std::size_t i = boxes; i < Boxes().size(); ++i) texts.push_back(Boxes()[i].text);
    return texts;
  }

  // The files as the installation left them, but the list without its entry.
  FileSnapshot FilesWithoutTheListsEntry() const {
    FileSnapshot expected = files;
    expected[kList] = "file 0x20 " + ListBytes();
    return expected;
  }

  FileSnapshot files;
  RegistrySnapshot registry;
  std::size_t boxes = 0;
  std::size_t handedOver = 0;
};

const std::string kQuestion =
    "The installation record of Durirezo Orvanne is gone, but the system's list of removable "
    "programs still holds its entry. Remove that entry and the scenery's entry in the simulator's "
    "scenery list? No file will be deleted.";
const std::string kDone =
    "The entry of Durirezo Orvanne in the system's list of removable programs has been removed. "
    "Its entry in the simulator's scenery list C:\\FS95\\scenery\\world.vis has been removed "
    "too.\r\rNo file was deleted or put back: the folder \"C:\\FS95\\Orvanne\" and whatever the "
    "installation copied into the simulator's folder \"C:\\FS95\" or changed there stay as they "
    "are. Remove by hand what you no longer need.";

TEST(StaleEntry, GoesAfterTheUsersYesWithTheListsEntryAndNoFile) {
  struct Case {
    const char* what;
    const char* command;
    bool standardUser;
    int answer;  // to the question; 0: none is asked
    std::uint32_t code;
    std::vector<std::string> told;
  };
  const Case cases[] = {
      {"the window, Yes", "UninstallString", false, mb::kAnswerYes, ec::kDone, {kQuestion, kDone}},
      {"the window, No", "UninstallString", false, mb::kAnswerNo, ec::kDeclined, {kQuestion}},
      {"the window without the rights, Yes, the work in a copy with them",
       "UninstallString",
       true,
       mb::kAnswerYes,
       ec::kDone,
       {kQuestion, kDone}},
      {"the window without the rights, No",
       "UninstallString",
       true,
       mb::kAnswerNo,
       ec::kDeclined,
       {kQuestion}},
      {"unattended", "QuietUninstallString", false, 0, ec::kDone, {}},
      {"unattended without the rights, handed over whole",
       "QuietUninstallString",
       true,
       0,
       ec::kDone,
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StaleWorld w;
    if (c.answer != 0) w.fake.messageBoxes.QueueAnswer(c.answer);
    EXPECT_EQ(w.RunEntry(c.command, c.standardUser), c.code);
    EXPECT_EQ(w.BoxesSince(), c.told);
    EXPECT_EQ(w.handedOver, c.standardUser && c.code == ec::kDone ? 1u : 0u);
    if (c.code == ec::kDone) {
      EXPECT_SAME_SNAPSHOT(w.fake.files.Snapshot(), w.FilesWithoutTheListsEntry());
      EXPECT_FALSE(w.fake.registry.KeyExists(product::kUninstallKey));
      EXPECT_FALSE(w.fake.registry.KeyExists(product::kVendorKey)) << "nothing of ours is left";
    } else {
      EXPECT_SAME_SNAPSHOT(w.fake.files.Snapshot(), w.files);
      EXPECT_SAME_SNAPSHOT(w.fake.registry.Snapshot(), w.registry);
    }
  }
}

// With neither the record nor the entry, "/UNINSTALL" is ignored as it
// always was: the window opens on the install page, an unattended run ends
// with 0; and with the record, the uninstall is the whole one.
TEST(StaleEntry, OnlyTheEntryWithoutItsRecordIsTakenForOne) {
  StaleWorld w;
  registry::RegDeleteTree(w.fake.registry, platform::kHkeyLocalMachine, product::kUninstallKey);
  const FileSnapshot files = w.fake.files.Snapshot();
  const RegistrySnapshot registry = w.fake.registry.Snapshot();
  MemoryProcess quiet("/UNINSTALL /S /INSTALLDIRC:\\FS95\\Orvanne\\Uninstall");
  quiet.SetProgramPath(kUninstaller);
  platform::Platform started{w.fake.registry,  w.fake.files, quiet,        w.fake.messageBoxes,
                             w.fake.windowing, w.fake.clock, w.fake.random};
  EXPECT_EQ(app::RunProgram(started), ec::kDone);
  EXPECT_TRUE(w.BoxesSince().empty());
  EXPECT_SAME_SNAPSHOT(w.fake.files.Snapshot(), files);
  EXPECT_SAME_SNAPSHOT(w.fake.registry.Snapshot(), registry);
}

// A list that cannot be written keeps the entry, named with why; the entry
// runs again and finishes. A simulator the registry no longer names leaves
// its list unread, which is said, and the entry goes.
TEST(StaleEntry, WhatStaysIsNamedAndTheEntryStaysToRunAgain) {
  {
    StaleWorld w;
    w.fake.files.FailOn(FsOp::kCreateNew, "C:\\FS95\\scenery\\*", platform::status::kAccessDenied,
                        1, true);
    w.fake.messageBoxes.SetDefaultAnswer([](const platform::memory::ShownBox& box) {
      return box.style == mb::kExclamationYesNo ? mb::kAnswerYes : mb::kAnswerCancel;
    });
    EXPECT_EQ(w.RunEntry("UninstallString"), ec::kFailed);
    const std::vector<std::string> told = w.BoxesSince();
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(told.back().substr(0, told.back().find("\r\rNo file")),
              "The scenery list C:\\FS95\\scenery\\world.vis still names \"Durirezo Orvanne "
              "V1.00\": access is denied (it may be read-only).\r\rThe entry in the system's list "
              "of removable programs stays, so that the uninstall can be run again to finish once "
              "this is mended.");
    EXPECT_SAME_SNAPSHOT(w.fake.files.Snapshot(), w.files);
    EXPECT_SAME_SNAPSHOT(w.fake.registry.Snapshot(), w.registry);

    w.fake.files.ClearFaults();
    EXPECT_EQ(w.RunEntry("QuietUninstallString"), ec::kDone);
    EXPECT_SAME_SNAPSHOT(w.fake.files.Snapshot(), w.FilesWithoutTheListsEntry());
    EXPECT_FALSE(w.fake.registry.KeyExists(product::kUninstallKey));
  }
  {
    StaleWorld w;
    registry::RegDeleteTree(w.fake.registry, platform::kHkeyLocalMachine, product::kSimulatorKey);
    w.fake.messageBoxes.QueueAnswer(mb::kAnswerYes);
    EXPECT_EQ(w.RunEntry("UninstallString"), ec::kDone);
    ASSERT_EQ(w.BoxesSince().size(), 2u);
    EXPECT_EQ(w.BoxesSince()[1],
              "The entry of Durirezo Orvanne in the system's list of removable programs has been "
              "removed.\rThe simulator's folder is not in the registry (value \"InstalledTo\" of "
              "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Games\\Flight Simulator\\6.0), so its "
              "scenery list was not looked at.\r\rNo file was deleted or put back: the folder "
              "\"C:\\FS95\\Orvanne\" and whatever the installation copied into the simulator's "
              "folders or changed there stay as they are. Remove by hand what you no longer need.");
    EXPECT_SAME_SNAPSHOT(w.fake.files.Snapshot(), w.files);
    EXPECT_FALSE(w.fake.registry.KeyExists(product::kUninstallKey));
  }
}

// A crash or a power cut after any change leaves the list whole, and never
// the entry gone while the list still names the scenery; the entry run
// again finishes.
TEST(StaleEntry, ACutAnywhereLeavesTheEntryToFinishWith) {
  int changes = 0;
  {
    StaleWorld w;
    const int before = w.fake.calls->Mutations();
    ASSERT_EQ(w.RunEntry("QuietUninstallString"), ec::kDone);
    changes = w.fake.calls->Mutations() - before;
  }
  int runs = 0;
  int strays = 0;
  for (int after = 1; after <= changes; ++after) {
    for (const PowerCutKind kind :
         {PowerCutKind::kFlushedOnly, PowerCutKind::kEveryNameKept, PowerCutKind::kSeeded}) {
      SCOPED_TRACE("cut (kind " + std::to_string(static_cast<int>(kind)) + ") after " +
                   std::to_string(after));
      StaleWorld w;
      w.fake.files.TrackDurability();
      w.fake.registry.TrackDurability();
      w.fake.calls->CrashAfter(after);
      EXPECT_THROW(w.RunEntry("QuietUninstallString"), SimulatedCrash);
      const auto seed = static_cast<std::uint64_t>(after);
      w.fake.files.PowerCut(kind, seed);
      w.fake.registry.PowerCut(kind, seed);
      w.fake.calls->Restart();
      const bool named = w.ListNamesIt();
      if (!w.fake.registry.KeyExists(product::kUninstallKey)) {
        EXPECT_FALSE(named) << "the entry went before the list's";
        continue;
      }
      EXPECT_EQ(w.RunEntry("QuietUninstallString"), ec::kDone);
      EXPECT_FALSE(w.ListNamesIt());
      EXPECT_FALSE(w.fake.registry.KeyExists(product::kUninstallKey));
      // Everything as the installation left it, but for the list and what
      // a write cut short may leave beside it.
      FileSnapshot now = w.fake.files.Snapshot();
      for (auto it = now.begin(); it != now.end();) {
        const bool stray = it->first.rfind("C:\\FS95\\scenery\\tolmarin-", 0) == 0;
        strays += stray ? 1 : 0;
        it = stray ? now.erase(it) : std::next(it);
      }
      EXPECT_SAME_SNAPSHOT(now, w.FilesWithoutTheListsEntry());
      ++runs;
    }
  }
  std::cout << "the stale entry's removal cut after each of " << changes << " changes: " << runs
            << " runs finished by a second one; " << strays
            << " left a spare file beside the list\n";
  EXPECT_GT(runs, 0);
}

}  // namespace
}  // namespace tolmarin::uninstall::stale_entry_test
