// The command line: a user's, as the system's list, a script or a shortcut
// writes it (every switch, letter cases, quotes, order, what is left alone,
// what is refused), and the strict one of the copy with administrator rights.
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace tolmarin::app::command_line_test {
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

CommandLine Ignoring(CommandLine line, std::vector<std::string> ignored) {
  line.ignored = std::move(ignored);
  return line;
}

constexpr char kChannel[] = "0123456789abcdef0123456789abcdef";

TEST(CommandLine, ReadsAUsersLine) {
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
      // Both in one quoted argument, as a shortcut may hold them; /S with them.
      {"\"/UNINSTALL /INSTALLDIRD:\\\"", Line("D:\\", true)},
      {"\"/S /uninstall /InstallDirD:\\My Package\"", Line("D:\\My Package", true, true)},
      // "/UNINSTALL" counts wherever it stands, as it always did.
      {"/UNINSTALLNOW", Ignoring(Line(std::nullopt, true), {})},
      // The uninstall entry's command, quoted, with a "%" kept from cmd.
      {"/UNINSTALL /INSTALLDIR\"E:\\100%\"\"\\A & B\\Uninstall\"",
       Line("E:\\100%\\A & B\\Uninstall", true)},
      // An old entry's unquoted program with a blank in its folder leaves the
      // rest of that folder in front: no switch, left alone.
      {"Downloads\\tolmarin /UNINSTALL",
       Ignoring(Line(std::nullopt, true), {"Downloads\\tolmarin"})},
      {"/S /SILENT /X S", Ignoring(Line(std::nullopt, false, true), {"/SILENT", "/X", "S"})},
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
      // The check, in any letter case, beside the unattended switches; a
      // switch that only begins like it is no switch.
      {"/VERIFY", With(Line(std::nullopt), [](CommandLine& l) { l.verify = true; })},
      {"/s /Verify /LOG=v.log", With(Line(std::nullopt, false, true),
                                     [](CommandLine& l) {
                                       l.verify = true;
                                       l.log = "v.log";
                                     })},
      {"\"/verify /S\" /INSTALLDIRC:\\U",
       With(Line("C:\\U", false, true), [](CommandLine& l) { l.verify = true; })},
      {"/VERIFYALL", Ignoring(Line(std::nullopt), {"/VERIFYALL"})},
      // The repair, as the system's list's modify command writes it.
      {"/REPAIR /INSTALLDIRC:\\Orvanne\\Uninstall",
       With(Line("C:\\Orvanne\\Uninstall"), [](CommandLine& l) { l.repair = true; })},
      // In any order, the package folder anywhere; a later value wins.
      {"/SEASON=SPRING /S /LANG=deu /LANG=fre /INSTALLDIR\"D:\\\"", With(Line("D:\\", false, true),
                                                                         [](CommandLine& l) {
                                                                           l.season = 2;
                                                                           l.language = 2;
                                                                         })},
  };
  for (const Case& c : cases) {
    CommandLine line;
    std::string refused = "not cleared";
    EXPECT_TRUE(ParseCommandLine(c.arguments, line, refused)) << c.arguments << ": " << refused;
    EXPECT_EQ(refused, "") << c.arguments;
    EXPECT_EQ(line, c.expected) << c.arguments;
    EXPECT_EQ(line.ignored, c.expected.ignored) << c.arguments;
  }
}

// Only a switch it knows, with a value it cannot use; what it knows it
// still reads, /S above all, so that an unattended run tells the refusal in
// its log and shows no box.
TEST(CommandLine, RefusesOnlyAKnownSwitchWithAValueItCannotUse) {
  struct Refusal {
    const char* arguments;
    const char* refused;
  };
  const Refusal cases[] = {
      {"/LANG=english", "/LANG=english"},
      {"/LANG=", "/LANG="},
      {"/LANG", "/LANG"},
      {"/SEASON=AUTUMN", "/SEASON=AUTUMN"},
      {"/SEASON=1", "/SEASON=1"},
      {"/LOG=", "/LOG="},
      {"/LOG=\"\"", "/LOG="},
      {"/log", "/log"},
      // Before and after a quoted folder; the first is named.
      {"/LANG=x /INSTALLDIR\"D:\\\" /SEASON=y", "/LANG=x"},
      {"\"/SEASON=NONE /S\" /INSTALLDIR\"D:\\\"", "/SEASON=NONE"},
  };
  for (const Refusal& c : cases) {
    CommandLine line;
    std::string refused;
    EXPECT_FALSE(ParseCommandLine(c.arguments, line, refused)) << c.arguments;
    EXPECT_EQ(refused, c.refused) << c.arguments;
  }
  CommandLine line;
  std::string refused;
  EXPECT_FALSE(ParseCommandLine("/LANG=xyz /S /LOG=x.log /INSTALLDIRD:\\", line, refused));
  EXPECT_EQ(line, With(Line("D:\\", false, true), [](CommandLine& l) { l.log = "x.log"; }));
}

