/*
 * Drives the folder, language and window-placement code through a FakePlatform that stands in for
 * the files and the windowing. Each dialog test registers the user's actions with OnNextModal
 * before calling ShowModal. Those actions run while the dialog is up, and afterwards the test
 * reads what the dialog left in its fields or in the app state. Folder tests read the dir1 list as
 * text lines whose leading spaces mark depth. Placement tests call the free functions directly on
 * a Form, with screen metrics chosen per case.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/app.h"
#include "support/fake_platform.h"
#include "ui/folder_dialog.h"
#include "ui/language_dialog.h"
#include "ui/window_placement.h"

namespace tolmarin::ui {
namespace {

using testing::FakePlatform;

// Drive C: holds FS95 (with PILOTS and scenery) and Games; drive E: holds Sim, so the drive list
// reads C:, E: and then any drive a test adds.
class FolderDialogTest : public ::testing::Test {
 protected:
  FolderDialogTest() {
    fake.files.MakeFolders("C:\\FS95\\PILOTS");
    fake.files.MakeFolders("C:\\FS95\\scenery");
    fake.files.MakeFolders("C:\\Games");
    fake.files.AddDrive('E');
    fake.files.MakeFolders("E:\\Sim");
  }

  // Plays the user during the next showing of the dialog.
  void During(std::function<void()> user) {
    // The window id is dropped and only the next showing is played, so During must be called again
    // before each ShowModal.
    fake.windowing.OnNextModal([user](platform::WindowId) { user(); });
  }
  platform::WindowId Window() { return dialog().form.Id(); }
  FolderDialog& dialog() { return app.frmChooseDir(); }
  std::vector<std::string> Lines() { return fake.windowing.Control(Window(), "dir1").items; }
  // Matches whole lines, leading spaces included. On a miss it records a failure and returns -1,
  // and the test carries on.
  int LineOf(const std::string& text) {
    const auto lines = Lines();
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (lines[i] == text) return static_cast<int>(i);
    }
    ADD_FAILURE() << "no line " << text;
    return -1;
  }
  void Open(const std::string& text) {
    fake.windowing.DoubleClickListItem(Window(), dialog().dir1.Id(), LineOf(text));
  }
  void Press(Control& button) { fake.windowing.ClickControl(Window(), button.Id()); }

  FakePlatform fake;
  // Declared after fake, so it is built after the platform it uses and destroyed before it.
  app::App app{fake.platform};
};

TEST_F(FolderDialogTest, OkGivesTheOpenFolderWithoutATrailingBackslash) {
  During([&] { Press(dialog().btnOK); });
  dialog().ShowModal();
  // With no moves the dialog sits on the root C:\, and directory drops the backslash.
  EXPECT_EQ(dialog().directory, "C:") << "the root of a drive is its letter and colon";

  During([&] {
    Open("  FS95");
    // Each level adds two spaces. Opening FS95 lists the root, FS95 and FS95's children, and Games
    // no longer shows.
    EXPECT_EQ(Lines(), (std::vector<std::string>{"C:\\", "  FS95", "    PILOTS", "    scenery"}));
    // A single click only highlights; OK takes the folder that is open.
    fake.windowing.SelectListItem(Window(), dialog().dir1.Id(), LineOf("    PILOTS"));
    Press(dialog().btnOK);
  });
  dialog().ShowModal();
  // The highlighted PILOTS is ignored; FS95 is what was open.
  EXPECT_EQ(dialog().directory, "C:\\FS95");
}

TEST_F(FolderDialogTest, CancelAndTheCloseBoxGiveTheEmptyText) {
  During([&] { Press(dialog().btnOK); });
  dialog().ShowModal();
  During([&] { Press(dialog().btnCancel); });
  dialog().ShowModal();
  // Cancel after an earlier OK still empties directory, so no result carries over between
  // showings.
  EXPECT_EQ(dialog().directory, "");
  During([&] { fake.windowing.CloseWindow(Window()); });
  dialog().ShowModal();
  EXPECT_EQ(dialog().directory, "");
}

TEST_F(FolderDialogTest, ASecondUseStartsWhereTheFirstLeftOff) {
  During([&] {
    Open("  FS95");
    Press(dialog().btnOK);
  });
  dialog().ShowModal();
  dialog().form.SetCaption("second caller");
  During([&] {
    EXPECT_EQ(fake.windowing.Window(Window()).caption, "second caller");
    // The second showing opens in the folder the first one ended in, and Path gives it without a
    // trailing backslash.
    EXPECT_EQ(dialog().Path(), "C:\\FS95");
    Open("C:\\");  // back up to the root
    Press(dialog().btnOK);
  });
  dialog().ShowModal();
  EXPECT_EQ(dialog().directory, "C:");
}

TEST_F(FolderDialogTest, PickingADriveMovesTheFolderListAndAnUnreadyDriveKeepsIt) {
  fake.files.AddDrive('F');
  fake.files.SetDriveReady('F', false);
  const platform::ControlId drives = dialog().drive1.Id();
  During([&] {
    // Index 1 is E: because the drive list reads C:, E:, F:.
    fake.windowing.SelectListItem(Window(), drives, 1);  // E:
    EXPECT_EQ(dialog().Path(), "E:\\");
    EXPECT_EQ(Lines(), (std::vector<std::string>{"E:\\", "  Sim"}));
    fake.windowing.SelectListItem(Window(), drives, 2);  // F: has no medium
    EXPECT_EQ(dialog().Path(), "E:\\");
    EXPECT_EQ(fake.windowing.ListSelection(Window(), drives), 1) << "the drive list follows";
    Press(dialog().btnOK);
  });
  dialog().ShowModal();
  EXPECT_EQ(dialog().directory, "E:");
}

TEST(LanguageDialog, OffersTheLanguagesFoundInTheirPlaces) {
  FakePlatform fake;
  app::App app(fake.platform);
  app.state.Texts.languageAvailable[0] = true;
  app.state.Texts.languageNames[0] = "English";
  app.state.Texts.languageAvailable[5] = true;
  app.state.Texts.languageNames[5] = "Español";
  fake.windowing.OnNextModal([&](platform::WindowId window) {
    const auto& english = fake.windowing.Control(window, "btnLanguage(0)");
    const auto& spanish = fake.windowing.Control(window, "btnLanguage(5)");
    EXPECT_TRUE(english.visible);
    EXPECT_EQ(english.layout.caption, "English");
    EXPECT_EQ(english.layout.top, 360);
    EXPECT_TRUE(spanish.visible);
    // Each button's top is 360 + 480 * its index whether or not lower languages exist, so index 5
    // sits at 2760.
    EXPECT_EQ(spanish.layout.top, 360 + 480 * 5) << "missing languages leave gaps";
    EXPECT_FALSE(fake.windowing.Control(window, "btnLanguage(1)").visible);
    EXPECT_EQ(fake.windowing.Window(window).caption, "LANGUAGE SELECTION");
    fake.windowing.ClickControl(window, fake.windowing.FindControl(window, "btnLanguage(5)"));
  });
  app.frmLanguage().ShowModal();
  EXPECT_EQ(app.state.CurrentLanguage, 5);

  // Closing it keeps the language as it was.
  fake.windowing.OnNextModal(
      [&](platform::WindowId window) { fake.windowing.CloseWindow(window); });
  app.frmLanguage().ShowModal();
  // Closing the window leaves CurrentLanguage at the 5 set by the earlier click.
  EXPECT_EQ(app.state.CurrentLanguage, 5);
}

TEST(LanguageDialog, IsNotShownWhenThereIsNoLanguageToChoose) {
  FakePlatform fake;
  app::App app(fake.platform);
  app.frmLanguage().ShowModal();  // an unanswered modal window would throw
  // With no language marked available the dialog is never shown and CurrentLanguage keeps 0.
  EXPECT_EQ(fake.windowing.ModalCount(), 0);
  EXPECT_EQ(app.state.CurrentLanguage, 0);
}

TEST(WindowPlacement, CentresWithoutClampingAndKeepsPixelOffsets) {
  FakePlatform fake;
  struct NoEvents : platform::WindowEvents {
  } events;
  platform::WindowLayout layout;
  layout.clientWidth = 100;
  layout.clientHeight = 100;
  Form window(fake.windowing, layout, events);
  platform::ControlLayout boxLayout;
  boxLayout.kind = platform::ControlKind::kPictureBox;
  boxLayout.width = 5475;
  boxLayout.height = 6750;
  Control& box = window.AddControl(boxLayout);
  FitWindowToPicture(window, box);
  // The window is the picture plus 120 twips wide and 400 high: 5475 + 120 = 5595 and 6750 + 400 =
  // 7150.
  EXPECT_EQ(window.Width(), 5595);
  EXPECT_EQ(window.Height(), 7150);

  struct Screen {
    double width, height, left, top;
  };
  // Left is (screen width - 5595) / 2 and top is (screen height - 7150) / 2. So 9600 x 7200 gives
  // 2002.5 and 25, while a 4000 x 3000 screen gives -797.5 and -2075, which are kept.
  for (const Screen& s : {Screen{9600, 7200, 2002.5, 25}, Screen{12000, 9000, 3202.5, 925},
                          Screen{15360, 11520, 4882.5, 2185}, Screen{4000, 3000, -797.5, -2075}}) {
    CenterOnScreen(window, platform::ScreenMetrics{s.width, s.height, 15, 15});
    EXPECT_EQ(window.Left(), s.left) << s.width;
    EXPECT_EQ(window.Top(), s.top) << s.width;
  }

  platform::ControlLayout imageLayout;
  imageLayout.left = 2040;
  imageLayout.top = 1260;
  Control& image = window.AddControl(imageLayout);
  ScaleControlPosition(image, platform::ScreenMetrics{0, 0, 15, 15});
  EXPECT_EQ(image.Left(), 2040);
  // The offset is held in pixels at 15 per pixel: 2040 / 15 = 136 pixels, and 136 * 12 = 1632.
  // Likewise 1260 / 15 = 84 and 84 * 12 = 1008.
  ScaleControlPosition(image, platform::ScreenMetrics{0, 0, 12, 12});
  EXPECT_EQ(image.Left(), 1632);
  EXPECT_EQ(image.Top(), 1008);
}

// The windows grow with the text size the user chose, as far as the largest
// (373 x 477 pixels as laid out, frame included) fits the work area, and
// never shrink below their design.
TEST(WindowPlacement, ChooseScale) {
  struct Case {
    double dpi, workWide, workHigh, scale;
  };
  // The scale is dpi / 96, capped by the work area over the 373 x 476.67 pixel window and never
  // below 1. 192 dpi on 1024 x 738 wants 2 but is held to 738 / 476.67 ≈ 1.548. 240 dpi on 800
  // wide is held to 800 / 373 ≈ 2.145. 96 dpi on 640 x 440 stays 1 though 440 is short of 477, and
  // 72 dpi gives 0.75, raised to 1.
  for (const Case& c :
       {Case{96, 1024, 738, 1}, Case{120, 1024, 738, 1.25}, Case{144, 1920, 1040, 1.5},
        Case{192, 1920, 1040, 2}, Case{192, 1024, 738, 738 / (7150.0 / 15)},
        Case{240, 800, 2000, 800 / (5595.0 / 15)}, Case{96, 640, 440, 1},
        Case{72, 1920, 1040, 1}}) {
    platform::ScreenMetrics screen;
    screen.dotsPerInch = c.dpi;
    screen.workPixelsWide = c.workWide;
    screen.workPixelsHigh = c.workHigh;
    EXPECT_DOUBLE_EQ(ChooseScale(screen), c.scale) << c.dpi << " " << c.workWide;
  }
}

}  // namespace
}  // namespace tolmarin::ui
