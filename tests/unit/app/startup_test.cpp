/*
 * Checks how StartUp and RunProgram begin the program on a FakePlatform, where ending the program
 * shows up as a thrown ProgramEnded. The fixture lays out a package on drive D with two language
 * files, two backgrounds and a WINTER folder, and puts the simulator's folder in the registry.
 * Each test then changes the switch, the installation record, the current folder or the free
 * space. It checks the App's state, the main window's caption and size, and which controls are
 * visible.
 */
#include "app/startup.h"

#include <gtest/gtest.h>

#include <string>

#include "app/app.h"
#include "registry/product.h"
#include "support/fake_platform.h"

namespace tolmarin::app::startup_test {
namespace {

using platform::memory::ProgramEnded;
using testing::BitmapOfSize;
using testing::FakePlatform;

// No space after /INSTALLDIR and no trailing backslash: StartUp stores the folder as SourceFolder
// with a backslash added, "D:\\Pkg\\".
constexpr char kPackage[] = "D:\\Pkg";

// A package with two languages and its backgrounds; the simulator found
// through its registry value.
class StartUpTest : public ::testing::Test {
 protected:
  // The default arguments give "/INSTALLDIRD:\\Pkg". StartUpWithoutSwitch passes "" to start with
  // no switch at all.
  explicit StartUpTest(const std::string& arguments = std::string("/INSTALLDIR") + kPackage)
      : fake(arguments) {
    fake.files.AddDrive('D');
    fake.files.MakeFolders("D:\\Pkg\\WINTER");
    // The tests read text 6 back as the install page's caption, and texts 22 and 8 as "Stagione:
    // Estate" on the season page.
    fake.files.WriteFile("D:\\Pkg\\tolmarin.eng",
                         "LanguageName = English\r\n6 Welcome\r\n8 Summer\r\n22 Season:\r\n");
    fake.files.WriteFile("D:\\Pkg\\tolmarin.ita",
                         "LanguageName = Italiano\r\n6 Benvenuti\r\n8 Estate\r\n22 Stagione:\r\n");
    fake.files.WriteFile("D:\\Pkg\\inst_off.bmp", BitmapOfSize(361, 446));
    fake.files.WriteFile("D:\\Pkg\\seas_off.bmp", BitmapOfSize(300, 400));
    // This file's presence is what lets SceneryListPath resolve to it.
    fake.files.WriteFile("C:\\FS95\\scenery\\world.vis", "list");
    // The install folder defaults to this value plus "\\Orvanne", so "C:\\FS95\\Orvanne".
    fake.registry.SetString(product::kSimulatorKey, "InstalledTo", "C:\\FS95");
    testing::AnswerLanguageDialog(fake);
  }

  // An empty season or language leaves that value out of the record, so StartUp's own choice can
  // be checked.
  void Record(const std::string& season, const std::string& language) {
    fake.registry.SetString(product::kRecordKey, "InstalledTo", "C:\\FS95\\Orvanne");
    fake.registry.SetString(product::kRecordKey, "Fs6InstalledTo", "C:\\FS95");
    if (!season.empty()) fake.registry.SetString(product::kRecordKey, "Season", season);
    if (!language.empty()) fake.registry.SetString(product::kRecordKey, "Language", language);
  }

  // Valid only after StartUp has made the main window.
  const platform::memory::MemoryWindow& MainWindow() {
    return fake.windowing.Window(app.frmMain().form.Id());
  }
  bool Shown(const char* control) {
    return fake.windowing.Control(app.frmMain().form.Id(), control).visible;
  }

