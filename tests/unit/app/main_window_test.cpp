#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "app/app.h"
#include "app/main_window_behaviour.h"
#include "app/startup.h"
#include "app/window_progress.h"
#include "registry/product.h"
#include "support/fake_platform.h"

namespace tolmarin::app {
namespace {

using testing::FakePlatform;

// Each message's text is its own number, so titles show which one was set.
std::string NumberedMessages() {
  std::string file = "LanguageName = English\r\n";
  for (int n = 1; n <= 32; ++n) file += std::to_string(n) + " m" + std::to_string(n) + "\r\n";
  return file;
}

class MainWindowTest : public ::testing::Test {
 protected:
  void Start(bool installed) {
    fake.files.AddDrive('D');
    fake.files.WriteFile("D:\\Pkg\\tolmarin.eng", NumberedMessages());
    fake.registry.SetString(product::kSimulatorKey, "InstalledTo", "C:\\FS95");
    if (installed) {
      fake.registry.SetString(product::kRecordKey, "InstalledTo", "C:\\FS95\\Orvanne");
    } else {
      testing::AnswerLanguageDialog(fake);
    }
    StartUp(app);
    window = app.frmMain().form.Id();
    box = app.frmMain().picSfondo.Id();
  }
  // A press with the pointer at pixel (x, y) of picSfondo's client area.
  void Press(double xPixels, double yPixels, int button = platform::kLeftButton) {
    fake.windowing.PressAt(window, box, xPixels * 15, yPixels * 15, button);
  }
  bool Shown(const char* control) { return fake.windowing.Control(window, control).visible; }
  std::string Title() { return fake.windowing.Window(window).caption; }

