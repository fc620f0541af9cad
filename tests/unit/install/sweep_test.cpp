// Sweeps over a whole install, a whole season change and a whole uninstall:
// every call of the file system and the registry made to fail in turn (once,
// and from then on), and a crash after every change followed by a new start.
// After each, the file system and the registry are as they were before, or
// the work is complete; never anything in between. An uninstall may also
// stop part-way with its record kept, and a second one then completes it.
#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <memory>
#include <string>

#include "app/commands.h"
#include "app/main_window_behaviour.h"
#include "app/startup.h"
#include "log/installation_log.h"
#include "platform/memory/call_sequence.h"
#include "registry/product.h"
#include "support/expect_ok.h"
#include "support/snapshots.h"
#include "unit/install/install_fixture.h"

namespace tolmarin::install {
namespace {

namespace mb = platform::mb;
namespace st = platform::status;
using platform::memory::FileSnapshot;
using platform::memory::RegistrySnapshot;
using platform::memory::SimulatedCrash;

// The user's answers: Yes to the question that starts the work; for the
// "Disk Error" dialog OK (try again), and Cancel or No where it offers them;
// OK to every message.
int Answer(const platform::memory::ShownBox& box) {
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

// The package and a simulator with a file of the user's where a package file
// goes, and a read-only, hidden scenery list.
struct World : testing::PackageWorld {
  World() {
    fake.registry.SetQuerySizeCountsZero(false);  // values come back byte for byte
    fake.files.WriteFile("C:\\FS95\\VIDEOS\\TOUR.VID", "the user's tour",
                         platform::attr::kReadOnly | platform::attr::kArchive);
    testing::ExpectOk(fake.files.SetAttributes(
        "C:\\FS95\\scenery\\world.vis", platform::attr::kReadOnly | platform::attr::kHidden));
    fake.messageBoxes.SetDefaultAnswer(Answer);
    // A folder dialog (the simulator's key cannot be read while the calls
    // fail) is cancelled; a language dialog answered English.
    fake.windowing.SetDefaultModalHandler([this](platform::WindowId dialog) {
      for (const char* button : {"btnCancel", "btnLanguage(0)"}) {
        const platform::ControlId control = fake.windowing.FindControl(dialog, button);
        if (control != platform::kNoControl) {
          fake.windowing.ClickControl(dialog, control);
          return;
        }
      }
    });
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

  struct State {
    FileSnapshot files;
    RegistrySnapshot registry;
  };
  State Now() const { return {fake.files.Snapshot(), fake.registry.Snapshot()}; }

  std::unique_ptr<app::App> again;
};

// The names that differ from run to run (the log's and the backups') and the
// log's own lines, which a retried step writes twice, left out.
FileSnapshot Comparable(const FileSnapshot& files) {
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

RegistrySnapshot ComparableRegistry(RegistrySnapshot registry) {
  for (auto& [key, values] : registry) {
    for (const char* changing : {"InstallLog", "InstallLogDigest"}) {
      if (values.count(changing) != 0) values[changing] = "(present)";
    }
  }
  return registry;
}

enum class Outcome { kBefore, kComplete, kNeither };

Outcome Compare(const World::State& now, const World::State& before, const World::State& complete) {
  // A season change undone leaves its lines in the installation's log.
  if (Comparable(now.files) == Comparable(before.files) &&
      ComparableRegistry(now.registry) == ComparableRegistry(before.registry)) {
    return Outcome::kBefore;
  }
  if (Comparable(now.files) == Comparable(complete.files) &&
      ComparableRegistry(now.registry) == ComparableRegistry(complete.registry)) {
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

Reference CleanInstall() {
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

Reference CleanSeasonChange() {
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

// How a state differs from the nearer of the two it should be.
std::string Difference(const World::State& now, const Reference& reference) {
  const std::string toBefore = testing::SnapshotDifference(reference.before.files, now.files) +
                               testing::SnapshotDifference(reference.before.registry, now.registry);
  const std::string toComplete =
      testing::SnapshotDifference(Comparable(reference.complete.files), Comparable(now.files)) +
      testing::SnapshotDifference(ComparableRegistry(reference.complete.registry),
                                  ComparableRegistry(now.registry));
  return toBefore.size() < toComplete.size() ? "differs from the state before:\n" + toBefore
                                             : "differs from the complete state:\n" + toComplete;
}

// Runs the work with the nth call failing (once, or from then on) and checks
// what it leaves; a state in between must be one the next start mends.
void FailEachCall(bool season, const Reference& reference, int& before, int& complete) {
  for (bool persistent : {false, true}) {
    for (int nth = 1; nth <= reference.calls; ++nth) {
      SCOPED_TRACE((persistent ? "from call " : "call ") + std::to_string(nth));
      World w;
      if (season) {
        w.StartInstalled();
      } else {
        w.Start();
      }
      w.fake.calls->FailNth(nth, st::kAccessDenied, persistent);
      try {
        if (season) {
          w.ChangeSeason(w.app);
        } else {
          w.Install();
        }
      } catch (const platform::memory::ProgramEnded&) {
        // Giving up on the scenery list ends the program, as it always did.
      }
      w.fake.calls->ClearFailure();
      Outcome outcome = Compare(w.Now(), reference.before, reference.complete);
      if (outcome == Outcome::kNeither || w.fake.registry.KeyExists(product::kUnfinishedKey)) {
        // What could not be done while the calls kept failing (putting back,
        // or the last of a complete work) is still marked unfinished, and
        // the next start finishes it.
        EXPECT_TRUE(w.fake.registry.KeyExists(product::kUnfinishedKey));
        w.StartAgain();
        outcome = Compare(w.Now(), reference.before, reference.complete);
      }
      EXPECT_NE(outcome, Outcome::kNeither) << Difference(w.Now(), reference);
      (outcome == Outcome::kBefore ? before : complete) += 1;
      EXPECT_FALSE(w.fake.registry.KeyExists(product::kUnfinishedKey));
    }
  }
}

// Crashes after each change, then starts the program again.
void CrashAfterEachChange(bool season, const Reference& reference, int& before, int& complete) {
  for (int after = 0; after <= reference.changes; ++after) {
    SCOPED_TRACE("crash after " + std::to_string(after) + " changes");
    World w;
    if (season) {
      w.StartInstalled();
    } else {
      w.Start();
    }
    w.fake.calls->CrashAfter(after);  // 0: at the first call
    try {
      if (season) {
        w.ChangeSeason(w.app);
      } else {
        w.Install();
      }
    } catch (const SimulatedCrash&) {
    }
    w.StartAgain();
    const Outcome outcome = Compare(w.Now(), reference.before, reference.complete);
    EXPECT_NE(outcome, Outcome::kNeither) << Difference(w.Now(), reference);
    (outcome == Outcome::kBefore ? before : complete) += 1;
    EXPECT_FALSE(w.fake.registry.KeyExists(product::kUnfinishedKey));
  }
}

TEST(InstallSweep, EveryCallFailingInTurnLeavesTheStateBeforeOrTheCompleteInstallation) {
  const Reference reference = CleanInstall();
  ASSERT_GT(reference.calls, 100);
  int before = 0;
  int complete = 0;
  FailEachCall(false, reference, before, complete);
  std::cout << "install, " << reference.calls
            << " calls failed in turn, once and from then on: " << before
            << " runs left the state before, " << complete << " the complete installation\n";
  EXPECT_GT(before, 0);
  EXPECT_GT(complete, 0);
}

TEST(InstallSweep, ACrashAfterEveryChangeIsMendedByTheNextStart) {
  const Reference reference = CleanInstall();
  int before = 0;
  int complete = 0;
  CrashAfterEachChange(false, reference, before, complete);
  std::cout << "install, a crash after each of " << reference.changes << " changes: " << before
            << " starts restored the state before, " << complete
            << " found the installation complete\n";
  EXPECT_GT(before, 0);
  EXPECT_GT(complete, 0);
}

TEST(SeasonSweep, EveryCallFailingInTurnLeavesThePreviousSeasonOrTheNewOne) {
  const Reference reference = CleanSeasonChange();
  int before = 0;
  int complete = 0;
  FailEachCall(true, reference, before, complete);
  std::cout << "season change, " << reference.calls
            << " calls failed in turn, once and from then on: " << before
            << " runs left the season before, " << complete << " the new season\n";
  EXPECT_GT(before, 0);
  EXPECT_GT(complete, 0);
}

TEST(SeasonSweep, ACrashAfterEveryChangeIsMendedByTheNextStart) {
  const Reference reference = CleanSeasonChange();
  int before = 0;
  int complete = 0;
  CrashAfterEachChange(true, reference, before, complete);
  std::cout << "season change, a crash after each of " << reference.changes
            << " changes: " << before << " starts restored the season before, " << complete
            << " found the new season\n";
  EXPECT_GT(before, 0);
  EXPECT_GT(complete, 0);
}

Reference CleanUninstall() {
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

// What must hold whenever an uninstall stops: the entry in the system's list
// never outlives the record, the simulator's list never names a scenery
// whose record is gone, and the user's own file is somewhere.
void ExpectConsistent(World& w) {
  const bool recorded = w.fake.registry.KeyExists(product::kRecordKey);
  EXPECT_TRUE(recorded || !w.fake.registry.KeyExists(product::kUninstallKey))
      << "an entry with no record";
  if (!recorded) {
    const std::string list = w.fake.files.ReadFile("C:\\FS95\\scenery\\world.vis").value_or("");
    EXPECT_EQ(list.find("Durirezo Orvanne"), std::string::npos)
        << "the list names a scenery with no record";
  }
  bool userFile = false;
  for (const std::string& path : w.fake.files.AllPaths()) {
    userFile = userFile || w.fake.files.ReadFile(path) == "the user's tour";
  }
  EXPECT_TRUE(userFile) << "the user's own file is lost";
}

// Runs the uninstall with `fault` set up, then does what a user does next:
// starts the program again, and uninstalls again while the record is there.
// At the end the scenery is gone and all is as before it was installed.
struct UninstallCounts {
  int atOnce = 0;     // the first uninstall, or the start after it, completed it
  int secondRun = 0;  // a second uninstall was needed
};

void UninstallThenMend(const Reference& reference, const std::function<void(World&)>& fault,
                       UninstallCounts& counts) {
  World w;
  w.StartInstalled();
  fault(w);
  try {
    w.Uninstall(w.app);
  } catch (const SimulatedCrash&) {
  }
  w.fake.calls->ClearFailure();
  w.fake.files.ClearFaults();
  w.fake.registry.ClearFaults();
  ExpectConsistent(w);
  w.StartAgain();
  ExpectConsistent(w);
  EXPECT_FALSE(w.fake.registry.KeyExists(product::kUnfinishedKey));
  if (w.fake.registry.KeyExists(product::kRecordKey)) {
    ++counts.secondRun;
    EXPECT_TRUE(w.Uninstall(*w.again));
  } else {
    ++counts.atOnce;
  }
  EXPECT_EQ(Compare(w.Now(), reference.before, reference.complete), Outcome::kComplete)
      << Difference(w.Now(), reference);
  EXPECT_FALSE(w.fake.registry.KeyExists(product::kUnfinishedKey));
}

TEST(UninstallSweep, EveryCallFailingInTurnLeavesARecordToFinishWithOrNothing) {
  const Reference reference = CleanUninstall();
  ASSERT_GT(reference.calls, 50);
  UninstallCounts counts;
  for (bool persistent : {false, true}) {
    for (int nth = 1; nth <= reference.calls; ++nth) {
      SCOPED_TRACE((persistent ? "from call " : "call ") + std::to_string(nth));
      UninstallThenMend(
          reference, [&](World& w) { w.fake.calls->FailNth(nth, st::kAccessDenied, persistent); },
          counts);
    }
  }
  std::cout << "uninstall, " << reference.calls
            << " calls failed in turn, once and from then on: " << counts.atOnce
            << " runs removed everything, " << counts.secondRun
            << " kept the record and a second uninstall finished\n";
  EXPECT_GT(counts.atOnce, 0);
  EXPECT_GT(counts.secondRun, 0);
}

TEST(UninstallSweep, ACrashAfterEveryChangeIsFinishedByTheNextStart) {
  const Reference reference = CleanUninstall();
  UninstallCounts counts;
  for (int after = 0; after <= reference.changes; ++after) {
    SCOPED_TRACE("crash after " + std::to_string(after) + " changes");
    UninstallThenMend(
        reference, [&](World& w) { w.fake.calls->CrashAfter(after); }, counts);
  }
  std::cout << "uninstall, a crash after each of " << reference.changes
            << " changes: " << counts.atOnce << " were finished by the next start, "
            << counts.secondRun << " by a second uninstall\n";
  EXPECT_GT(counts.atOnce, 0);
}

}  // namespace
}  // namespace tolmarin::install
