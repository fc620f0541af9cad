// The power-cut sweep: the work is cut after each of its changes and each
// of its flushes (what is on the disk differs from one flush to the next),
// the machine loses what a cut of the given kind loses, and the program starts
// again. What that start leaves must be the state before the work or the
// complete work; no file of the user's is lost or damaged; the scenery list
// and the scenery file are whole; no work is left pointed at; the log is
// one the next work and the uninstall take up (it ends with its last
// trusted line, and the record's digest is its own); and the user is not
// told of lines the program did not write, since a cut writes none.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "files/digest.h"
#include "log/installation_log.h"
#include "log/trusted_log.h"
#include "unit/install/sweep_world.h"

namespace tolmarin::install {

using platform::memory::PowerCutKind;

struct CutSweep {
  Work work = Work::kInstall;
  PowerCutKind kind = PowerCutKind::kFlushedOnly;
  std::uint64_t seed = 0;  // of a seeded cut; each cut point mixes in its own
  bool volumeFlushes = true;
  bool untilAFault = false;   // stops at the first run that leaves something wrong
  bool lastCutFirst = false;  // cuts after the last change first, then back to the first
};

// The seeded cuts each sweep adds to the two fixed ones.
inline constexpr std::uint64_t kSeeds = 2;

// The sweeps a work goes through: only what was flushed kept, every change
// of names kept with every unflushed byte lost, and the seeded mixes.
inline std::vector<CutSweep> SweepsOf(Work work, bool volumeFlushes = true,
                                      std::uint64_t seeds = kSeeds) {
  std::vector<CutSweep> sweeps = {{work, PowerCutKind::kFlushedOnly, 0, volumeFlushes},
                                  {work, PowerCutKind::kEveryNameKept, 0, volumeFlushes}};
  for (std::uint64_t seed = 1; seed <= seeds; ++seed) {
    sweeps.push_back({work, PowerCutKind::kSeeded, seed, volumeFlushes});
  }
  return sweeps;
}

struct SweepResult {
  int runs = 0;
  int before = 0;
  int complete = 0;
  std::vector<std::string> faults;  // one for each run that left something wrong
};

inline constexpr platform::Status kCannotFlushVolume = 1;  // ERROR_INVALID_FUNCTION

inline const char* KindName(PowerCutKind kind) {
  switch (kind) {
    case PowerCutKind::kFlushedOnly:
      return "flushed only";
    case PowerCutKind::kEveryNameKept:
      return "every name kept";
    case PowerCutKind::kSeeded:
      return "seeded";
  }
  return "";
}

// What is wrong with the state a start after a cut left; empty when nothing.
inline std::string WhatIsWrong(World& w, const Reference& reference, std::size_t shownBefore,
                               Outcome outcome) {
  std::string wrong;
  if (outcome == Outcome::kNeither) wrong += Difference(w.Now(), reference);
  if (w.fake.registry.KeyExists(product::kUnfinishedKey)) wrong += "the pointer to work stays\n";
  bool usersFile = false;
  for (const std::string& path : w.fake.files.AllPaths()) {
    usersFile = usersFile || w.fake.files.ReadFile(path) == "the user's tour";
  }
  if (!usersFile) wrong += "the user's own file is lost\n";
  const World::State state = w.Now();
  for (const char* simulatorFile :
       {"C:\\FS95\\scenery\\world.vis", "C:\\FS95\\scenery\\munich.bgl"}) {
    const auto now = state.files.find(simulatorFile);
    const auto before = reference.before.files.find(simulatorFile);
    const auto complete = reference.complete.files.find(simulatorFile);
    if (now == state.files.end()) {
      wrong += std::string(simulatorFile) + " is gone\n";
    } else if (now->second != before->second && now->second != complete->second) {
      wrong += std::string(simulatorFile) + " is neither as it was nor as the work leaves it\n";
    }
  }
  const std::optional<std::string> logPath = w.Record("InstallLog");
  const std::optional<std::string> log =
      logPath ? w.fake.files.ReadFile(*logPath) : std::optional<std::string>();
  if (log) {
    const log::ParsedLog parsed = log::ParseLog(*log, log::KeysOf(w.fake.registry));
    if (parsed.trustedEnd != log->size()) wrong += "the log holds more than its trusted lines\n";
    if (w.Record("InstallLogDigest") != files::Sha256Hex(*log)) {
      wrong += "the record's digest is not the log's: the uninstall would not act on it\n";
    }
  }
  const auto& shown = w.fake.messageBoxes.Shown();
  std::string told;
  for (std::size_t i = shownBefore; i < shown.size(); ++i) told += "  " + shown[i].text + "\n";
  if (told.find("did not write") != std::string::npos) {
    wrong += "the user is told of lines the program did not write\n";
  }
  return wrong.empty() ? wrong : wrong + "told after the cut:\n" + told;
}

// The world a sweep's work starts in, durability tracked.
inline void PrepareCut(World& w, const CutSweep& sweep) {
  w.Prepare(sweep.work);
  w.fake.files.TrackDurability();
  w.fake.registry.TrackDurability();
  if (!sweep.volumeFlushes) {
    // As under Wine: the copies are flushed one by one instead.
    w.fake.files.FailOn(platform::memory::FsOp::kFlushVolume, "*", kCannotFlushVolume, 1, true);
  }
}

// The changes and flushes of the sweep's work run whole: the points it may
// be cut after.
inline int PointsOf(const CutSweep& sweep) {
  World w;
  PrepareCut(w, sweep);
  const int before = w.fake.calls->Points();
  w.Run(sweep.work);
  return w.fake.calls->Points() - before;
}

// One run: the work cut after `after` changes and flushes, the power cut, a
// new start.
inline std::string CutOnce(const CutSweep& sweep, const Reference& reference, int after,
                           Outcome& outcome) {
  World w;
  PrepareCut(w, sweep);
  w.fake.calls->CutAfter(after);
  try {
    w.Run(sweep.work);
  } catch (const platform::memory::SimulatedCrash&) {
  }
  const std::uint64_t seed = sweep.seed * 100'003 + static_cast<std::uint64_t>(after);
  w.fake.files.PowerCut(sweep.kind, seed);
  w.fake.registry.PowerCut(sweep.kind, seed);
  const std::size_t shownBefore = w.fake.messageBoxes.Shown().size();
  w.StartAgain();
  if (sweep.work == Work::kUninstall && w.fake.registry.KeyExists(product::kRecordKey)) {
    // The record kept: a second uninstall finishes it.
    w.Uninstall(*w.again);
  }
  outcome = Compare(w.Now(), reference.before, reference.complete);
  return WhatIsWrong(w, reference, shownBefore, outcome);
}

inline SweepResult CutAfterEachChange(const CutSweep& sweep, const Reference& reference) {
  SweepResult result;
  const int points = PointsOf(sweep);
  for (int i = 0; i < points; ++i) {
    const int after = sweep.lastCutFirst ? points - i : i + 1;
    Outcome outcome = Outcome::kNeither;
    const std::string wrong = CutOnce(sweep, reference, after, outcome);
    if (!wrong.empty()) {
      result.faults.push_back("cut (" + std::string(KindName(sweep.kind)) + ", seed " +
                              std::to_string(sweep.seed) + ") after " + std::to_string(after) +
                              " changes and flushes:\n" + wrong);
    }
    result.runs += 1;
    if (outcome == Outcome::kBefore) result.before += 1;
    if (outcome == Outcome::kComplete) result.complete += 1;
    if (sweep.untilAFault && !result.faults.empty()) break;
  }
  return result;
}

}  // namespace tolmarin::install
