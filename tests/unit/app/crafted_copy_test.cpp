// The copy of the program that holds administrator rights, started with
// command lines the program itself would not write, as another user of the
// machine could start it: each is refused whole with exit code 87 before
// anything changes, the refusal goes to the starter's log over the channel,
// and no file the line names is opened.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/copy_messages.h"
#include "platform/memory/memory_process.h"
#include "registry/product.h"
#include "support/expect_ok.h"
#include "support/snapshots.h"
#include "unit/install/install_fixture.h"

namespace tolmarin::app::crafted_copy_test {
namespace {

namespace ec = platform::exit_code;
using platform::memory::MemoryChannel;
using platform::memory::MemoryProcess;

constexpr char kChannel[] = "00112233445566778899aabbccddeeff";

// The program that started the copy, played by the test: what the copy
// told it, and its outcome answered as the program answers it.
struct Starter : platform::CopyEvents {
  std::vector<std::string> lines;
  std::optional<std::uint32_t> outcome;
  void Started() override {}
  bool Received(const std::string& message, platform::CopyChannel& channel) override {
    const CopyMessage read = ReadCopyMessage(message);
    if (read.kind == CopyMessage::Kind::kLine) lines.push_back(read.line);
    if (read.kind == CopyMessage::Kind::kOutcome) {
      outcome = read.exitCode;
      EXPECT_EQ(channel.Send(ShownMessage()), platform::status::kOk);
    }
    return false;
  }
};

// The package and the simulator, and what else a machine holds: the
// system's files, another user's simulator and document, and this user's
// links into the system's folder.
struct Machine : testing::PackageWorld {
  Machine() {
    fake.files.WriteFile("C:\\windows\\win.ini", "[fonts]\r\n");
    fake.files.WriteFile("C:\\windows\\system.ini", "[drivers]\r\n");
    fake.files.WriteFile("C:\\windows\\system32\\kernel32.dll", "MZ the system's own");
    fake.files.WriteFile("C:\\Users\\other\\FS95\\scenery\\world.vis", ListBytes());
    fake.files.WriteFile("C:\\Users\\other\\FS95\\scenery\\munich.bgl", testing::Bytes(5000, 'o'));
    fake.files.WriteFile("C:\\Users\\other\\Docs\\other.doc", "their document");
    fake.files.MakeFolders("C:\\Users\\me");
    fake.files.MakeLink("C:\\Users\\me\\run.log", "C:\\windows\\system.ini");
    fake.files.MakeLink("C:\\Users\\me\\Links", "C:\\windows");
  }

  // A copy started with `arguments`, its channel the test's.
  std::uint32_t RunCopy(const std::string& arguments, Starter& starter, MemoryProcess*& started) {
    copies.push_back(std::make_unique<MemoryProcess>(arguments));
    MemoryProcess& copy = *copies.back();
    started = &copy;
    copy.SetProgramPath(fake.process.ProgramPath());
    copy.SetHiddenFromStarter(hiddenFromStarter);
    MemoryChannel channel(kChannel, starter);
    copy.SetStarter(&channel);
    platform::Platform elevated{fake.registry,  fake.files, copy,       fake.messageBoxes,
                                fake.windowing, fake.clock, fake.random};
    try {
      return RunProgram(elevated);
    } catch (const platform::memory::ProgramEnded& end) {
      return end.exitCode;
    }
  }

