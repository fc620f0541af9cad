// What the power-cut sweeps must catch, and cuts that once left the
// installation stuck: each flush the work leaves out on purpose is found
// by the cut that keeps every change of names and by each seeded sweep; a
// log whose unflushed line was zeroed with a whole line after it is cut
// back to its trusted lines, without a word, and later work goes on; so
// does an install whose log's first line never reached the disk.
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <string>

#include "log/dropped_flush.h"
#include "unit/install/power_cut_sweep.h"

namespace tolmarin::install {
namespace {

using log::DroppedFlush;

// Drops `flush` while it lives.
class Dropping {
 public:
  explicit Dropping(DroppedFlush flush) { log::DropFlush(flush); }
  ~Dropping() { log::DropFlush(DroppedFlush::kNone); }
  Dropping(const Dropping&) = delete;
  Dropping& operator=(const Dropping&) = delete;
};

struct Planted {
  const char* what;
  DroppedFlush flush;
  bool volumeFlushes;
  bool lastCutFirst;  // where the fault shows first, to find it in few runs
};

TEST(PowerCutFaults, EverySweepButTheFlushedOnlyOneCatchesADroppedFlush) {
  // The patched copy's bytes go to the disk with the volume's flush before
  // the commit where the volume can be flushed; where it cannot (Wine), its
  // own flush is the only one, and a cut after the commit shows it missing.
  const Planted planted[] = {
      {"the move line's flush ahead", DroppedFlush::kMoveLine, true, false},
      {"the patched copy's flush before it takes munich.bgl's place, each copy flushed on its own",
       DroppedFlush::kPatchedCopy, false, true},
      {"the copies' flush moved after the commit line's, each copy flushed on its own",
       DroppedFlush::kCopiesAfterCommit, false, true},
  };
  const Reference reference = CleanInstall();
  for (const Planted& fault : planted) {
    SCOPED_TRACE(fault.what);
    const Dropping dropping(fault.flush);
    for (CutSweep sweep : SweepsOf(Work::kInstall, fault.volumeFlushes)) {
      // A flush left out loses nothing when only what was flushed is kept.
      if (sweep.kind == PowerCutKind::kFlushedOnly) continue;
      sweep.untilAFault = true;
      sweep.lastCutFirst = fault.lastCutFirst;
      const SweepResult result = CutAfterEachChange(sweep, reference);
      EXPECT_FALSE(result.faults.empty())
          << KindName(sweep.kind) << ", seed " << sweep.seed << ": " << result.runs << " runs";
      std::cout << fault.what << ": " << KindName(sweep.kind) << " (seed " << sweep.seed
                << ") caught it after " << result.runs << " runs\n";
    }
  }
}

// Cut while a season change's "folder" line is written and not yet flushed,
// the "stamp" line before it (not flushed either) zeroed on the disk, the
// "folder" line whole: what a disk that wrote the later sector first leaves.
TEST(PowerCutFaults, AZeroedLineWithAWholeOneAfterItLeavesNoOneStuck) {
  const Reference reference = CleanSeasonChange();
  bool found = false;
  for (int after = 1; after <= reference.changes && !found; ++after) {
    World w;
    w.StartInstalled();
    const std::string logPath = *w.Record("InstallLog");
    w.fake.files.TrackDurability();
    w.fake.registry.TrackDurability();
    w.fake.calls->CrashAfter(after);
    EXPECT_THROW(w.ChangeSeason(w.app), platform::memory::SimulatedCrash);
    std::string log = *w.fake.files.ReadFile(logPath);
    const std::size_t folder = log.rfind("\tfolder\t");
    const std::size_t stamp = log.rfind("\tstamp\t");
    // The last line a folder's, the one before it a stamp's.
    if (folder == std::string::npos || stamp == std::string::npos || stamp > folder ||
        log.find('\n', stamp) != log.rfind('\n', folder)) {
      continue;
    }
    found = true;
    SCOPED_TRACE("cut after " + std::to_string(after) + " changes");
    const std::size_t start = log.rfind('\n', stamp) + 1;
    const std::size_t end = log.find('\n', stamp) + 1;
    std::fill(log.begin() + static_cast<std::ptrdiff_t>(start),
              log.begin() + static_cast<std::ptrdiff_t>(end), '\0');
    w.fake.files.PowerCut(PowerCutKind::kEveryNameKept);
    w.fake.registry.PowerCut(PowerCutKind::kEveryNameKept);
    w.fake.files.WriteFile(logPath, log);

    const std::size_t shownBefore = w.fake.messageBoxes.Shown().size();
    w.StartAgain();
    const Outcome outcome = Compare(w.Now(), reference.before, reference.complete);
    EXPECT_EQ(WhatIsWrong(w, reference, shownBefore, outcome), "");
    // A second start finds nothing to do, and the season change goes through.
    const std::size_t shownAgain = w.fake.messageBoxes.Shown().size();
    w.StartAgain();
    EXPECT_EQ(w.fake.messageBoxes.Shown().size(), shownAgain);
    w.ChangeSeason(*w.again);
    EXPECT_EQ(w.Record("Season"), "2") << w.fake.messageBoxes.Shown().back().text;
  }
  EXPECT_TRUE(found) << "no cut leaves a folder's line after a stamp's";
}

// An install cut before its log's first flush: the header never reached the
// disk, and what the cut left of it is no line at all. The next start takes
// the install back without a word, and a new install goes through.
TEST(PowerCutFaults, ALogWithoutItsFirstLineLeavesNoOneStuck) {
  const Reference reference = CleanInstall();
  std::string junk(98, '\0');
  for (std::size_t i = 0; i < junk.size(); ++i) junk[i] = static_cast<char>(0x80 + i * 37);
  const struct {
    const char* what;
    std::string left;
  } cuts[] = {
      {"nothing", ""},
      {"zeros", std::string(98, '\0')},
      {"junk", junk},
      {"junk holding a line break", junk.substr(0, 40) + "\r\n" + junk.substr(42)},
      {"the header cut short", "tolmarin-log 2\te2"},
      {"zeros, then the end of the begin line", std::string(512, '\0') + "\tmade\t5f1e\r\n"},
  };
  // The cut right after the header is written, before the log's first flush.
  int headerWritten = 0;
  std::string logPath;
  while (logPath.empty()) {
    World w;
    w.Start();
    w.fake.calls->CutAfter(++headerWritten);
    EXPECT_THROW(w.Install(), platform::memory::SimulatedCrash);
    const std::optional<std::string> log =
        w.fake.registry.GetString(product::kUnfinishedKey, "Log");
    const std::optional<std::string> bytes = log ? w.fake.files.ReadFile(*log) : std::nullopt;
    if (bytes && bytes->rfind("tolmarin-log 2\t", 0) == 0 &&
        bytes->find('\n') + 1 == bytes->size()) {
      logPath = *log;
    }
  }
  for (const auto& cut : cuts) {
    SCOPED_TRACE(cut.what);
    World w;
    w.Start();
    w.fake.files.TrackDurability();
    w.fake.registry.TrackDurability();
    w.fake.calls->CutAfter(headerWritten);
    EXPECT_THROW(w.Install(), platform::memory::SimulatedCrash);
    w.fake.files.PowerCut(PowerCutKind::kEveryNameKept);
    w.fake.registry.PowerCut(PowerCutKind::kEveryNameKept);
    ASSERT_EQ(w.fake.files.ReadFile(logPath), "");
    w.fake.files.WriteFile(logPath, cut.left);

    const std::size_t shownBefore = w.fake.messageBoxes.Shown().size();
    w.StartAgain();
    const Outcome outcome = Compare(w.Now(), reference.before, reference.complete);
    EXPECT_EQ(outcome, Outcome::kBefore);
    EXPECT_EQ(WhatIsWrong(w, reference, shownBefore, outcome), "");
    // Told only that the install was put back.
    const auto& shown = w.fake.messageBoxes.Shown();
    ASSERT_EQ(shown.size(), shownBefore + 1);
    EXPECT_NE(shown.back().text.find("has been put back as it was"), std::string::npos)
        << shown.back().text;
    w.fake.messageBoxes.QueueAnswer(mb::kAnswerYes);
    app::InstallScenery(*w.again);
    EXPECT_TRUE(w.again->state.Installed);
  }
}

}  // namespace
}  // namespace tolmarin::install
