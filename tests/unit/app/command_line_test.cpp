// The command line: every switch, letter cases, quotes, order, unknown and
// unusable values, and the two old forms as they always were.
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <string>

namespace tolmarin::app {
namespace {

struct Case {
  const char* arguments;
  CommandLine expected;
};

CommandLine Line(std::optional<std::string> installDir, bool uninstall = false,
                 bool silent = false) {
  CommandLine line;
  line.installDir = std::move(installDir);
  line.uninstall = uninstall;
  line.silent = silent;
  return line;
}

CommandLine With(CommandLine line, const std::function<void(CommandLine&)>& change) {
  change(line);
  return line;
}

TEST(CommandLine, ReadsEverySwitch) {
  const Case cases[] = {
      {"", Line(std::nullopt)},
      {"   ", Line(std::nullopt)},
      // The old forms: the folder directly after the switch, verbatim to the
      // end when unquoted (blanks and all, as always), quotes dropped.
      {"/INSTALLDIRD:\\Pkg", Line("D:\\Pkg")},
      {"/installdirD:\\My Package", Line("D:\\My Package")},
      {"/InstallDir D:\\Pkg", Line(" D:\\Pkg")},
      {"/INSTALLDIRD:\\Pkg /S", Line("D:\\Pkg /S")},
      {"\"/INSTALLDIRD:\\My Package\"", Line("D:\\My Package")},
      {"/INSTALLDIR", Line("")},
      {"/UNINSTALL", Line(std::nullopt, true)},
      {"/uninstall /INSTALLDIRC:\\Orvanne\\Uninstall", Line("C:\\Orvanne\\Uninstall", true)},
      {"/UNINSTALL/INSTALLDIRC:\\U", Line("C:\\U", true)},
      {"/INSTALLDIRC:\\U /UNINSTALL", Line("C:\\U /UNINSTALL", true)},
      // The uninstall entry's command, quoted, with a "%" kept from cmd.
      {"/UNINSTALL /INSTALLDIR\"E:\\100%\"\"\\A & B\\Uninstall\"",
       Line("E:\\100%\\A & B\\Uninstall", true)},
      // A quoted folder ends at its closing quote; switches may follow.
      {"/INSTALLDIR\"D:\\My Package\" /S", Line("D:\\My Package", false, true)},
      {"/S /INSTALLDIR\"D:\\\" /UNINSTALL", Line("D:\\", true, true)},
      {"/s", Line(std::nullopt, false, true)},
      {"/LANG=ita", With(Line(std::nullopt), [](CommandLine& l) { l.language = 1; })},
      {"/lang=POR", With(Line(std::nullopt), [](CommandLine& l) { l.language = 6; })},
      {"/SEASON=winter", With(Line(std::nullopt), [](CommandLine& l) { l.season = 1; })},
      {"/Season=Fall", With(Line(std::nullopt), [](CommandLine& l) { l.season = 4; })},
      {"/LOG=C:\\logs\\run.log",
       With(Line(std::nullopt), [](CommandLine& l) { l.log = "C:\\logs\\run.log"; })},
      {"/LOG=\"C:\\My Logs\\run.log\"",
       With(Line(std::nullopt), [](CommandLine& l) { l.log = "C:\\My Logs\\run.log"; })},
      {"\"/LOG=C:\\My Logs\\run.log\"",
       With(Line(std::nullopt), [](CommandLine& l) { l.log = "C:\\My Logs\\run.log"; })},
      {"/log=run.log\t/S",
       With(Line(std::nullopt, false, true), [](CommandLine& l) { l.log = "run.log"; })},
      // In any order, the package folder anywhere; a later value wins.
      {"/SEASON=SPRING /S /LANG=deu /LANG=fre /INSTALLDIR\"D:\\\"", With(Line("D:\\", false, true),
                                                                         [](CommandLine& l) {
                                                                           l.season = 2;
                                                                           l.language = 2;
                                                                         })},
      // The program's own, for the copy it starts for a change.
      {"/TOLMARIN-ELEVATED=SEASON /SEASON=SUMMER /TOLMARIN-WINDOW=-120,3000",
       With(Line(std::nullopt),
            [](CommandLine& l) {
              l.change = Change::kSeason;
              l.season = 3;
              l.window = WindowPlace{-120, 3000};
            })},
      {"/TOLMARIN-ELEVATED=install /TOLMARIN-SIMFOLDER=\"C:\\FS 95\" "
       "/TOLMARIN-DESTINATION=\"E:\\Orvanne\"",
       With(Line(std::nullopt),
            [](CommandLine& l) {
              l.change = Change::kInstall;
              l.simFolder = "C:\\FS 95";
              l.destination = "E:\\Orvanne";
            })},
  };
  for (const Case& c : cases) {
    CommandLine line;
    std::string refused = "not cleared";
    EXPECT_TRUE(ParseCommandLine(c.arguments, line, refused)) << c.arguments << ": " << refused;
    EXPECT_EQ(refused, "") << c.arguments;
    EXPECT_EQ(line, c.expected) << c.arguments;
  }
}

TEST(CommandLine, RefusesWhatItDoesNotKnowAndKeepsTheRest) {
  struct Refusal {
    const char* arguments;
    const char* refused;
  };
  const Refusal cases[] = {
      {"/X", "/X"},
      {"/SILENT", "/SILENT"},
      {"/S=1", "/S=1"},
      {"/S /S2", "/S2"},
      {"S", "S"},
      {"/LANG=english", "/LANG=english"},
      {"/LANG=", "/LANG="},
      {"/LANG", "/LANG"},
      {"/SEASON=AUTUMN", "/SEASON=AUTUMN"},
      {"/SEASON=1", "/SEASON=1"},
      {"/LOG=", "/LOG="},
      {"/LOG=\"\"", "/LOG="},
      {"/UNINSTALLNOW", "/UNINSTALLNOW"},
      {"/TOLMARIN-ELEVATED=EVERYTHING", "/TOLMARIN-ELEVATED=EVERYTHING"},
      {"/TOLMARIN-WINDOW=1", "/TOLMARIN-WINDOW=1"},
      {"/TOLMARIN-WINDOW=1,2x", "/TOLMARIN-WINDOW=1,2x"},
      {"/TOLMARIN-WINDOW=1234567890,0", "/TOLMARIN-WINDOW=1234567890,0"},
      {"/TOLMARIN-SIMFOLDER=", "/TOLMARIN-SIMFOLDER="},
      // Before and after a quoted folder; the first is named.
      {"/Q /INSTALLDIR\"D:\\\" /R", "/Q"},
      {"/INSTALLDIR\"D:\\\" \"a b\"", "a b"},
  };
  for (const Refusal& c : cases) {
    CommandLine line;
    std::string refused;
    EXPECT_FALSE(ParseCommandLine(c.arguments, line, refused)) << c.arguments;
    EXPECT_EQ(refused, c.refused) << c.arguments;
  }
  // What it knows it still reads: an unattended run keeps its log for the refusal.
  CommandLine line;
  std::string refused;
  EXPECT_FALSE(ParseCommandLine("/S /BAD /LOG=x.log /INSTALLDIR\"D:\\\"", line, refused));
  EXPECT_EQ(line, With(Line("D:\\", false, true), [](CommandLine& l) { l.log = "x.log"; }));
}

// What the program passes to the copy it starts reads back the same.
TEST(CommandLine, AFormattedLineReadsBackAsItWas) {
  CommandLine full = Line("D:\\My & Package\\", true, true);
  full.language = 3;
  full.season = 4;
  full.log = "C:\\Users\\me\\My Logs\\run.log";
  full.change = Change::kInstall;
  full.window = WindowPlace{-7, 9};
  full.simFolder = "C:\\Flight Sim";
  full.destination = "E:\\100%\\Orvanne";
  for (const CommandLine& line : {CommandLine{}, Line("D:\\"), full}) {
    CommandLine read;
    std::string refused;
    const std::string text = FormatCommandLine(line);
    EXPECT_TRUE(ParseCommandLine(text, read, refused)) << text << ": " << refused;
    EXPECT_EQ(read, line) << text;
  }
  EXPECT_EQ(FormatCommandLine(full),
            "/S /UNINSTALL /LANG=deu /SEASON=FALL /LOG=\"C:\\Users\\me\\My Logs\\run.log\" "
            "/TOLMARIN-ELEVATED=INSTALL /TOLMARIN-WINDOW=-7,9 /TOLMARIN-SIMFOLDER=\"C:\\Flight "
            "Sim\" /TOLMARIN-DESTINATION=\"E:\\100%\\Orvanne\" /INSTALLDIR\"D:\\My & Package\\\"");
}

}  // namespace
}  // namespace tolmarin::app
