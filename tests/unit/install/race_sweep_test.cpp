// Another user swaps a folder the work uses for a link to a folder of the
// victim's, between any two calls of an install, an uninstall or the start
// that recovers an interrupted install. Whatever the work then does or
// gives up, nothing in the victim's folder changes: every write, move and
// delete goes through a handle checked to be where its name says.
#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <memory>
#include <string>

#include "app/commands.h"
#include "app/startup.h"
#include "support/expect_ok.h"
#include "unit/install/install_fixture.h"
#include "unit/install/sweep_world.h"

namespace tolmarin::install {
namespace {

using platform::memory::ProgramEnded;

constexpr char kVictim[] = "C:\\Victim";

struct RaceWorld : testing::PackageWorld {
  RaceWorld() {
    AnswerAsTheSweepsDo(fake);
    // A copy large enough to be handed to the flush while the copy goes on:
    // it is opened again by its name, where a link may have taken its place.
    static const std::string large = testing::Bytes(World::kLargeCopy, 't');
    fake.files.WriteFile("D:\\Pkg\\TEXTURE\\TERRAIN.R8", large);
    // Files by the names the work writes, in the places it writes them.
    for (const char* name : {"ORV1.STN", "ORV2.STN", "TOUR.VID", "world.vis", "munich.bgl",
                             "AREA.BGL", "SCENERY\\ORV.BGL", "TEXTURE\\GRD1.R8",
                             "TEXTURE\\TERRAIN.R8", "Uninstall\\tolmarin.exe"}) {
      fake.files.WriteFile(std::string(kVictim) + "\\" + name, std::string("the victim's ") + name);
    }
  }

  FileSnapshot Victim() const {
    FileSnapshot victim;
    for (const auto& [path, entry] : fake.files.Snapshot()) {
      if (path.rfind(kVictim, 0) == 0) victim[path] = entry;
    }
    return victim;
  }

  // Before call `at` from now, `folder` goes aside and a link to the
  // victim's folder takes its name, if the folder is there by then.
  void SwapAt(int at, const std::string& folder) {
    const int base = fake.calls->Calls();
    fake.calls->Observe([this, at, base, folder](int call, const std::string&) {
      if (call != base + at) return;
      if (fake.files.Rename(folder, folder + "-aside")) {
        fake.files.MakeLink(folder, kVictim);
        swapped = true;
      }
    });
  }

  void Install(app::App& running) {
    fake.messageBoxes.QueueAnswer(mb::kAnswerYes);
    try {
      app::InstallScenery(running);
    } catch (const ProgramEnded&) {
    }
  }

  void Uninstall() {
    fake.messageBoxes.QueueAnswer(mb::kAnswerYes);
    try {
      app::UninstallScenery(app);
    } catch (const ProgramEnded&) {
    }
  }

  void StartAgain() {
    fake.calls->Restart();
    testing::AnswerLanguageDialog(fake);
    again = std::make_unique<app::App>(fake.platform);
    try {
      app::StartUp(*again);
    } catch (const ProgramEnded&) {
    }
  }

  std::unique_ptr<app::App> again;
  bool swapped = false;
};

enum class Work { kInstall, kUninstall, kRecovery };

// How many calls the work makes when nobody interferes.
int CallsOf(Work work) {
  RaceWorld w;
  if (work == Work::kUninstall) {
    w.StartInstalled();
  } else {
    w.Start();
  }
  if (work == Work::kRecovery) {
    w.fake.calls->CrashAfter(60);
    EXPECT_THROW(w.Install(w.app), SimulatedCrash);
  }
  const int before = w.fake.calls->Calls();
  if (work == Work::kInstall) w.Install(w.app);
  if (work == Work::kUninstall) w.Uninstall();
  if (work == Work::kRecovery) w.StartAgain();
  return w.fake.calls->Calls() - before;
}

void SweepSwaps(Work work, const std::string& folder) {
  const int calls = CallsOf(work);
  int swaps = 0;
  int unchanged = 0;
  for (int at = 1; at <= calls; ++at) {
    SCOPED_TRACE(folder + " swapped before call " + std::to_string(at));
    RaceWorld w;
    if (work == Work::kUninstall) {
      w.StartInstalled();
    } else {
      w.Start();
    }
    if (work == Work::kRecovery) {
      w.fake.calls->CrashAfter(60);
      EXPECT_THROW(w.Install(w.app), SimulatedCrash);
      w.fake.calls->Restart();
    }
    const FileSnapshot victim = w.Victim();
    w.SwapAt(at, folder);
    if (work == Work::kInstall) w.Install(w.app);
    if (work == Work::kUninstall) w.Uninstall();
    if (work == Work::kRecovery) w.StartAgain();
    w.fake.calls->Observe(nullptr);
    // And what the next start makes of it, with the link still there.
    w.StartAgain();
    EXPECT_EQ(w.Victim(), victim);
    swaps += w.swapped ? 1 : 0;
    unchanged += w.Victim() == victim ? 1 : 0;
  }
  std::cout << folder << " swapped for a link before each of " << calls << " calls: " << swaps
            << " swaps; the victim's folder unchanged after " << unchanged << " runs\n";
  EXPECT_GT(swaps, 0);
}

TEST(RaceSweep, AnInstallNeverWritesThroughAFolderSwappedForALink) {
  SweepSwaps(Work::kInstall, "C:\\FS95\\PILOTS");
  SweepSwaps(Work::kInstall, "C:\\FS95\\Orvanne");
}

TEST(RaceSweep, AnUninstallNeverDeletesThroughAFolderSwappedForALink) {
  SweepSwaps(Work::kUninstall, "C:\\FS95\\PILOTS");
  SweepSwaps(Work::kUninstall, "C:\\FS95\\Orvanne");
  SweepSwaps(Work::kUninstall, "C:\\FS95\\scenery");
}

TEST(RaceSweep, RecoveryNeverActsThroughAFolderSwappedForALink) {
  SweepSwaps(Work::kRecovery, "C:\\FS95\\PILOTS");
  SweepSwaps(Work::kRecovery, "C:\\FS95\\Orvanne");
}

}  // namespace
}  // namespace tolmarin::install