  // Declared before app so that it is constructed first, since app's initializer takes
  // fake.platform.
  FakePlatform fake;
  App app{fake.platform};
};

class StartUpWithoutSwitch : public StartUpTest {
 protected:
  StartUpWithoutSwitch() : StartUpTest("") {}
};

// The current folder has no WINTER entry, so StartUp ends before making any window and shows no
// box.
TEST_F(StartUpWithoutSwitch, EndsSilentlyOutsideThePackageFolder) {
  EXPECT_THROW(StartUp(app), ProgramEnded);
  EXPECT_FALSE(app.HasMainWindow());
  EXPECT_TRUE(fake.messageBoxes.Shown().empty());
}

// Making the package folder current is enough; the trailing backslash is still added.
TEST_F(StartUpWithoutSwitch, GoesOnInAFolderWithAWinterEntry) {
  ASSERT_EQ(fake.files.SetCurrentFolder(kPackage), platform::status::kOk);
  StartUp(app);
  EXPECT_EQ(app.state.SourceFolder, "D:\\Pkg\\");
  EXPECT_EQ(MainWindow().caption, "Welcome");
}

// A separate FakePlatform is needed because the fixture's was built with the upper-case switch.
// The lower-case one is accepted, and it also makes the folder current. This language file has no
// LanguageName line, yet text 6 still becomes the caption.
TEST_F(StartUpTest, InstallPageWithTheSwitchInAnyCase) {
  FakePlatform other("/installdirD:\\Pkg");
  other.files.AddDrive('D');
  other.registry.SetString(product::kSimulatorKey, "InstalledTo", "C:\\FS95");
  other.files.WriteFile("D:\\Pkg\\tolmarin.eng", "6 Welcome\r\n");
  testing::AnswerLanguageDialog(other);
  App otherApp(other.platform);
  StartUp(otherApp);
  EXPECT_EQ(other.files.CurrentFolder(), "D:\\Pkg");
  EXPECT_EQ(otherApp.state.SourceFolder, "D:\\Pkg\\");
  EXPECT_EQ(other.windowing.Window(otherApp.frmMain().form.Id()).caption, "Welcome");
}

// The form adds 120 to the picture's width and 400 to its height. Every listed control stays
// hidden on the install page.
TEST_F(StartUpTest, InstallPageSetsTheDefaultDestinationAndFitsTheWindow) {
  StartUp(app);
  EXPECT_FALSE(app.state.Installed);
  EXPECT_EQ(app.state.SimFolder, "C:\\FS95");
  EXPECT_EQ(app.state.InstallFolder, "C:\\FS95\\Orvanne");
  EXPECT_EQ(app.state.SceneryListPath, "C:\\FS95\\scenery\\world.vis");
  EXPECT_EQ(app.state.SceneryEntry.path, "C:\\FS95\\Orvanne\\*.bgl");
  EXPECT_EQ(app.state.SceneryEntry.title, "Durirezo Orvanne V1.00");
  EXPECT_EQ(MainWindow().caption, "Welcome");
  EXPECT_EQ(app.frmMain().picSfondo.Width(), 5475);
  EXPECT_EQ(app.frmMain().picSfondo.Height(), 6750);
  EXPECT_EQ(app.frmMain().form.Width(), 5475 + 120);
  EXPECT_EQ(app.frmMain().form.Height(), 6750 + 400);
  for (const char* picture : {"imgNoSpace", "imgInstAboutOn", "ImgInstCessnaOn", "imgWinterOn",
                              "imgTrashcanOn", "lblSeason"}) {
    EXPECT_FALSE(Shown(picture)) << picture;
  }
}

// Season "3" is summer: imgSummerOn is shown and the caption joins texts 22 and 8. The picture
// follows seas_off.bmp instead: (300 + 4) * 15 = 4560.
TEST_F(StartUpTest, SeasonPageTakesLanguageAndSeasonFromTheRecord) {
  Record("3", "1");
  StartUp(app);
  EXPECT_TRUE(app.state.Installed);
  EXPECT_EQ(app.state.CurrentLanguage, 1);
  EXPECT_EQ(MainWindow().caption, "Stagione: Estate");
  EXPECT_TRUE(Shown("imgSummerOn"));
  EXPECT_FALSE(Shown("imgWinterOn"));
  EXPECT_TRUE(Shown("lblSeason"));
  EXPECT_EQ(fake.windowing.Control(app.frmMain().form.Id(), "lblSeason").layout.caption, "Estate");
  EXPECT_EQ(app.state.SelectedSeason, 3);
  EXPECT_EQ(app.frmMain().picSfondo.Width(), (300 + 4) * 15);
}

// Each of the 16 pairs, whether empty, out of range, negative, non-numeric or with a leading
// space, falls back to language 0 and season 0. With season 0 the caption is text 6 rather than a
// season caption.
TEST_F(StartUpTest, SeasonPageWithoutAStoredSeasonOrLanguage) {
  // "9" is no language: language 0 is used instead of failing on it.
  for (const char* language : {"", "9", "-1", "x"}) {
    for (const char* season : {"", "0", "5", " 3"}) {
      FakePlatform f(std::string("/INSTALLDIR") + kPackage);
      f.files.AddDrive('D');
      f.registry.SetString(product::kSimulatorKey, "InstalledTo", "C:\\FS95");
      f.files.WriteFile("D:\\Pkg\\tolmarin.eng", "6 Welcome\r\n");
      f.registry.SetString(product::kRecordKey, "InstalledTo", "C:\\Orvanne");
      if (*season) f.registry.SetString(product::kRecordKey, "Season", season);
      if (*language) f.registry.SetString(product::kRecordKey, "Language", language);
      App a(f.platform);
      StartUp(a);
      EXPECT_TRUE(a.state.Installed);
      EXPECT_EQ(a.state.CurrentLanguage, 0) << language;
      EXPECT_EQ(a.state.SelectedSeason, 0) << season;
      EXPECT_EQ(f.windowing.Window(a.frmMain().form.Id()).caption, "Welcome") << season;
    }
  }
}

// Free space of 85,000,000 bytes hides the indicator, while 84,999,500 (one cluster less) shows
// it. A value of 2^40 bytes still hides it.
TEST_F(StartUpTest, NoSpaceIndicatorOnlyBelowTheRequiredSpace) {
  struct Case {
    std::uint64_t freeBytes;
    bool shown;
  };
  // Clusters of 500 bytes, so that exactly 85 units of 1,000,000 bytes can be free.
  for (const Case& c :
       {Case{85'000'000, false}, Case{84'999'500, true}, Case{0, true}, Case{1ull << 40, false}}) {
    FakePlatform f(std::string("/INSTALLDIR") + kPackage);
    f.files.AddDrive('D');
    f.registry.SetString(product::kSimulatorKey, "InstalledTo", "C:\\FS95");
    f.files.SetDiskGeometry('C', 1, 500);
    f.files.SetFreeBytes('C', c.freeBytes);
    App a(f.platform);
    StartUp(a);
    EXPECT_EQ(f.windowing.Control(a.frmMain().form.Id(), "imgNoSpace").visible, c.shown)
        << c.freeBytes;
  }
}

TEST_F(StartUpTest, AMissingInstallDirFolderKeepsTheCurrentFolder) {
  FakePlatform f("/INSTALLDIRD:\\Nowhere");
  f.files.AddDrive('D');
  f.registry.SetString(product::kSimulatorKey, "InstalledTo", "C:\\FS95");
  f.files.WriteFile("C:\\tolmarin.eng", "6 Here\r\n");
  testing::AnswerLanguageDialog(f);
  App a(f.platform);
  StartUp(a);  // no "WINTER" test either
  EXPECT_EQ(a.state.SourceFolder, "C:\\");
  EXPECT_EQ(f.windowing.Window(a.frmMain().form.Id()).caption, "Here");
}

// Without a record, /UNINSTALL has no effect and the install page is shown.
TEST_F(StartUpTest, UninstallSwitchWithoutARecordIsIgnored) {
  FakePlatform f(std::string("/UNINSTALL /INSTALLDIR") + kPackage);
  f.files.AddDrive('D');
  f.registry.SetString(product::kSimulatorKey, "InstalledTo", "C:\\FS95");
  App a(f.platform);
  StartUp(a);
  EXPECT_FALSE(a.state.Installed);
}

// A failed open of the language file gives exactly one "Disk Error" box, and then the program
// ends.
TEST_F(StartUpTest, AnUnreadableLanguageFileEndsTheProgramAfterTheDiskError) {
  fake.files.FailOn(platform::memory::FsOp::kOpen, "*tolmarin.eng",
                    platform::status::kAccessDenied);
  EXPECT_THROW(StartUp(app), ProgramEnded);
  ASSERT_EQ(fake.messageBoxes.Shown().size(), 1u);
  EXPECT_EQ(fake.messageBoxes.Shown()[0].text, "Path/File access error");
  EXPECT_EQ(fake.messageBoxes.Shown()[0].title, "Disk Error");
}

// The fake's CloseWindow runs the form's close handling, which throws ProgramEnded.
TEST_F(StartUpTest, ClosingTheMainWindowEndsTheProgram) {
  StartUp(app);
  EXPECT_THROW(fake.windowing.CloseWindow(app.frmMain().form.Id()), ProgramEnded);
}

// A second start while the program runs touches nothing: not even the work
// a crash left unfinished, which the running one may be doing.
TEST_F(StartUpTest, ASecondStartBringsTheFirstToTheFrontAndEnds) {
  // The other instance is activated once. The unfinished-work value and every file and registry
  // value stay exactly as they were.
  fake.process.SetOtherInstanceRunning(true);
  fake.registry.SetString(product::kUnfinishedKey, "Work", "install");
  const auto files = fake.files.Snapshot();
  const auto registry = fake.registry.Snapshot();
  RunProgram(fake.platform);
  EXPECT_EQ(fake.process.ActivateCount(), 1);
  EXPECT_TRUE(fake.messageBoxes.Shown().empty());
  EXPECT_EQ(fake.files.Snapshot(), files);
  EXPECT_EQ(fake.registry.Snapshot(), registry);
}

}  // namespace
}  // namespace tolmarin::app::startup_test
