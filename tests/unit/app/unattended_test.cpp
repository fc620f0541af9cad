// Unattended runs: no window and no question, the answers of a user who
// accepts every default, an account in /LOG, and the exit code.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/app.h"
#include "platform/memory/memory_process.h"
#include "registry/product.h"
#include "support/elevated_copy.h"
#include "support/expect_ok.h"
#include "support/snapshots.h"
#include "uninstall/removal_after_exit.h"
#include "unit/install/install_fixture.h"

namespace tolmarin::app::unattended_test {
namespace {

namespace ec = platform::exit_code;
using platform::memory::FileSnapshot;
using platform::memory::MemoryProcess;
using platform::memory::RegistrySnapshot;

constexpr char kLog[] = "C:\\run.log";
constexpr char kStamp[] = "2026-07-15 00:00:00 ";

// The package, the simulator, and runs of the program with their own
// arguments on that machine.
struct Machine : testing::PackageWorld {
  // Runs and the copies they started, kept until the machine goes.
  std::vector<std::unique_ptr<MemoryProcess>> keep;
  std::vector<std::unique_ptr<testing::ElevatedCopies>> keepCopies;

  // A whole run of the program as the system starts it; its exit code.
  std::uint32_t Run(MemoryProcess& process) {
    platform::Platform started{fake.registry,  fake.files, process,    fake.messageBoxes,
                               fake.windowing, fake.clock, fake.random};
    try {
      return RunProgram(started);
    } catch (const platform::memory::ProgramEnded& end) {
      return end.exitCode;
    }
  }
  std::uint32_t Run(const std::string& arguments) {
    MemoryProcess process(arguments);
    process.SetProgramPath(fake.process.ProgramPath());
    return Run(process);
  }

  // The log's lines without their time, which is the fake clock's anyway.
  std::vector<std::string> LogLines() {
    std::vector<std::string> lines;
    const std::string text = fake.files.ReadFile(kLog).value_or("");
    for (std::size_t at = 0; at < text.size();) {
      const std::size_t end = text.find("\r\n", at);
      std::string line = text.substr(at, end - at);
      EXPECT_EQ(line.rfind(kStamp, 0), 0u) << line;
      lines.push_back(line.substr(std::string(kStamp).size()));
      at = end == std::string::npos ? text.size() : end + 2;
    }
    return lines;
  }

  FileSnapshot FilesWithoutTheLog() {
    FileSnapshot files = fake.files.Snapshot();
    files.erase(kLog);
    return files;
  }

