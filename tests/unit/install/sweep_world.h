// The world the sweeps run the work in, and how they judge what it left:
// the state before, the complete work, or neither.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/commands.h"
#include "app/main_window_behaviour.h"
#include "app/repair_command.h"
#include "app/startup.h"
#include "registry/product.h"
#include "registry/registry_access.h"
#include "support/expect_ok.h"
#include "support/snapshots.h"
#include "unit/install/install_fixture.h"
#include "unit/install/scenery_list_edits.h"

namespace tolmarin::install {

namespace mb = platform::mb;
namespace st = platform::status;
using platform::memory::FileSnapshot;
using platform::memory::RegistrySnapshot;
using platform::memory::SimulatedCrash;

// The user's answers: Yes to the question that starts the work; for the
// "Disk Error" dialog OK (try again), and Cancel or No where it offers them;
// OK to every message.
inline int Answer(const platform::memory::ShownBox& box) {
  switch (box.style) {
    case mb::kExclamationYesNoCancel:
      return mb::kAnswerCancel;
    case mb::kExclamationYesNo:
      return mb::kAnswerNo;
    case mb::kYesNo:
      return mb::kAnswerNo;  // never asked during a sweep: the work is not stopped
    default:
      return mb::kAnswerOk;
  }
}

// The sweeps' user: Answer to every box; a folder dialog (the simulator's
// key cannot be read while the calls fail) cancelled, a language dialog
// answered English. Values come back byte for byte.
inline void AnswerAsTheSweepsDo(testing::FakePlatform& fake) {
  fake.registry.SetQuerySizeCountsZero(false);
  fake.messageBoxes.SetDefaultAnswer(Answer);
  fake.windowing.SetDefaultModalHandler([&fake](platform::WindowId dialog) {
    for (const char* button : {"btnCancel", "btnLanguage(0)"}) {
      const platform::ControlId control = fake.windowing.FindControl(dialog, button);
      if (control != platform::kNoControl) {
        fake.windowing.ClickControl(dialog, control);
        return;
      }
    }
  });
}

// The work a sweep runs.
enum class Work { kInstall, kSeason, kUninstall, kRepair };

// The package, with one texture large enough that its flush begins while the
// copy goes on, and a simulator with a file of the user's where a package
// file goes, and a read-only, hidden scenery list.
struct World : testing::PackageWorld {
  static constexpr std::size_t kLargeCopy = std::size_t{256} * 1024;

  World() {
    AnswerAsTheSweepsDo(fake);
    static const std::string large = testing::Bytes(kLargeCopy, 't');
    fake.files.WriteFile("D:\\Pkg\\TEXTURE\\TERRAIN.R8", large);
    fake.files.WriteFile("C:\\FS95\\VIDEOS\\TOUR.VID", "the user's tour",
                         platform::attr::kReadOnly | platform::attr::kArchive);
    testing::ExpectOk(fake.files.SetAttributes(
        "C:\\FS95\\scenery\\world.vis", platform::attr::kReadOnly | platform::attr::kHidden));
  }

  void Install() {
    fake.messageBoxes.QueueAnswer(mb::kAnswerYes);
    app::InstallScenery(app);
  }

  // Chooses spring on the season page and changes to it.
  void ChangeSeason(app::App& running) {
    app::HighlightSeason(running, 2);
    fake.messageBoxes.QueueAnswer(mb::kAnswerYes);
    app::InstallASeason(running);
  }

  // What other programs did to the installation since: a texture and a
  // pilots' file deleted, the list's entry removed, the simulator's file
  // back to its own bytes, a value of the entry deleted. A repair puts back
  // every one of them.
  void Damage() {
    for (const char* path : {"C:\\FS95\\Orvanne\\TEXTURE\\GRD2.R8", "C:\\FS95\\PILOTS\\ORV1.STN"}) {
      testing::ExpectOk(fake.files.DeleteFile(path));
    }
    testing::RemoveOurSceneryEntry(fake, platform::attr::kReadOnly | platform::attr::kHidden);
    fake.files.WriteFile("C:\\FS95\\scenery\\munich.bgl", testing::Bytes(5000, 'm'));
    ASSERT_TRUE(registry::RegDeleteValue(fake.registry, platform::kHkeyLocalMachine,
                                         product::kUninstallKey, "UninstallString"));
  }

  // The repair, answered Yes.
  void Repair(app::App& running) {
    fake.messageBoxes.QueueAnswer(mb::kAnswerYes);
    app::RepairInstallation(running);
  }

  // A new run of the program on the same machine, after a crash or to see
  // what a start makes of what is there.
  void StartAgain() {
    fake.calls->Restart();
    fake.calls->ClearFailure();
    fake.files.ClearFaults();
    fake.registry.ClearFaults();
    testing::AnswerLanguageDialog(fake);
    again = std::make_unique<app::App>(fake.platform);
    app::StartUp(*again);
  }

  // The trash can, answered Yes; true when the program ended.
  bool Uninstall(app::App& running) {
    fake.messageBoxes.QueueAnswer(mb::kAnswerYes);
    try {
      app::UninstallScenery(running);
      return false;  // it returns only when the program goes on
    } catch (const platform::memory::ProgramEnded&) {
      return true;
    }
  }

  // The program started as the work needs it, and damaged for a repair.
  void Prepare(Work work) {
    if (work == Work::kInstall) {
      Start();
      return;
    }
    StartInstalled();
    if (work == Work::kRepair) Damage();
  }

