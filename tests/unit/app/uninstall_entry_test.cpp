// The entry's two commands, run as the system's list runs them (the program
// between the first two quotes, the rest its arguments) and as tools run
// them, through "cmd /c", whose rule for quotes is its own; and the commands
// of entries earlier builds wrote.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "app/app.h"
#include "app/command_line.h"
#include "install/installation_record.h"
#include "platform/memory/memory_process.h"
#include "registry/product.h"
#include "unit/install/install_fixture.h"

namespace tolmarin::app::uninstall_entry_test {
namespace {

// What "cmd /c <line>" runs, by the rule "cmd /?" gives: the quotes stay
// when there are exactly two, no special character (&<>()@^|) and some
// whitespace lie between them, and what lies between them names a program
// file; otherwise a leading quote and the last quote of the line go.
std::string AsCmdKeepsIt(std::string line, const std::function<bool(const std::string&)>& file) {
  const auto quotes = std::count(line.begin(), line.end(), '"');
  const std::size_t first = line.find('"');
  const std::size_t second = line.find('"', first + 1);
  if (quotes == 2) {
    const std::string between = line.substr(first + 1, second - first - 1);
    if (between.find_first_of("&<>()@^|") == std::string::npos &&
        between.find_first_of(" \t") != std::string::npos && file(between)) {
      return line;
    }
  }
  if (!line.empty() && line[0] == '"') {
    line.erase(0, 1);
    line.erase(line.rfind('"'), 1);
  }
  return line;
}

// The program a line starts and its arguments: the first word, quoted or
// up to a blank, then whatever follows the blank after it.
void Split(const std::string& line, std::string& program, std::string& arguments) {
  const bool quoted = !line.empty() && line[0] == '"';
  const std::size_t end = quoted ? line.find('"', 1) : line.find(' ');
  program = quoted ? line.substr(1, end - 1) : line.substr(0, end);
  const std::size_t rest = quoted ? end + 1 : end;
  arguments = rest < line.size() ? line.substr(rest + (line[rest] == ' ' ? 1 : 0)) : "";
}

// The uninstall the arguments ask for, of the uninstaller in `folder`.
void ExpectUninstallOf(const std::string& arguments, const std::string& folder, bool quiet) {
  CommandLine line;
  std::string refused;
  EXPECT_TRUE(ParseCommandLine(arguments, line, refused)) << refused;
  EXPECT_TRUE(line.uninstall);
  EXPECT_EQ(line.silent, quiet);
  EXPECT_EQ(line.installDir, folder);
}

TEST(UninstallEntry, RunsFromTheSystemsListAndThroughCmd) {
  struct Case {
    const char* folder;
    bool throughCmd;  // whether cmd can run it at all
  };
  const Case cases[] = {
      {"C:\\FS95\\Orvanne\\Uninstall", true},
      {"C:\\Program Files\\Flight Sim 95\\Orvanne\\Uninstall", true},
      {"D:\\Jeux\\Simulateur de vol\xC3\xA9\\Orvanne\\Uninstall", true},
      {"E:\\Sims\\FS95 ;,=!\\Orvanne\\Uninstall", true},
      // cmd takes these characters for its own between the quotes too, and
      // then drops the quotes: the system's list runs the entry all the same.
      {"C:\\Program Files (x86)\\FS95\\Orvanne\\Uninstall", false},
      {"E:\\My Games & More\\Orvanne\\Uninstall", false},
  };
  for (const Case& c : cases) {
    for (const bool quiet : {false, true}) {
      SCOPED_TRACE(std::string(c.folder) + (quiet ? ", quiet" : ""));
      const std::string exe = std::string(c.folder) + "\\tolmarin.exe";
      const std::string entry = install::UninstallCommand(c.folder, quiet);
      EXPECT_EQ(std::count(entry.begin(), entry.end(), '"'), 2) << entry;
      std::string program;
      std::string arguments;
      Split(entry, program, arguments);
      EXPECT_EQ(program, exe);
      ExpectUninstallOf(arguments, c.folder, quiet);
      if (!c.throughCmd) continue;
      Split(AsCmdKeepsIt(entry, [&](const std::string& file) { return file == exe; }), program,
            arguments);
      EXPECT_EQ(program, exe);
      ExpectUninstallOf(arguments, c.folder, quiet);
    }
  }
}

// A folder with a "%", which cmd would take for a variable's, keeps the
// form of earlier builds, which the system's list runs.
TEST(UninstallEntry, AFolderWithAPercentKeepsTheEarlierForm) {
  const std::string folder = "E:\\100%\\%PATH%\\Uninstall";
  EXPECT_EQ(install::UninstallCommand(folder, true),
            "\"E:\\100%\\%PATH%\\Uninstall\\tolmarin.exe\" /UNINSTALL /S "
            "/INSTALLDIR\"E:\\100%\"\"\\%\"\"PATH%\"\"\\Uninstall\"");
  std::string program;
  std::string arguments;
  Split(install::UninstallCommand(folder, true), program, arguments);
  ExpectUninstallOf(arguments, folder, true);
}

// Entries earlier builds wrote still uninstall.
TEST(UninstallEntry, AnEntryAnEarlierBuildWroteStillUninstalls) {
  testing::PackageWorld w;
  w.fake.registry.SetQuerySizeCountsZero(false);
  w.StartInstalled();
  const std::string earlier =
      "\"C:\\FS95\\Orvanne\\Uninstall\\tolmarin.exe\" /UNINSTALL /S "
      "/INSTALLDIR\"C:\\FS95\\Orvanne\\Uninstall\"";
  std::string program;
  std::string arguments;
  Split(earlier, program, arguments);
  platform::memory::MemoryProcess process(arguments);
  process.SetProgramPath(program);
  platform::Platform started{w.fake.registry,  w.fake.files, process,      w.fake.messageBoxes,
                             w.fake.windowing, w.fake.clock, w.fake.random};
  std::uint32_t code = platform::exit_code::kFailed;
  try {
    code = RunProgram(started);
  } catch (const platform::memory::ProgramEnded& end) {
    code = end.exitCode;
  }
  EXPECT_EQ(code, platform::exit_code::kDone);
  EXPECT_FALSE(w.fake.registry.KeyExists(product::kRecordKey));
  EXPECT_FALSE(w.fake.registry.KeyExists(product::kUninstallKey));
  EXPECT_FALSE(w.fake.files.FileExists("C:\\FS95\\Orvanne\\SCENERY\\ORV.BGL"));
}

}  // namespace
}  // namespace tolmarin::app::uninstall_entry_test
