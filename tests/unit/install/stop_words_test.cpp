// An install stopped part-way says what stopped it: a link another program
// put on the way, called a link wherever it is met; a full disk, named by
// the file that could not be written. No "Disk Error" asks about what
// trying again cannot mend, and the last words claim nothing that is not so.
#include <gtest/gtest.h>

#include <iostream>
#include <string>

#include "unit/install/sweep_world.h"

namespace tolmarin::install {
namespace {

using platform::memory::FsOp;

constexpr char kVictim[] = "C:\\Victim";
constexpr char kList[] = "C:\\FS95\\scenery\\world.vis";
constexpr char kDiskError[] = "Disk Error";

// The install, with the sweeps' user; the boxes it showed but for its
// question.
std::vector<platform::memory::ShownBox> Install(World& w) {
  const std::size_t first = w.Boxes().size();
  try {
    w.Install();
  } catch (const platform::memory::ProgramEnded&) {
  }
  std::vector<platform::memory::ShownBox> shown;
  for (std::size_t i = first; i < w.Boxes().size(); ++i) {
    if (w.Boxes()[i].text.rfind("m14  m15", 0) != 0) shown.push_back(w.Boxes()[i]);
  }
  return shown;
}

FileSnapshot Victims(const World& w) {
  FileSnapshot victims;
  for (const auto& [path, entry] : w.fake.files.Snapshot()) {
    if (path.rfind(kVictim, 0) == 0) victims[path] = entry;
  }
  return victims;
}

// Another user swaps a folder the install writes into for a link to a
// folder of theirs, before call `at` of the install.
TEST(StopWords, ALinkMetDuringAnInstallIsCalledALink) {
  int calls = 0;
  {
    World w;
    w.Start();
    const int before = w.fake.calls->Calls();
    Install(w);
    calls = w.fake.calls->Calls() - before;
  }
  struct Swap {
    const char* folder;
    int every;  // calls between two swaps
  };
  for (const Swap& swap : {Swap{"C:\\FS95\\Orvanne", 13}, Swap{"C:\\FS95\\PILOTS", 37},
                           Swap{"C:\\FS95\\scenery", 37}}) {
    int stopped = 0;
    int logBehindLink = 0;
    for (int at = 1; at <= calls; at += swap.every) {
      SCOPED_TRACE(std::string(swap.folder) + " swapped before call " + std::to_string(at));
      World w;
      w.Start();
      w.fake.files.MakeFolders(kVictim);
      w.fake.files.WriteFile(std::string(kVictim) + "\\ORV1.STN", "the victim's");
      const FileSnapshot victims = Victims(w);
      const int base = w.fake.calls->Calls();
      const std::string folder = swap.folder;
      w.fake.calls->Observe([&w, at, base, folder](int call, const std::string&) {
        if (call == base + at && w.fake.files.Rename(folder, folder + "-aside")) {
          w.fake.files.MakeLink(folder, kVictim);
        }
      });
      const std::vector<platform::memory::ShownBox> shown = Install(w);
      w.fake.calls->Observe(nullptr);
      ASSERT_FALSE(shown.empty());
      for (const auto& box : shown) EXPECT_NE(box.title, kDiskError) << box.text;
      const std::string& last = shown.back().text;
      const bool completed = last.rfind("m17 ", 0) == 0;
      const bool notStarted = last.find("the installation was not started") != std::string::npos ||
                              last.rfind("m5 ", 0) == 0;
      if (!completed && !notStarted) {
        ++stopped;
        EXPECT_EQ(last.rfind("The installation could not be completed: ", 0), 0u) << last;
        EXPECT_NE(last.find("a link to another place"), std::string::npos) << last;
        logBehindLink += last.find("now lies behind") != std::string::npos ? 1 : 0;
      }
      EXPECT_EQ(Victims(w), victims);
    }
    std::cout << swap.folder << " swapped for a link before every " << swap.every << "th of "
              << calls << " calls: " << stopped << " installs stopped, each naming the link; "
              << logBehindLink << " with the log behind it\n";
    EXPECT_GT(stopped, 0);
  }
}

// The disk fills while the scenery list is replaced: at the copy of it kept
// first, or at the new list written beside it. The stop names the file that
// could not be written, and the undo does not claim the list could not be
// put back: it is as it was, to the byte.
TEST(StopWords, AFullDiskAtTheScenerysListNamesTheFileAndLeavesTheListAsItWas) {
  struct Case {
    const char* what;
    bool atTheCopy;  // else at the new list
    std::string stop;
  };
  const Case cases[] = {
      {"at the list's copy", true,
       "The installation could not be completed: a copy of the scenery list "
       "C:\\FS95\\scenery\\world.vis could not be written to C:\\FS95\\Orvanne\\tolmarin-"},
      {"at the new list", false,
       "The installation could not be completed: the scenery list C:\\FS95\\scenery\\world.vis "
       "could not be written: the disk is full.\r"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    World w;
    w.Start();
    const std::string list = *w.fake.files.ReadFile(kList);
    const std::uint32_t attributes = *w.fake.files.Attributes(kList);
    // The list is replaced after the scenery file is patched: the copy of it
    // goes into the backup folder, then the new list is written beside it.
    bool patched = false;
    bool replacing = false;
    bool copying = false;
    bool full = false;
    w.fake.calls->Observe([&](int, const std::string& what) {
      patched = patched || what.find("munich.bgl") != std::string::npos;
      replacing = replacing || (patched && what.find(kList) != std::string::npos);
      copying = copying || (replacing && what.find(".bak\\") != std::string::npos);
      if (full || !copying) return;
      if (c.atTheCopy) {
        w.fake.files.SetFreeBytes('C', 0);
        full = true;
      } else if (what.find("C:\\FS95\\scenery\\tolmarin-") != std::string::npos) {
        w.fake.files.FailOn(FsOp::kWrite, "C:\\FS95\\scenery\\tolmarin-*",
                            platform::status::kDiskFull, 1, true);
        full = true;
      }
    });
    const std::vector<platform::memory::ShownBox> shown = Install(w);
    w.fake.calls->Observe(nullptr);
    ASSERT_TRUE(full);
    ASSERT_FALSE(shown.empty());
    for (const auto& box : shown) {
      EXPECT_TRUE(box.title != kDiskError || box.text == "Disk full, continue?") << box.text;
    }
    const std::string& last = shown.back().text;
    EXPECT_EQ(last.rfind(c.stop, 0), 0u) << last;
    EXPECT_NE(last.find(": the disk is full."), std::string::npos) << last;
    EXPECT_EQ(last.find("world.vis could not be put back"), std::string::npos) << last;
    EXPECT_EQ(w.fake.files.ReadFile(kList), list);
    EXPECT_EQ(w.fake.files.Attributes(kList), attributes);
  }
}

}  // namespace
}  // namespace tolmarin::install