  void Run(Work work) {
    switch (work) {
      case Work::kInstall:
        Install();
        break;
      case Work::kSeason:
        ChangeSeason(app);
        break;
      case Work::kUninstall:
        Uninstall(app);
        break;
      case Work::kRepair:
        Repair(app);
        break;
    }
  }

  struct State {
    FileSnapshot files;
    RegistrySnapshot registry;
  };
  State Now() const { return {fake.files.Snapshot(), fake.registry.Snapshot()}; }

  std::unique_ptr<app::App> again;
};

// The names that differ from run to run (the log's and the backups') and the
// log's own lines, which a retried step writes twice, left out.
inline FileSnapshot Comparable(const FileSnapshot& files) {
  FileSnapshot result;
  for (const auto& [path, entry] : files) {
    std::string name = path;
    const std::size_t random = name.find("tolmarin-");
    if (random != std::string::npos) name.replace(random + 9, 16, "*");
    const bool log = name.size() > 4 && name.compare(name.size() - 4, 4, ".log") == 0;
    // A backup's number depends on the tries before it.
    if (name.find(".bak\\") != std::string::npos) {
      name = name.substr(0, name.find(".bak\\") + 5) + entry;
    }
    result[name] = log ? "the log" : entry;
  }
  return result;
}

inline RegistrySnapshot ComparableRegistry(RegistrySnapshot registry) {
  for (auto& [key, values] : registry) {
    for (const char* changing : {"InstallLog", "InstallLogDigest"}) {
      if (values.count(changing) != 0) values[changing] = "(present)";
    }
  }
  return registry;
}

enum class Outcome { kBefore, kComplete, kNeither };

inline Outcome Compare(const World::State& now, const World::State& before,
                       const World::State& complete) {
  // A season change undone leaves its lines in the installation's log.
  const FileSnapshot files = Comparable(now.files);
  const RegistrySnapshot registry = ComparableRegistry(now.registry);
  if (files == Comparable(before.files) && registry == ComparableRegistry(before.registry)) {
    return Outcome::kBefore;
  }
  if (files == Comparable(complete.files) && registry == ComparableRegistry(complete.registry)) {
    return Outcome::kComplete;
  }
  return Outcome::kNeither;
}

// What a clean run gives, and how many calls and changes it takes.
struct Reference {
  World::State before;
  World::State complete;
  int calls = 0;
  int changes = 0;
};

inline Reference CleanInstall() {
  World w;
  w.Start();
  Reference reference{w.Now(), {}, 0, 0};
  const int calls = w.fake.calls->Calls();
  const int changes = w.fake.calls->Mutations();
  w.Install();
  EXPECT_TRUE(w.app.state.Installed);
  reference.calls = w.fake.calls->Calls() - calls;
  reference.changes = w.fake.calls->Mutations() - changes;
  reference.complete = w.Now();
  return reference;
}

inline Reference CleanSeasonChange() {
  World w;
  w.StartInstalled();
  Reference reference{w.Now(), {}, 0, 0};
  const int calls = w.fake.calls->Calls();
  const int changes = w.fake.calls->Mutations();
  w.ChangeSeason(w.app);
  EXPECT_EQ(w.fake.registry.GetString(product::kRecordKey, "Season"), "2");
  reference.calls = w.fake.calls->Calls() - calls;
  reference.changes = w.fake.calls->Mutations() - changes;
  reference.complete = w.Now();
  return reference;
}

inline Reference CleanRepair() {
  World w;
  w.StartInstalled();
  w.Damage();
  Reference reference{w.Now(), {}, 0, 0};
  const int calls = w.fake.calls->Calls();
  const int changes = w.fake.calls->Mutations();
  w.Repair(w.app);
  EXPECT_EQ(w.fake.registry.GetString(product::kUninstallKey, "UninstallString").has_value(), true);
  reference.calls = w.fake.calls->Calls() - calls;
  reference.changes = w.fake.calls->Mutations() - changes;
  reference.complete = w.Now();
  return reference;
}

// How a state differs from the nearer of the two it should be.
inline std::string Difference(const World::State& now, const Reference& reference) {
  const std::string toBefore = testing::SnapshotDifference(reference.before.files, now.files) +
                               testing::SnapshotDifference(reference.before.registry, now.registry);
  const std::string toComplete =
      testing::SnapshotDifference(Comparable(reference.complete.files), Comparable(now.files)) +
      testing::SnapshotDifference(ComparableRegistry(reference.complete.registry),
                                  ComparableRegistry(now.registry));
  return toBefore.size() < toComplete.size() ? "differs from the state before:\n" + toBefore
                                             : "differs from the complete state:\n" + toComplete;
}

inline Reference CleanUninstall() {
  World w;
  w.StartInstalled();
  Reference reference{w.Now(), {}, 0, 0};
  const int calls = w.fake.calls->Calls();
  const int changes = w.fake.calls->Mutations();
  EXPECT_TRUE(w.Uninstall(w.app));
  EXPECT_FALSE(w.fake.registry.KeyExists(product::kRecordKey));
  reference.calls = w.fake.calls->Calls() - calls;
  reference.changes = w.fake.calls->Mutations() - changes;
  reference.complete = w.Now();
  return reference;
}

}  // namespace tolmarin::install
