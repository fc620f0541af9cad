// Power cuts during an install, a season change and an uninstall: after
// every change the machine loses what was not on the disk (all of it, or in
// the harsh variant some of it, chosen by a seed), then the program starts
// again. The state is the one before the work or the complete work; no file
// of the user's is lost or damaged; the scenery list and the scenery file
// are whole.
#include <gtest/gtest.h>

#include <iostream>
#include <string>

#include "unit/install/sweep_world.h"

namespace tolmarin::install {
namespace {

enum class Work { kInstall, kSeason, kUninstall };

// The user's own files, and the simulator's two that the work replaces,
// as they must be in either state.
void ExpectWhole(World& w, const Reference& reference) {
  bool usersFile = false;
  for (const std::string& path : w.fake.files.AllPaths()) {
    usersFile = usersFile || w.fake.files.ReadFile(path) == "the user's tour";
  }
  EXPECT_TRUE(usersFile) << "the user's own file is lost";
  const World::State state = w.Now();
  for (const char* simulatorFile :
       {"C:\\FS95\\scenery\\world.vis", "C:\\FS95\\scenery\\munich.bgl"}) {
    const auto now = state.files.find(simulatorFile);
    const auto before = reference.before.files.find(simulatorFile);
    const auto complete = reference.complete.files.find(simulatorFile);
    ASSERT_NE(now, state.files.end()) << simulatorFile << " is gone";
    EXPECT_TRUE(now->second == before->second || now->second == complete->second)
        << simulatorFile << " is neither as it was nor as the work leaves it";
  }
}

// What the user was told after the cut, to see why a start left a state.
std::string ShownSince(World& w, std::size_t first) {
  std::string told = "told after the cut:\n";
  const auto& shown = w.fake.messageBoxes.Shown();
  for (std::size_t i = first; i < shown.size(); ++i) told += "  " + shown[i].text + "\n";
  return told;
}

constexpr platform::Status kCannotFlushVolume = 1;  // ERROR_INVALID_FUNCTION

struct Counts {
  int runs = 0;
  int before = 0;
  int complete = 0;
};

Counts CutAfterEachChange(Work work, const Reference& reference, bool harsh, int seeds,
                          bool volumeFlushes = true) {
  Counts counts;
  for (int after = 1; after <= reference.changes; ++after) {
    for (int seed = 0; seed < seeds; ++seed) {
      SCOPED_TRACE((harsh ? "harsh cut, seed " + std::to_string(seed) + ", " : "cut ") + "after " +
                   std::to_string(after) + " changes");
      World w;
      if (work == Work::kInstall) {
        w.Start();
      } else {
        w.StartInstalled();
      }
      w.fake.files.TrackDurability();
      w.fake.registry.TrackDurability();
      if (!volumeFlushes) {
        // As under Wine: the copies are flushed one by one instead.
        w.fake.files.FailOn(platform::memory::FsOp::kFlushVolume, "*", kCannotFlushVolume, 1, true);
      }
      w.fake.calls->CrashAfter(after);
      try {
        if (work == Work::kInstall) w.Install();
        if (work == Work::kSeason) w.ChangeSeason(w.app);
        if (work == Work::kUninstall) w.Uninstall(w.app);
      } catch (const platform::memory::SimulatedCrash&) {
      }
      const auto cutSeed = static_cast<std::uint64_t>(after * 1000 + seed);
      w.fake.files.PowerCut(harsh, cutSeed);
      w.fake.registry.PowerCut(harsh, cutSeed);
      const std::size_t shownBefore = w.fake.messageBoxes.Shown().size();
      w.StartAgain();
      if (work == Work::kUninstall && w.fake.registry.KeyExists(product::kRecordKey)) {
        // The record kept: a second uninstall finishes it.
        w.Uninstall(*w.again);
      }
      const Outcome outcome = Compare(w.Now(), reference.before, reference.complete);
      EXPECT_NE(outcome, Outcome::kNeither)
          << Difference(w.Now(), reference) << ShownSince(w, shownBefore);
      EXPECT_FALSE(w.fake.registry.KeyExists(product::kUnfinishedKey));
      ExpectWhole(w, reference);
      counts.runs += 1;
      (outcome == Outcome::kBefore ? counts.before : counts.complete) += 1;
    }
  }
  return counts;
}

void Report(const char* work, const Reference& reference, bool harsh, const Counts& counts) {
  std::cout << work << (harsh ? ", harsh power cuts" : ", power cuts") << " after each of "
            << reference.changes << " changes: " << counts.runs << " runs, " << counts.before
            << " left the state before, " << counts.complete << " the complete work\n";
}

TEST(PowerCut, AnInstallIsUndoneOrCompleteAfterACutAnywhere) {
  const Reference reference = CleanInstall();
  for (bool harsh : {false, true}) {
    const Counts counts = CutAfterEachChange(Work::kInstall, reference, harsh, harsh ? 2 : 1);
    Report("install", reference, harsh, counts);
    EXPECT_GT(counts.before, 0);
  }
}

TEST(PowerCut, WhereNoVolumeCanBeFlushedEachCopyIs) {
  const Reference reference = CleanInstall();
  const Counts counts = CutAfterEachChange(Work::kInstall, reference, true, 1, false);
  Report("install without a volume's flush", reference, true, counts);
}

TEST(PowerCut, ASeasonChangeIsUndoneOrCompleteAfterACutAnywhere) {
  const Reference reference = CleanSeasonChange();
  for (bool harsh : {false, true}) {
    const Counts counts = CutAfterEachChange(Work::kSeason, reference, harsh, harsh ? 3 : 1);
    Report("season change", reference, harsh, counts);
  }
}

TEST(PowerCut, AnUninstallIsFinishedAfterACutAnywhere) {
  const Reference reference = CleanUninstall();
  for (bool harsh : {false, true}) {
    const Counts counts = CutAfterEachChange(Work::kUninstall, reference, harsh, harsh ? 3 : 1);
    Report("uninstall", reference, harsh, counts);
    EXPECT_EQ(counts.complete, counts.runs);
  }
}

}  // namespace
}  // namespace tolmarin::install
