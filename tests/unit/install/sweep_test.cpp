// Sweeps over a whole install, a whole season change, a whole repair and a
// whole uninstall: every call of the file system and the registry made to
// fail in turn (once, and from then on), and a crash after every change
// followed by a new start.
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
#include "unit/install/sweep_world.h"

namespace tolmarin::install {
namespace {

// Runs the work with the nth call failing (once, or from then on) and checks
// what it leaves; a state in between must be one the next start mends.
void FailEachCall(Work work, const Reference& reference, int& before, int& complete) {
  for (bool persistent : {false, true}) {
    for (int nth = 1; nth <= reference.calls; ++nth) {
      SCOPED_TRACE((persistent ? "from call " : "call ") + std::to_string(nth));
      World w;
      w.Prepare(work);
      w.fake.calls->FailNth(nth, st::kAccessDenied, persistent);
      try {
        w.Run(work);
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
void CrashAfterEachChange(Work work, const Reference& reference, int& before, int& complete) {
  for (int after = 0; after <= reference.changes; ++after) {
    SCOPED_TRACE("crash after " + std::to_string(after) + " changes");
    World w;
    w.Prepare(work);
    w.fake.calls->CrashAfter(after);  // 0: at the first call
    try {
      w.Run(work);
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
  FailEachCall(Work::kInstall, reference, before, complete);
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
  CrashAfterEachChange(Work::kInstall, reference, before, complete);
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
  FailEachCall(Work::kSeason, reference, before, complete);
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
  CrashAfterEachChange(Work::kSeason, reference, before, complete);
  std::cout << "season change, a crash after each of " << reference.changes
            << " changes: " << before << " starts restored the season before, " << complete
            << " found the new season\n";
  EXPECT_GT(before, 0);
  EXPECT_GT(complete, 0);
}

TEST(RepairSweep, EveryCallFailingInTurnLeavesTheDamageOrTheRepair) {
  const Reference reference = CleanRepair();
  int before = 0;
  int complete = 0;
  FailEachCall(Work::kRepair, reference, before, complete);
  std::cout << "repair, " << reference.calls
            << " calls failed in turn, once and from then on: " << before
            << " runs left the damage as it was, " << complete << " the installation repaired\n";
  EXPECT_GT(before, 0);
  EXPECT_GT(complete, 0);
}

TEST(RepairSweep, ACrashAfterEveryChangeIsMendedByTheNextStart) {
  const Reference reference = CleanRepair();
  int before = 0;
  int complete = 0;
  CrashAfterEachChange(Work::kRepair, reference, before, complete);
  std::cout << "repair, a crash after each of " << reference.changes << " changes: " << before
            << " starts put the damage back as it was, " << complete
            << " found the installation repaired\n";
  EXPECT_GT(before, 0);
  EXPECT_GT(complete, 0);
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