  std::vector<std::unique_ptr<MemoryProcess>> copies;
  // Folders the user who starts the copies may not list: another user's.
  std::vector<std::string> hiddenFromStarter = {"C:\\Users\\other*"};
};

const std::string kInstall =
    std::string("/TOLMARIN-ELEVATED=INSTALL /TOLMARIN-CHANNEL=") + kChannel;
const std::string kPackage = " /INSTALLDIR\"D:\\Pkg\\\"";

std::string Destination(const std::string& folder) {
  return " /TOLMARIN-DESTINATION=\"" + folder + "\"";
}

TEST(CraftedCopy, EachLineTheProgramWouldNotWriteIsRefusedBeforeAnyChange) {
  const std::string longFolder = "C:\\" + std::string(400, 'x');
  struct Case {
    std::string name;
    std::string arguments;
    std::uint32_t code;
    std::string refused;  // as the refusal names it; "" when nothing can be told
    bool simulatorRegistered = true;
  };
  const std::vector<Case> cases = {
      {"a log at a system file", kInstall + " /LOG=C:\\windows\\win.ini" + kPackage,
       ec::kInvalidArguments, "/LOG=C:\\windows\\win.ini"},
      {"a log at a link to one", kInstall + " /LOG=C:\\Users\\me\\run.log" + kPackage,
       ec::kInvalidArguments, "/LOG=C:\\Users\\me\\run.log"},
      {"the remover's switch with another user's file",
       "/TOLMARIN-REMOVE-AFTER-EXIT 1 1 \"C:\\Users\\other\\Docs\\other.doc\" "
       "\"C:\\Users\\other\"",
       ec::kInvalidArguments, ""},
      {"the system's folder as destination",
       kInstall + Destination("C:\\windows\\system32") + kPackage, ec::kInvalidArguments,
       "/TOLMARIN-DESTINATION=C:\\windows\\system32"},
      {"another user's simulator, while the registry names the simulator's",
       kInstall + " /TOLMARIN-SIMFOLDER=\"C:\\Users\\other\\FS95\"" +
           Destination("C:\\Users\\other\\FS95\\Orvanne") + kPackage,
       ec::kInvalidArguments, "/TOLMARIN-SIMFOLDER=C:\\Users\\other\\FS95"},
      {"another user's simulator, where no simulator is registered",
       kInstall + " /TOLMARIN-SIMFOLDER=\"C:\\Users\\other\\FS95\"" +
           Destination("C:\\FS95\\Orvanne") + kPackage,
       ec::kInvalidArguments, "/TOLMARIN-SIMFOLDER=C:\\Users\\other\\FS95", false},
      {"another user's folder as destination",
       kInstall + Destination("C:\\Users\\other\\Orvanne") + kPackage, ec::kInvalidArguments,
       "/TOLMARIN-DESTINATION=C:\\Users\\other\\Orvanne"},
      {"another user's folder as the package",
       kInstall + Destination("C:\\FS95\\Orvanne") + " /INSTALLDIR\"C:\\Users\\other\\Docs\\\"",
       ec::kInvalidArguments, "/INSTALLDIRC:\\Users\\other\\Docs\\"},
      {"a destination of 400 characters",
       kInstall + Destination(longFolder + "\\Orvanne") + kPackage, ec::kInvalidArguments,
       "/TOLMARIN-DESTINATION=" + longFolder + "\\Orvanne"},
      {"a package folder of 400 characters", kInstall + " /INSTALLDIR\"" + longFolder + "\"",
       ec::kInvalidArguments, "/INSTALLDIR" + longFolder},
      {"quotes in a value", kInstall + Destination("C:\\FS95\\\"x\"\\Orvanne") + kPackage,
       ec::kInvalidArguments, "/TOLMARIN-DESTINATION=C:\\FS95\\x\\Orvanne"},
      {"a variable in a value", kInstall + Destination("C:\\%windir%\\Orvanne") + kPackage,
       ec::kInvalidArguments, "/TOLMARIN-DESTINATION=C:\\%windir%\\Orvanne"},
      {"a variable as the package", kInstall + " /INSTALLDIR\"%TEMP%\\\"", ec::kInvalidArguments,
       "/INSTALLDIR%TEMP%\\"},
      {"a relative destination", kInstall + Destination("Orvanne") + kPackage,
       ec::kInvalidArguments, "/TOLMARIN-DESTINATION=Orvanne"},
      {"a way up", kInstall + Destination("C:\\FS95\\..\\windows\\Orvanne") + kPackage,
       ec::kInvalidArguments, "/TOLMARIN-DESTINATION=C:\\FS95\\..\\windows\\Orvanne"},
      {"an unknown switch", kInstall + " /X" + kPackage, ec::kInvalidArguments, "/X"},
      {"a switch twice", kInstall + " /S /S" + kPackage, ec::kInvalidArguments, "/S"},
      {"a destination for a season change",
       std::string("/SEASON=WINTER /TOLMARIN-ELEVATED=SEASON /TOLMARIN-CHANNEL=") + kChannel +
           Destination("C:\\windows\\Orvanne") + kPackage,
       ec::kInvalidArguments, "/TOLMARIN-DESTINATION="},
      {"no channel", "/TOLMARIN-ELEVATED=INSTALL" + kPackage, ec::kInvalidArguments, ""},
      {"a channel the starter did not make",
       "/TOLMARIN-ELEVATED=INSTALL /TOLMARIN-CHANNEL=ffffffffffffffffffffffffffffffff" + kPackage,
       ec::kInvalidArguments, ""},
      // Well formed, and still no way through: the install's own checks.
      {"a destination through a link",
       kInstall + Destination("C:\\Users\\me\\Links\\Orvanne") + kPackage, ec::kFailed, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Machine m;
    if (!c.simulatorRegistered) {
      testing::ExpectOk(
          m.fake.registry.DeleteKey(platform::kHkeyLocalMachine, product::kSimulatorKey));
    }
    const auto files = m.fake.files.Snapshot();
    const auto registry = m.fake.registry.Snapshot();
    Starter starter;
    MemoryProcess* copy = nullptr;
    EXPECT_EQ(m.RunCopy(c.arguments, starter, copy), c.code);
    EXPECT_SAME_SNAPSHOT(files, m.fake.files.Snapshot());
    EXPECT_SAME_SNAPSHOT(registry, m.fake.registry.Snapshot());
    EXPECT_TRUE(copy->RemovalRequests().empty());
    if (c.code != ec::kInvalidArguments) continue;
    if (c.refused.empty()) {
      // Nobody to tell: the line is refused before the channel is used.
      EXPECT_TRUE(starter.lines.empty());
      EXPECT_FALSE(starter.outcome);
      continue;
    }
    ASSERT_EQ(starter.lines.size(), 3u);
    EXPECT_EQ(starter.lines[0], "Durirezo Orvanne V1.00, started with: " + c.arguments);
    EXPECT_EQ(starter.lines[1],
              "Durirezo Orvanne: The copy of the program with administrator rights refuses \"" +
                  texts::ShortenedInMiddle(c.refused, texts::kLongestShownName) +
                  "\" from its command line: the program does not write it so. Nothing was "
                  "changed.");
    EXPECT_EQ(starter.outcome, ec::kInvalidArguments);
  }
}

// The line the program writes does its work, which the snapshots above
// would have shown; its lines and its end go to the starter, and no log
// file is opened by the copy.
TEST(CraftedCopy, TheLineTheProgramWritesInstalls) {
  Machine m;
  const auto files = m.fake.files.Snapshot();
  Starter starter;
  MemoryProcess* copy = nullptr;
  EXPECT_EQ(
      m.RunCopy("/S " + kInstall + Destination("C:\\FS95\\Orvanne") + kPackage, starter, copy),
      ec::kDone);
  EXPECT_TRUE(m.fake.registry.KeyExists(product::kRecordKey));
  EXPECT_NE(testing::SnapshotDifference(files, m.fake.files.Snapshot()), "");
  EXPECT_EQ(starter.outcome, ec::kDone);
  EXPECT_EQ(starter.lines.back(), "The program ends with exit code 0.");
  EXPECT_EQ(copy->ReceivedFromStarter(), std::vector<std::string>{ShownMessage()});
}

}  // namespace
}  // namespace tolmarin::app::crafted_copy_test