  FakePlatform fake{"/INSTALLDIRD:\\Pkg"};
  App app{fake.platform};
  platform::WindowId window = -1;
  platform::ControlId box = -1;
};

TEST_F(MainWindowTest, InstallPageSelectsAndRestores) {
  Start(false);
  Press(100, 200, platform::kRightButton);  // any button selects
  EXPECT_TRUE(Shown("ImgInstCessnaOn"));
  EXPECT_EQ(Title(), "m30");
  Press(130, 10);
  EXPECT_TRUE(Shown("imgInstAboutOn"));
  EXPECT_TRUE(Shown("ImgInstCessnaOn")) << "selecting another area hides nothing";
  EXPECT_EQ(Title(), "m29");
  Press(300, 300);  // the season page's trash can area: not tested here
  EXPECT_FALSE(Shown("imgInstAboutOn"));
  EXPECT_FALSE(Shown("ImgInstCessnaOn"));
  EXPECT_FALSE(Shown("imgTrashcanOn"));
  EXPECT_EQ(Title(), "m6");
}

// A copy's progress in the title: message 31, the file and the percentage,
// one space before a number that is not negative; the pointer as asked.
TEST_F(MainWindowTest, TheCopysProgressIsWordedInTheTitle) {
  Start(false);
  const lang::Wording words = app.Words();
  WindowProgress progress(app.frmMain(), words);
  for (const auto& [name, percent, title] :
       {std::tuple{"APT.BGL", 45, "m31 APT.BGL 45%"}, std::tuple{"", 100, "m31  100%"},
        std::tuple{"X.BGL", -7, "m31 X.BGL-7%"}}) {
    progress.ShowCopying(name, static_cast<std::int16_t>(percent));
    EXPECT_EQ(Title(), title);
  }
  {
    work::HourglassPointer hourglass(progress);
    EXPECT_EQ(fake.windowing.Window(window).pointer, platform::kHourglassPointer);
  }
  EXPECT_EQ(fake.windowing.Window(window).pointer, platform::kDefaultPointer);
}

TEST_F(MainWindowTest, EdgesCountAsOutside) {
  Start(false);
  // ImgInstCessnaOn spans twips 780..4695 across and 2820..4035 down.
  for (auto [x, y] :
       {std::pair{780.0, 3000.0}, {4695.0, 3000.0}, {1000.0, 2820.0}, {1000.0, 4035.0}}) {
    fake.windowing.PressAt(window, box, x, y);
    EXPECT_FALSE(Shown("ImgInstCessnaOn")) << x << "," << y;
  }
  fake.windowing.PressAt(window, box, 781, 2821);
  EXPECT_TRUE(Shown("ImgInstCessnaOn"));
}

TEST_F(MainWindowTest, OverlappingSeasonStripsAndTheBackground) {
  Start(true);
  // Winter spans pixels 212..254, spring 242..286: 245 lies in both.
  Press(245, 100);
  EXPECT_EQ(app.state.SelectedSeason, 1) << "winter comes first";
  Press(280, 100);
  EXPECT_EQ(app.state.SelectedSeason, 2);
  // A press on the shown spring picture is a click on it: the season
  // question comes, and No leaves everything as it was.
  fake.messageBoxes.QueueAnswer(platform::mb::kAnswerNo);
  Press(245, 100);
  EXPECT_EQ(app.state.SelectedSeason, 2) << "the shown spring picture takes the press";
  EXPECT_EQ(fake.messageBoxes.Shown().back().text, "m25 m7 ?");
  EXPECT_TRUE(Shown("imgSpringOn"));
  EXPECT_FALSE(Shown("imgWinterOn"));
  Press(5, 5);
  EXPECT_EQ(Title(), "m6");
  EXPECT_TRUE(Shown("imgSpringOn")) << "the season stays selected";
  EXPECT_TRUE(Shown("lblSeason"));
  Press(215, 100);
  EXPECT_EQ(Title(), "m22 m10");
}

TEST_F(MainWindowTest, TrashCanThenAircraftLeavesBothShown) {
  Start(true);
  Press(335, 395);
  EXPECT_EQ(Title(), "m27");
  Press(50, 150);
  EXPECT_EQ(Title(), "m28");
  EXPECT_TRUE(Shown("imgTrashcanOn"));
  EXPECT_TRUE(Shown("imgSeasonCessnaOn"));
}

TEST_F(MainWindowTest, PointerOverTheNoSpaceIndicatorSetsMessage21) {
  fake.files.SetFreeBytes('C', 1'000'000);
  Start(false);
  ASSERT_TRUE(Shown("imgNoSpace"));
  fake.windowing.MoveMouseAt(window, box, 150 * 15, 100 * 15);
  EXPECT_EQ(Title(), "m21");
  fake.windowing.MoveMouseAt(window, box, 10 * 15, 10 * 15);
  EXPECT_EQ(Title(), "m21") << "moving over the background changes nothing";
}

TEST_F(MainWindowTest, CreditsWindowOpensWithMessage1AndClosesBackToTheMainWindow) {
  Start(false);
  Press(130, 10);
  const int modalsBefore = fake.windowing.ModalCount();
  std::string caption;
  fake.windowing.OnNextModal([&](platform::WindowId about) {
    caption = fake.windowing.Window(about).caption;
    fake.windowing.CloseWindow(about);
  });
  Press(130, 10);  // the shown logo: its click opens the credits
  EXPECT_EQ(caption, "m1");
  EXPECT_EQ(fake.windowing.ModalCount(), modalsBefore + 1);
  EXPECT_TRUE(fake.windowing.Window(window).visible);
}

// The keyboard and a screen reader: what the focus visits and what each
// area is called, with its state.
struct Area {
  std::string name;
  bool selected = false;
  bool focused = false;
};
std::vector<Area> Areas(platform::memory::MemoryWindowing& windowing, platform::WindowId window) {
  std::vector<Area> areas;
  for (const auto& found : windowing.Accessible(window)) {
    areas.push_back({found.name, found.selected, found.focused});
  }
  return areas;
}
bool operator==(const Area& a, const Area& b) {
  return a.name == b.name && a.selected == b.selected && a.focused == b.focused;
}
void PrintTo(const Area& a, std::ostream* out) {
  *out << a.name << (a.selected ? " selected" : "") << (a.focused ? " focused" : "");
}

TEST_F(MainWindowTest, TheKeyboardVisitsThePagesAreasInAFixedOrder) {
  fake.files.SetFreeBytes('C', 1'000'000);  // the no-space indicator shows
  Start(false);
  app.frmMain().form.Show();
  EXPECT_EQ(Areas(fake.windowing, window),
            (std::vector<Area>{{"m30", false, true}, {"m21"}, {"m29"}}))
      << "the install page's, the first focused";
  fake.windowing.PressTab(window);
  fake.windowing.PressTab(window);
  EXPECT_EQ(fake.windowing.Focus(window), app.frmMain().imgInstAboutOn.Id());
  fake.windowing.PressTab(window);
  EXPECT_EQ(fake.windowing.Focus(window), app.frmMain().ImgInstCessnaOn.Id()) << "round";
  fake.windowing.PressTab(window, true);
  EXPECT_EQ(fake.windowing.Focus(window), app.frmMain().imgInstAboutOn.Id()) << "Shift+Tab";
  EXPECT_EQ(Title(), "m6") << "the focus alone selects nothing";

  FakePlatform installed{"/INSTALLDIRD:\\Pkg"};
  App other{installed.platform};
  installed.files.AddDrive('D');
  installed.files.WriteFile("D:\\Pkg\\tolmarin.eng", NumberedMessages());
  installed.registry.SetString(product::kSimulatorKey, "InstalledTo", "C:\\FS95");
  installed.registry.SetString(product::kRecordKey, "InstalledTo", "C:\\FS95\\Orvanne");
  installed.registry.SetString(product::kRecordKey, "Season", "3");
  StartUp(other);
  other.frmMain().form.Show();
  EXPECT_EQ(Areas(installed.windowing, other.frmMain().form.Id()),
            (std::vector<Area>{
                {"m10", false, true}, {"m7"}, {"m8", true}, {"m9"}, {"m28"}, {"m27"}, {"m29"}}))
      << "the season page's, the stored season selected";
}

// Enter or Space on an area selects it as a press does; on the selected
// one it runs what a click on the shown picture runs.
TEST_F(MainWindowTest, EnterAndSpaceTakeTheMousesTwoSteps) {
  Start(true);
  app.frmMain().form.Show();
  fake.windowing.PressSpace(window);
  EXPECT_EQ(Title(), "m22 m10");
  EXPECT_TRUE(Shown("imgWinterOn"));
  EXPECT_TRUE(fake.messageBoxes.Shown().empty()) << "the first press only selects";
  fake.windowing.PressTab(window);
  fake.windowing.PressEnter(window);
  EXPECT_EQ(app.state.SelectedSeason, 2);
  EXPECT_FALSE(Shown("imgWinterOn")) << "one season at a time";
  EXPECT_EQ(Areas(fake.windowing, window)[1], (Area{"m7", true, true}));
  fake.messageBoxes.QueueAnswer(platform::mb::kAnswerNo);
  fake.windowing.PressEnter(window);
  ASSERT_EQ(fake.messageBoxes.Shown().size(), 1u);
  EXPECT_EQ(fake.messageBoxes.Shown()[0].text, "m25 m7 ?");

  // The trash can is selected by the keyboard as by the mouse; the aircraft
  // picture it left stays until a press on the bare background.
  for (int tab = 0; tab < 3; ++tab) fake.windowing.PressTab(window);
  fake.windowing.PressEnter(window);
  fake.windowing.PressTab(window);
  fake.windowing.PressEnter(window);
  EXPECT_EQ(Title(), "m27");
  EXPECT_TRUE(Shown("imgSeasonCessnaOn"));
  EXPECT_TRUE(Shown("imgTrashcanOn"));
}

TEST_F(MainWindowTest, EscClosesTheCreditsOpenedByTheKeyboard) {
  Start(false);
  app.frmMain().form.Show();
  fake.windowing.PressTab(window, true);  // the logo, last in the order
  fake.windowing.PressEnter(window);
  EXPECT_EQ(Title(), "m29");
  bool opened = false;
  fake.windowing.OnNextModal([&](platform::WindowId about) {
    opened = true;
    fake.windowing.PressEscape(about);
  });
  fake.windowing.PressEnter(window);
  EXPECT_TRUE(opened);
  EXPECT_TRUE(fake.windowing.Window(window).visible);
}

// The no-space indicator takes the focus while it shows, and its Enter
// offers the folder dialog; once a folder with room is chosen it leaves the
// order.
TEST_F(MainWindowTest, TheNoSpaceIndicatorIsReachedWhileItShows) {
  fake.files.SetFreeBytes('C', 1'000'000);
  fake.files.AddDrive('E');
  Start(false);
  app.frmMain().form.Show();
  fake.windowing.PressTab(window);
  ASSERT_EQ(fake.windowing.Focus(window), app.frmMain().imgNoSpace.Id());
  fake.windowing.OnNextModal([&](platform::WindowId dialog) {
    fake.windowing.SelectListItem(dialog, fake.windowing.FindControl(dialog, "drive1"), 2);
    fake.windowing.ClickControl(dialog, fake.windowing.FindControl(dialog, "btnOK"));
  });
  fake.windowing.PressEnter(window);
  EXPECT_FALSE(Shown("imgNoSpace"));
  EXPECT_EQ(Areas(fake.windowing, window), (std::vector<Area>{{"m30", false, true}, {"m29"}}))
      << "the focus went to the first area left";
}

// Large text: the windows are scaled for the text size from the start, and
// anew when it changes while the program runs, the main window centred so
// that it fits.
TEST_F(MainWindowTest, WindowsFollowTheTextSize) {
  fake.windowing.SetScreen(platform::ScreenMetrics{1920 * 15, 1200 * 15, 15, 15, 192, 1920, 1160});
  Start(false);
  EXPECT_EQ(fake.windowing.Scale(), 2);
  app.frmMain().form.Show();
  fake.windowing.ChangeDpi(120);
  EXPECT_EQ(fake.windowing.Scale(), 1.25);
  const platform::ScreenMetrics screen = fake.windowing.Screen();
  const platform::Bounds bounds = fake.windowing.WindowBounds(window);
  EXPECT_EQ(bounds.left, (screen.width - bounds.width) / 2);
  EXPECT_EQ(bounds.top, (screen.height - bounds.height) / 2);
  EXPECT_EQ(screen.width, 1920 * 15 / 1.25) << "the screen in the layouts' twips";
}

// Without a text of the language file for an area, its name is the
// program's own, in the chosen language.
TEST_F(MainWindowTest, AreasWithoutAMessageAreNamedInTheChosenLanguage) {
  fake.files.AddDrive('D');
  fake.files.WriteFile("D:\\Pkg\\tolmarin.deu", "LanguageName = Deutsch\r\n7 Fr\xFChling\r\n");
  fake.registry.SetString(product::kSimulatorKey, "InstalledTo", "C:\\FS95");
  fake.registry.SetString(product::kRecordKey, "InstalledTo", "C:\\FS95\\Orvanne");
  fake.registry.SetString(product::kRecordKey, "Language", "3");
  StartUp(app);
  std::vector<std::string> names;
  for (const auto& area : fake.windowing.Accessible(app.frmMain().form.Id())) {
    names.push_back(area.name);
  }
  EXPECT_EQ(names,
            (std::vector<std::string>{"Winter", "Frühling", "Sommer", "Herbst", "Simulator starten",
                                      "Durirezo Orvanne deinstallieren", "Über Durirezo Orvanne"}));
}

}  // namespace
}  // namespace tolmarin::app
