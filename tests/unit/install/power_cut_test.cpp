// Power cuts during an install, a season change, a repair and an uninstall, after
// every change (power_cut_sweep.h): with only what was flushed kept, with
// every change of names kept and every unflushed byte lost, and seeded
// mixes of the two with gaps and junk in what was not flushed.
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "unit/install/power_cut_sweep.h"

namespace tolmarin::install {
namespace {

// Every kind of cut after each change; each run must be sound.
SweepResult SweepEveryKind(Work work, const Reference& reference, bool volumeFlushes = true,
                           std::uint64_t seeds = kSeeds) {
  SweepResult all;
  for (const CutSweep& sweep : SweepsOf(work, volumeFlushes, seeds)) {
    const SweepResult result = CutAfterEachChange(sweep, reference);
    std::cout << KindName(sweep.kind)
              << (sweep.kind == PowerCutKind::kSeeded ? " (seed " + std::to_string(sweep.seed) + ")"
                                                      : std::string())
              << ": " << result.runs << " runs, " << result.before << " left the state before, "
              << result.complete << " the complete work\n";
    all.runs += result.runs;
    all.before += result.before;
    all.complete += result.complete;
    all.faults.insert(all.faults.end(), result.faults.begin(), result.faults.end());
  }
  for (std::size_t i = 0; i < all.faults.size() && i < 3; ++i) ADD_FAILURE() << all.faults[i];
  EXPECT_EQ(all.faults.size(), 0u) << "runs that left something wrong";
  return all;
}

TEST(PowerCut, AnInstallIsUndoneOrCompleteAfterACutAnywhere) {
  const Reference reference = CleanInstall();
  std::cout << "install, cut after each change and flush:\n";
  const SweepResult result = SweepEveryKind(Work::kInstall, reference);
  EXPECT_GT(result.before, 0);
}

TEST(PowerCut, WhereNoVolumeCanBeFlushedEachCopyIs) {
  const Reference reference = CleanInstall();
  std::cout << "install without a volume's flush, cut after each change and flush:\n";
  // Only the copies' flushes differ from the sweep above: one seed is enough.
  SweepEveryKind(Work::kInstall, reference, false, 1);
}

// The sweep above reaches the flush of a large copy that begins while the
// copy goes on: the copy is opened for it before the last copy is made.
TEST(PowerCut, TheSweepsLargeCopyIsFlushedWhileTheCopyGoesOn) {
  using platform::memory::FsOp;
  const auto call = [](FsOp op, const std::string& path) {
    return "file op " + std::to_string(static_cast<int>(op)) + " " + path;
  };
  World w;
  w.Start();
  w.fake.files.FailOn(FsOp::kFlushVolume, "*", kCannotFlushVolume, 1, true);
  std::vector<std::string> calls;
  w.fake.calls->Observe([&](int, const std::string& what) { calls.push_back(what); });
  w.Install();
  ASSERT_TRUE(w.app.state.Installed);
  const auto first = [&](const std::string& what) {
    return std::find(calls.begin(), calls.end(), what) - calls.begin();
  };
  const std::string large = "C:\\FS95\\Orvanne\\TEXTURE\\TERRAIN.R8";
  const auto handedOver = first(call(FsOp::kOpen, large));
  EXPECT_LT(first(call(FsOp::kCreateNew, large)), handedOver);
  EXPECT_LT(handedOver, first(call(FsOp::kCreateNew, "C:\\FS95\\VIDEOS\\TOUR.VID")));
}

// The flushes an install makes: the scenery folder's files need none of
// their own, however many the package has.
TEST(PowerCut, TheScenerysOwnFilesNeedNoFlushOfTheirOwn) {
  using platform::memory::FsOp;
  const auto flushes = [](int extraFiles) {
    World w;
    for (int i = 0; i < extraFiles; ++i) {
      w.fake.files.WriteFile("D:\\Pkg\\SCENERY\\X" + std::to_string(i) + ".BGL", "more");
    }
    w.Start();
    w.Install();
    EXPECT_TRUE(w.fake.files.ReadFile("C:\\FS95\\Orvanne\\SCENERY\\X0.BGL") || extraFiles == 0);
    return std::vector<int>{
        w.fake.files.CallCount(FsOp::kFlush), w.fake.files.CallCount(FsOp::kFlushFolder),
        w.fake.files.CallCount(FsOp::kFlushVolume), w.fake.registry.FlushCount()};
  };
  const std::vector<int> few = flushes(0);
  std::cout << "install: " << few[0] << " file flushes, " << few[1] << " folder flushes, " << few[2]
            << " volume flushes, " << few[3] << " registry flushes\n";
  EXPECT_EQ(flushes(40), few);
}

TEST(PowerCut, ASeasonChangeIsUndoneOrCompleteAfterACutAnywhere) {
  const Reference reference = CleanSeasonChange();
  std::cout << "season change, cut after each change and flush:\n";
  SweepEveryKind(Work::kSeason, reference);
}

TEST(PowerCut, ARepairIsUndoneOrCompleteAfterACutAnywhere) {
  const Reference reference = CleanRepair();
  std::cout << "repair, cut after each of " << reference.changes << " changes:\n";
  const SweepResult result = SweepEveryKind(Work::kRepair, reference);
  EXPECT_GT(result.complete, 0);
}

TEST(PowerCut, AnUninstallIsFinishedAfterACutAnywhere) {
  const Reference reference = CleanUninstall();
  std::cout << "uninstall, cut after each change and flush:\n";
  const SweepResult result = SweepEveryKind(Work::kUninstall, reference);
  EXPECT_EQ(result.complete, result.runs);
}

}  // namespace
}  // namespace tolmarin::install