// What the program writes for the copy it starts reads back the same.
TEST(CommandLine, ACopysLineReadsBackAsItWasWritten) {
  CommandLine full = Line("D:\\My & 100% Package\\", false, true);
  full.language = 3;
  full.season = 4;
  full.change = Change::kInstall;
  full.channel = kChannel;
  full.window = WindowPlace{-7, 9};
  full.simFolder = "C:\\Flight Sim";
  full.destination = "E:\\100%\\Orvanne";
  CommandLine recover;
  recover.change = Change::kRecover;
  recover.channel = kChannel;
  recover.uninstall = true;
  // Deeper than the classic 260 characters, in letters of any language.
  CommandLine deep = full;
  std::string folder = "C:\\Jeux Été";
  for (int depth = 0; depth < 4; ++depth) {
    folder += "\\Dossier très profond " + std::string(40, 'x') + std::to_string(depth);
  }
  deep.simFolder = folder;
  deep.destination = folder + "\\Orvanne";
  ASSERT_GT(deep.destination->size(), 260u);
  CommandLine verify;
  verify.change = Change::kVerify;
  verify.channel = kChannel;
  verify.silent = true;
  verify.language = 5;
  CommandLine repair = verify;
  repair.change = Change::kRepair;
  repair.installDir = "E:\\Package\\";
  for (const CommandLine& line : {full, recover, deep, verify, repair}) {
    CommandLine read;
    std::string refused;
    const std::string text = FormatCommandLine(line);
    EXPECT_TRUE(ParseCommandLine(text, read, refused)) << text << ": " << refused;
    EXPECT_EQ(read, line) << text;
  }
  // No "%" on the way, which a shell would take for a variable's name.
  EXPECT_EQ(FormatCommandLine(full),
            "/S /LANG=deu /SEASON=FALL /TOLMARIN-ELEVATED=INSTALL /TOLMARIN-CHANNEL=" +
                std::string(kChannel) +
                " /TOLMARIN-WINDOW=-7,9 /TOLMARIN-SIMFOLDER=\"C:\\Flight Sim\" "
                "/TOLMARIN-DESTINATION=\"E:\\100<25>\\Orvanne\" "
                "/INSTALLDIR\"D:\\My & 100<25> Package\\\"");
}