  // Nothing was shown: no window, no box.
  void ExpectNothingShown(int windowsBefore = 0) {
    EXPECT_TRUE(fake.messageBoxes.Shown().empty());
    for (int window = windowsBefore; window < fake.windowing.WindowCount(); ++window) {
      EXPECT_EQ(fake.windowing.Window(window).showings, 0) << window;
      EXPECT_FALSE(fake.windowing.Window(window).modal) << window;
    }
  }
};

// The installation log and its digest hold the last-write times of the
// files made, which differ from run to run: their lines are compared by
// the log's own tests.
FileSnapshot WithoutLogContents(FileSnapshot files) {
  for (auto& [path, entry] : files) {
    if (path.find("\\tolmarin-") != std::string::npos && path.size() > 4 &&
        path.compare(path.size() - 4, 4, ".log") == 0) {
      entry = "the installation log";
    }
  }
  return files;
}

RegistrySnapshot WithoutLogDigest(RegistrySnapshot registry) {
  for (auto& [key, values] : registry) {
    if (values.count("InstallLogDigest") != 0) values["InstallLogDigest"] = "(present)";
  }
  return registry;
}

// Each change ends as the clicked one does, and says so in the log.
TEST(Unattended, InstallsSwitchesTheSeasonAndUninstallsAsTheWindowDoes) {
  testing::PackageWorld clicked;
  clicked.StartInstalled();

  Machine m;
  const FileSnapshot before = m.fake.files.Snapshot();
  const auto registryBefore = m.fake.registry.Snapshot();
  ASSERT_EQ(m.Run("/S /LOG=C:\\run.log /INSTALLDIRD:\\Pkg"), ec::kDone);
  m.ExpectNothingShown();
  EXPECT_SAME_SNAPSHOT(WithoutLogContents(m.FilesWithoutTheLog()),
                       WithoutLogContents(clicked.fake.files.Snapshot()));
  EXPECT_SAME_SNAPSHOT(WithoutLogDigest(m.fake.registry.Snapshot()),
                       WithoutLogDigest(clicked.fake.registry.Snapshot()));
  EXPECT_EQ(m.LogLines(),
            (std::vector<std::string>{
                "Durirezo Orvanne V1.00, started with: /S /LOG=C:\\run.log /INSTALLDIRD:\\Pkg",
                "Begins: installation into C:\\FS95\\Orvanne.",
                "m14: m17 C:\\FS95\\Orvanne | m18 : Summer",
                "Ends: installation into C:\\FS95\\Orvanne, done.",
                "The program ends with exit code 0.",
            }));

  // What a scheduled task runs: the season asked for, then the one it is.
  ASSERT_EQ(m.Run("/LOG=\"C:\\run.log\" /s /SEASON=winter /INSTALLDIR\"D:\\Pkg\""), ec::kDone);
  EXPECT_EQ(m.Record("Season"), "1");
  EXPECT_EQ(*m.fake.files.ReadFile("C:\\FS95\\Orvanne\\TEXTURE\\GRD1.R8"),
            testing::ContentOf("WINTER", "GRD1.R8"));
  EXPECT_EQ(m.LogLines()[1], "Begins: season change to Winter.");
  EXPECT_EQ(m.LogLines()[2], "m24: m26");
  ASSERT_EQ(m.Run("/S /SEASON=WINTER /LOG=C:\\run.log /INSTALLDIRD:\\Pkg"), ec::kDone);
  EXPECT_EQ(m.LogLines()[1], "The installed season is Winter already: nothing to change.");
  m.ExpectNothingShown();

  ASSERT_EQ(m.Run("/UNINSTALL /S /LOG=C:\\run.log /INSTALLDIRD:\\Pkg"), ec::kDone);
  m.ExpectNothingShown();
  FileSnapshot expected = before;
  expected["C:\\FS95\\ADV\\WAV\\TWR1.WAV"] = "file 0x20 WAV_WPP/TWR1.WAV bytes";
  EXPECT_SAME_SNAPSHOT(m.FilesWithoutTheLog(), expected);
  EXPECT_SAME_SNAPSHOT(m.fake.registry.Snapshot(), registryBefore);
  EXPECT_EQ(m.LogLines()[1], "Begins: uninstall.");
  EXPECT_EQ(m.LogLines()[2], "m27: m32");

  ASSERT_EQ(m.Run("/UNINSTALL /S /LOG=C:\\run.log /INSTALLDIRD:\\Pkg"), ec::kDone);
  EXPECT_EQ(m.LogLines()[1], "Durirezo Orvanne is not installed: there is nothing to uninstall.");
}

// The system's list runs this, with the package's medium gone.
TEST(Unattended, TheQuietUninstallStringUninstalls) {
  Machine m;
  const auto registryBefore = m.fake.registry.Snapshot();
  m.StartInstalled();
  const std::string command =
      *m.fake.registry.GetString(product::kUninstallKey, "QuietUninstallString");
  EXPECT_EQ(command,
            "\"C:\\FS95\\Orvanne\\Uninstall\\tolmarin.exe\" /UNINSTALL /S "
            "/INSTALLDIRC:\\FS95\\Orvanne\\Uninstall");
  const int windows = m.fake.windowing.WindowCount();
  const std::size_t boxes = m.fake.messageBoxes.Shown().size();
  MemoryProcess process(command.substr(command.find("\" ") + 2));
  process.SetProgramPath("C:\\FS95\\Orvanne\\Uninstall\\tolmarin.exe");
  EXPECT_EQ(m.Run(process), ec::kDone);
  EXPECT_EQ(m.fake.messageBoxes.Shown().size(), boxes);
  for (int window = windows; window < m.fake.windowing.WindowCount(); ++window) {
    EXPECT_EQ(m.fake.windowing.Window(window).showings, 0);
  }
  // The copy goes once it has ended, and the record of what it takes with it.
  ASSERT_EQ(process.RemovalRequests().size(), 1u);
  EXPECT_TRUE(uninstall::CarryOutRemoval(m.fake.registry, m.fake.files,
                                         process.RemovalRequests()[0], [] {}));
  EXPECT_SAME_SNAPSHOT(m.fake.registry.Snapshot(), registryBefore);
}

// A failure is put back as in a window, and a "Disk Error" is given up at
// once: nobody is there to mend its cause.
TEST(Unattended, AFailedInstallIsPutBackAndEndsWith1603) {
  Machine m;
  testing::ExpectOk(m.fake.files.RemoveFolder("C:\\FS95\\PILOTS"));
  const FileSnapshot before = m.fake.files.Snapshot();
  const auto registryBefore = m.fake.registry.Snapshot();
  EXPECT_EQ(m.Run("/S /LOG=C:\\run.log /INSTALLDIRD:\\Pkg"), ec::kFailed);
  m.ExpectNothingShown();
  EXPECT_SAME_SNAPSHOT(m.FilesWithoutTheLog(), before);
  EXPECT_SAME_SNAPSHOT(m.fake.registry.Snapshot(), registryBefore);
  const std::vector<std::string> lines = m.LogLines();
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[2], "Disk Error: Path doesn't exist");
  EXPECT_EQ(lines[3],
            "m14: The installation could not be completed: copying D:\\Pkg\\MOD\\ORV1.STN to "
            "C:\\FS95\\PILOTS\\ORV1.STN: the folder does not exist. | Everything it had changed "
            "has been put back as it was.");
  EXPECT_EQ(lines[4], "Ends: installation into C:\\FS95\\Orvanne, failed.");
  EXPECT_EQ(lines[5], "The program ends with exit code 1603.");
}

// Without the simulator's registry value there is nobody to choose its
// folder: nothing is changed, and the log says why.
TEST(Unattended, WithoutTheSimulatorsValueNothingIsInstalled) {
  Machine m;
  testing::ExpectOk(m.fake.registry.DeleteKey(platform::kHkeyLocalMachine, product::kSimulatorKey));
  const FileSnapshot before = m.fake.files.Snapshot();
  EXPECT_EQ(m.Run("/S /LOG=C:\\run.log /INSTALLDIRD:\\Pkg"), ec::kFailed);
  m.ExpectNothingShown();
  EXPECT_SAME_SNAPSHOT(m.FilesWithoutTheLog(), before);
  EXPECT_FALSE(m.fake.registry.KeyExists(product::kRecordKey));
  const std::vector<std::string> lines = m.LogLines();
  EXPECT_EQ(lines[1],
            "The simulator's folder is not in the registry (value \"InstalledTo\" of "
            "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Games\\Flight Simulator\\6.0). Without a "
            "window, the program takes it from there only.");
  EXPECT_EQ(lines[3], "m14: m19");
  EXPECT_EQ(lines.back(), "The program ends with exit code 1603.");
}

TEST(Unattended, ArgumentsItCannotUseAndASecondCopyChangeNothing) {
  struct Case {
    const char* arguments;
    bool otherCopy;
    std::uint32_t code;
    const char* logLine;  // the line after the start
  };
  const Case cases[] = {
      {"/S /LOG=C:\\run.log /SEASON=AUTUMN /INSTALLDIRD:\\Pkg", false, ec::kInvalidArguments,
       "Durirezo Orvanne: The program cannot use \"/SEASON=AUTUMN\" from its command line. | Its "
       "switches are: /S, /LANG=eng (ita, fre, deu, dut, spa, por), /SEASON=WINTER (SPRING, "
       "SUMMER, FALL), /LOG=<file>, /UNINSTALL, /INSTALLDIR<folder>."},
      {"/S /LANG=xyz /LOG=C:\\run.log /INSTALLDIRD:\\Pkg", false, ec::kInvalidArguments, nullptr},
      // The package has no Italian file.
      {"/S /LANG=ita /LOG=C:\\run.log /INSTALLDIRD:\\Pkg", false, ec::kInvalidArguments, nullptr},
      {"/S /LOG=C:\\run.log /INSTALLDIRD:\\Pkg", true, ec::kAlreadyRunning,
       "Another copy of the program is already running. This one ends without changing "
       "anything."},
  };
  for (const Case& c : cases) {
    Machine m;
    const FileSnapshot before = m.fake.files.Snapshot();
    MemoryProcess process(c.arguments);
    process.SetOtherInstanceRunning(c.otherCopy);
    EXPECT_EQ(m.Run(process), c.code) << c.arguments;
    m.ExpectNothingShown();
    EXPECT_EQ(process.ActivateCount(), 0);
    EXPECT_SAME_SNAPSHOT(m.FilesWithoutTheLog(), before);
    EXPECT_FALSE(m.fake.registry.KeyExists(product::kRecordKey));
    const std::vector<std::string> lines = m.LogLines();
    ASSERT_EQ(lines.size(), 3u) << c.arguments;
    if (c.logLine != nullptr) {
      EXPECT_EQ(lines[1], c.logLine);
    }
    // In the language asked for, Italian included.
    EXPECT_EQ(lines[2].substr(lines[2].rfind(' ') + 1), std::to_string(c.code) + ".");
  }
  // With a window, the user is told in a box; a log that cannot be made is
  // a value it cannot use.
  for (const char* arguments :
       {"/LANG=xyz /INSTALLDIRD:\\Pkg", "/LOG=Q:\\x.log /INSTALLDIRD:\\Pkg"}) {
    Machine m;
    EXPECT_EQ(m.Run(arguments), ec::kInvalidArguments) << arguments;
    ASSERT_EQ(m.fake.messageBoxes.Shown().size(), 1u);
    EXPECT_EQ(m.fake.messageBoxes.Shown()[0].style, platform::mb::kStopOk);
  }
}

// With a window, /LOG writes down what was shown and what the user
// answered: here the system list's uninstall, declined.
TEST(Unattended, AWindowedRunLogsEveryBoxWithTheUsersAnswer) {
  Machine m;
  m.StartInstalled();
  const auto registry = m.fake.registry.Snapshot();
  m.fake.messageBoxes.QueueAnswer(platform::mb::kAnswerNo);
  EXPECT_EQ(m.Run("/UNINSTALL /LOG=C:\\run.log /INSTALLDIRD:\\Pkg"), ec::kDeclined);
  EXPECT_EQ(m.LogLines(), (std::vector<std::string>{
                              "Durirezo Orvanne V1.00, started with: /UNINSTALL /LOG=C:\\run.log "
                              "/INSTALLDIRD:\\Pkg",
                              "Begins: uninstall.",
                              "m27: m27 ? (answered: No)",
                              "Ends: uninstall, declined or stopped by the user.",
                              "The program ends with exit code 1602.",
                          }));
  EXPECT_SAME_SNAPSHOT(m.fake.registry.Snapshot(), registry);
}

// A start without administrator rights hands the whole run to a copy of
// its own that has them: one prompt, and a refusal changes nothing.
TEST(Unattended, WithoutRightsTheRunIsHandedToACopyWithThem) {
  for (const bool refused : {true, false}) {
    Machine m;
    m.fake.SetStandardUser(true);
    MemoryProcess process("/S /LOG=run.log /INSTALLDIRD:\\Pkg");
    process.SetProgramPath(m.fake.process.ProgramPath());
    process.SetElevated(false);
    testing::ElevatedCopies copies(m.fake, &process);
    if (refused) process.SetElevatedResult(platform::status::kCancelled);
    EXPECT_EQ(m.Run(process), refused ? ec::kDeclined : ec::kDone);
    ASSERT_EQ(process.ElevatedStarts().size(), 1u);
    // The log is this run's to write: the copy's lines come over the channel.
    EXPECT_EQ(testing::WithoutChannel(process.ElevatedStarts()[0]),
              "/S /TOLMARIN-ELEVATED=UNATTENDED /TOLMARIN-CHANNEL=<channel> "
              "/INSTALLDIR\"D:\\Pkg\\\"");
    EXPECT_EQ(m.fake.registry.KeyExists(product::kRecordKey), !refused);
    // The run without rights tried no write of its own.
    EXPECT_EQ(m.fake.files.WritesRefused(), 0);
    EXPECT_EQ(m.fake.registry.WritesRefused(), 0);
    m.ExpectNothingShown();
    const std::vector<std::string> lines = m.LogLines();
    EXPECT_EQ(lines[1],
              "Handed to a copy of the program with administrator rights: the work "
              "its switches ask for.");
    EXPECT_EQ(lines.back(), "The program ends with exit code " +
                                std::to_string(refused ? ec::kDeclined : ec::kDone) + ".");
  }
}

// A run that holds the rights writes its log itself, through a handle
// checked to be where the name says: a name that is a link, or has one on
// the way, is refused before anything is written, and what it leads to
// stays as it was.
TEST(Unattended, ALogNamedThroughALinkIsRefusedAndNothingIsWrittenThroughIt) {
  for (const char* log : {"C:\\Users\\me\\run.log", "C:\\Users\\me\\Links\\win.ini",
                          "C:\\Users\\me\\Links\\new.log"}) {
    Machine m;
    m.fake.files.WriteFile("C:\\windows\\win.ini", "[fonts]\r\n");
    m.fake.files.MakeFolders("C:\\Users\\me");
    m.fake.files.MakeLink("C:\\Users\\me\\run.log", "C:\\windows\\win.ini");
    m.fake.files.MakeLink("C:\\Users\\me\\Links", "C:\\windows");
    const FileSnapshot before = m.fake.files.Snapshot();
    EXPECT_EQ(m.Run(std::string("/S /LOG=") + log + " /INSTALLDIRD:\\Pkg"), ec::kInvalidArguments)
        << log;
    EXPECT_SAME_SNAPSHOT(m.fake.files.Snapshot(), before);
    EXPECT_FALSE(m.fake.registry.KeyExists(product::kRecordKey));
    m.ExpectNothingShown();
  }
}

// A copy killed after any of its changes ends the run with 1603 and its
// work put back at once by a copy started for that, or, killed once the
// work was complete, with 0 and the work standing; the log says which. The
// exit code the killed copy leaves is never taken for its outcome.
TEST(Unattended, ACopyKilledAfterAnyChangeIsPutBackAndTheRunEndsWith1603) {
  const std::string arguments = "/S /LOG=C:\\run.log /INSTALLDIRD:\\Pkg";
  const auto run = [&](Machine& m, int killAfter, testing::ElevatedCopies*& handed) {
    m.fake.SetStandardUser(true);
    auto process = std::make_unique<MemoryProcess>(arguments);
    process->SetProgramPath(m.fake.process.ProgramPath());
    process->SetElevated(false);
    auto copies = std::make_unique<testing::ElevatedCopies>(m.fake, process.get());
    if (killAfter >= 0) copies->KillCopyAfter(0, killAfter);
    const std::uint32_t code = m.Run(*process);
    handed = copies.get();
    m.keep.push_back(std::move(process));
    m.keepCopies.push_back(std::move(copies));
    return code;
  };
  int changes = 0;
  FileSnapshot installed;
  {
    Machine whole;
    testing::ElevatedCopies* copies = nullptr;
    ASSERT_EQ(run(whole, -1, copies), ec::kDone);
    changes = copies->MutationsInCopies();
    installed = WithoutLogContents(whole.FilesWithoutTheLog());
  }
  ASSERT_GT(changes, 20);
  int putBack = 0;
  int complete = 0;
  for (int kill = 0; kill < changes; ++kill) {
    SCOPED_TRACE("killed after " + std::to_string(kill) + " of " + std::to_string(changes));
    Machine m;
    const FileSnapshot before = m.FilesWithoutTheLog();
    const RegistrySnapshot registry = m.fake.registry.Snapshot();
    testing::ElevatedCopies* copies = nullptr;
    const std::uint32_t code = run(m, kill, copies);
    if (copies->Killed() == 0) break;  // it had ended before: every kill point is done
    EXPECT_FALSE(m.fake.registry.KeyExists(product::kUnfinishedKey));
    const std::vector<std::string> lines = m.LogLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "The copy of the program with administrator rights ended without saying "
                        "how its work ended (exit code 1)."),
              lines.end());
    EXPECT_EQ(lines.back(), "The program ends with exit code " + std::to_string(code) + ".");
    m.ExpectNothingShown();
    if (code == ec::kFailed) {
      ++putBack;
      EXPECT_SAME_SNAPSHOT(m.FilesWithoutTheLog(), before);
      EXPECT_SAME_SNAPSHOT(m.fake.registry.Snapshot(), registry);
    } else {
      ASSERT_EQ(code, ec::kDone);
      ++complete;
      EXPECT_SAME_SNAPSHOT(WithoutLogContents(m.FilesWithoutTheLog()), installed);
      EXPECT_TRUE(m.fake.registry.KeyExists(product::kRecordKey));
    }
  }
  EXPECT_GT(putBack, changes / 2);
  std::printf("killed after each of %d changes: %d put back (1603), %d complete (0)\n", changes,
              putBack, complete);
}

}  // namespace
}  // namespace tolmarin::app::unattended_test