// The copy believes nothing it would not have written itself: each case is
// a line the program could not have produced, and all of it is refused.
TEST(CommandLine, ACopysLineIsRefusedWholeForAnythingTheProgramDoesNotWrite) {
  const std::string channel = std::string(" /TOLMARIN-CHANNEL=") + kChannel;
  const std::string install = "/TOLMARIN-ELEVATED=INSTALL" + channel;
  const std::string package = " /INSTALLDIR\"D:\\Pkg\\\"";
  const std::string longFolder = "C:\\" + std::string(396, 'x');
  struct Refusal {
    std::string arguments;
    std::string refused;
  };
  const Refusal cases[] = {
      // The user's log is the starter's to write; no other switch goes.
      {install + " /LOG=C:\\windows\\win.ini" + package, "/LOG=C:\\windows\\win.ini"},
      {install + " /X" + package, "/X"},
      {install + " /TOLMARIN-REMOVE-AFTER-EXIT 1 1" + package, "/TOLMARIN-REMOVE-AFTER-EXIT"},
      {install + package + " C:\\other.doc", "C:\\other.doc"},
      // A destination the window cannot give: not "\Orvanne", not full, not
      // on a drive, too long, quoted, with a variable, with a way up.
      {install + " /TOLMARIN-DESTINATION=\"C:\\windows\\system32\"" + package,
       "/TOLMARIN-DESTINATION=C:\\windows\\system32"},
      {install + " /TOLMARIN-DESTINATION=\"Orvanne\"" + package, "/TOLMARIN-DESTINATION=Orvanne"},
      {install + " /TOLMARIN-DESTINATION=\"\\\\srv\\share\\Orvanne\"" + package,
       "/TOLMARIN-DESTINATION=\\\\srv\\share\\Orvanne"},
      {install + " /TOLMARIN-DESTINATION=\"C:\\x\\..\\windows\\Orvanne\"" + package,
       "/TOLMARIN-DESTINATION=C:\\x\\..\\windows\\Orvanne"},
      {install + " /TOLMARIN-DESTINATION=\"" + longFolder + "\\Orvanne\"" + package,
       "/TOLMARIN-DESTINATION=" + longFolder + "\\Orvanne"},
      {install + " /TOLMARIN-DESTINATION=\"C:\\%SystemRoot%\\Orvanne\"" + package,
       "/TOLMARIN-DESTINATION=C:\\%SystemRoot%\\Orvanne"},
      {install + " /TOLMARIN-DESTINATION=\"C:\\a\"\"b\\Orvanne\"" + package,
       "/TOLMARIN-DESTINATION=C:\\ab\\Orvanne"},
      {install + " /TOLMARIN-DESTINATION=C:\\Orvanne" + package,
       "/TOLMARIN-DESTINATION=C:\\Orvanne"},
      {install + " /TOLMARIN-SIMFOLDER=\"FS95\"" + package, "/TOLMARIN-SIMFOLDER=FS95"},
      {install + " /TOLMARIN-SIMFOLDER=\"" + longFolder + "\"" + package,
       "/TOLMARIN-SIMFOLDER=" + longFolder},
      {install + " /INSTALLDIR\"D:\\Pkg<26>\\\"", "/INSTALLDIRD:\\Pkg<26>\\"},
      {install + " /INSTALLDIR\"Pkg\"", "/INSTALLDIRPkg"},
      // Each switch once, and only with the change that takes it.
      {install + " /S /S" + package, "/S"},
      {"/TOLMARIN-ELEVATED=SEASON" + channel +
           " /SEASON=FALL /TOLMARIN-DESTINATION=\"C:\\Orvanne\"" + package,
       "/TOLMARIN-DESTINATION="},
      {"/TOLMARIN-ELEVATED=UNINSTALL" + channel + " /TOLMARIN-SIMFOLDER=\"C:\\FS95\"" + package,
       "/TOLMARIN-SIMFOLDER="},
      // The check takes nothing but the run's language and /S: it needs no
      // package and changes nothing.
      {"/TOLMARIN-ELEVATED=VERIFY" + channel + package, "/INSTALLDIR"},
      {"/TOLMARIN-ELEVATED=VERIFY" + channel + " /UNINSTALL", "/UNINSTALL"},
      {"/TOLMARIN-ELEVATED=VERIFY" + channel + " /TOLMARIN-WINDOW=1,2", "/TOLMARIN-WINDOW="},
      {"/TOLMARIN-ELEVATED=VERIFY" + channel + " /VERIFY", "/VERIFY"},
      {"/TOLMARIN-ELEVATED=REPAIR" + channel + " /SEASON=FALL", "/SEASON="},
      {"/TOLMARIN-ELEVATED=REPAIR" + channel + " /TOLMARIN-WINDOW=1,2", "/TOLMARIN-WINDOW="},
      {"/TOLMARIN-ELEVATED=REPAIR" + channel + " /REPAIR", "/REPAIR"},
      // Its own switches as it writes them, and its channel.
      {"/TOLMARIN-ELEVATED=install" + channel + package, "/TOLMARIN-ELEVATED=install"},
      {"/TOLMARIN-ELEVATED=EVERYTHING" + channel, "/TOLMARIN-ELEVATED=EVERYTHING"},
      {"/TOLMARIN-ELEVATED=RECOVER", "/TOLMARIN-CHANNEL="},
      {"/TOLMARIN-ELEVATED=RECOVER /TOLMARIN-CHANNEL=0123", "/TOLMARIN-CHANNEL=0123"},
      {channel.substr(1), "/TOLMARIN-ELEVATED="},
      {install + " /TOLMARIN-WINDOW=1,2x" + package, "/TOLMARIN-WINDOW=1,2x"},
      {install + " /TOLMARIN-WINDOW=1234567890,0" + package, "/TOLMARIN-WINDOW=1234567890,0"},
  };
  for (const Refusal& c : cases) {
    CommandLine line;
    std::string refused;
    EXPECT_FALSE(ParseCommandLine(c.arguments, line, refused)) << c.arguments;
    EXPECT_EQ(refused, c.refused) << c.arguments;
  }
}

}  // namespace
}  // namespace tolmarin::app::command_line_test
