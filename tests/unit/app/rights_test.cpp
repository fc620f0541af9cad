// The user's own rights to launch, an administrator's only to change: a
// start without them writes nothing, and every change runs in a copy of
// the program started with them, one prompt each.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/copy_messages.h"
#include "app/main_window_behaviour.h"
#include "app/startup.h"
#include "platform/memory/call_sequence.h"
#include "registry/product.h"
#include "support/elevated_copy.h"
#include "support/snapshots.h"
#include "uninstall/removal_after_exit.h"
#include "unit/install/install_fixture.h"

namespace tolmarin::app::rights_test {
namespace {

namespace ec = platform::exit_code;
namespace mb = platform::mb;
using platform::memory::FileSnapshot;
using platform::memory::ProgramEnded;
using platform::memory::RegistrySnapshot;

// The package and the simulator, used by a user without administrator
// rights, as a user uses the window: a press shows a picture, a second one
// clicks it.
struct StandardUser : testing::PackageWorld {
  StandardUser() { fake.SetStandardUser(true); }

  // Start-up and the main window shown, as the program starts.
  void Start() {
    StartUp(app);
    app.frmMain().form.Show();
  }

  void Press(const ui::Control& picture) {
    const ui::MainWindow& w = app.frmMain();
    fake.windowing.PressAt(w.form.Id(), w.picSfondo.Id(), picture.Left() + picture.Width() / 2,
                           picture.Top() + picture.Height() / 2);
  }
  // A press that shows the picture when it is not shown yet, then its click.
  void Click(const ui::Control& picture) {
    if (!picture.Visible()) Press(picture);
    Press(picture);
  }

  // Not a single write was tried, let alone made.
  void ExpectNoWriteTried() {
    EXPECT_EQ(fake.files.WritesRefused(), 0);
    EXPECT_EQ(fake.registry.WritesRefused(), 0);
  }

  const platform::memory::MemoryWindow& MainWindow() {
    return fake.windowing.Window(app.frmMain().form.Id());
  }
};

TEST(Rights, AStandardUsersRunWritesNothingAndEveryChangeRunsInACopyWithTheRights) {
  StandardUser u;
  testing::ElevatedCopies copies(u.fake);
  const FileSnapshot files = u.fake.files.Snapshot();
  const RegistrySnapshot registry = u.fake.registry.Snapshot();

  // Browsing the install page and the credits.
  u.Start();
  ui::MainWindow& w = u.app.frmMain();
  u.Press(w.ImgInstCessnaOn);
  u.fake.windowing.OnNextModal(
      [&](platform::WindowId about) { u.fake.windowing.CloseWindow(about); });
  u.Click(w.imgInstAboutOn);
  EXPECT_EQ(u.fake.windowing.ModalCount(), 2);  // the language dialog, the credits
  EXPECT_EQ(u.fake.calls->Mutations(), 0);
  u.ExpectNoWriteTried();
  EXPECT_SAME_SNAPSHOT(u.fake.files.Snapshot(), files);
  EXPECT_SAME_SNAPSHOT(u.fake.registry.Snapshot(), registry);

  // The install: the question here, the work in the copy, whose window
  // stands where this one stood while this one is hidden.
  const platform::Bounds place = u.MainWindow().bounds;
  bool shownMeanwhile = true;
  u.fake.messageBoxes.SetDefaultAnswer([&](const platform::memory::ShownBox&) {
    shownMeanwhile = shownMeanwhile && u.MainWindow().visible;
    return mb::kAnswerOk;
  });
  u.fake.messageBoxes.QueueAnswer(mb::kAnswerYes);
  u.Click(w.ImgInstCessnaOn);
  ASSERT_EQ(copies.Copies().size(), 1u);
  // The simulator's folder is the copy's to read from its registry value.
  EXPECT_EQ(testing::WithoutChannel(copies.Copies()[0]->Arguments()),
            "/LANG=eng /TOLMARIN-ELEVATED=INSTALL /TOLMARIN-CHANNEL=<channel> /TOLMARIN-WINDOW=" +
                std::to_string(std::lround(place.left)) + "," +
                std::to_string(std::lround(place.top)) +
                " /TOLMARIN-DESTINATION=\"C:\\FS95\\Orvanne\" /INSTALLDIR\"D:\\Pkg\\\"");
  EXPECT_FALSE(shownMeanwhile);
  const platform::memory::MemoryWindow& copysWindow =
      u.fake.windowing.Window(copies.MainWindows()[0]);
  EXPECT_EQ(copysWindow.showings, 1);
  // Twips rounded: the window stands on whole pixels anyway.
  EXPECT_EQ(copysWindow.bounds.left, std::lround(place.left));
  EXPECT_EQ(copysWindow.bounds.top, std::lround(place.top));
  EXPECT_EQ(u.BoxTexts(), (std::vector<std::string>{"m14  m15\rC:\\FS95\\Orvanne\r( 85m16 )?",
                                                    "m17 C:\\FS95\\Orvanne\rm18 : Summer"}));
  EXPECT_TRUE(u.MainWindow().visible);
  EXPECT_TRUE(u.app.state.Installed);
  EXPECT_EQ(u.Caption(), "m22 Summer");
  EXPECT_EQ(u.Record("Language"), "0");

  // A season, then the simulator, which this run starts with its own rights.
  u.fake.messageBoxes.QueueAnswer(mb::kAnswerYes);
  u.Click(w.imgWinterOn);
  ASSERT_EQ(copies.Copies().size(), 2u);
  EXPECT_EQ(testing::WithoutChannel(copies.Copies()[1]->Arguments())
                .rfind("/LANG=eng /SEASON=WINTER /TOLMARIN-ELEVATED=SEASON "
                       "/TOLMARIN-CHANNEL=<channel> /TOLMARIN-WINDOW=",
                       0),
            0u);
  EXPECT_EQ(u.Record("Season"), "1");
  EXPECT_EQ(u.Caption(), "m22 Winter");
  u.fake.messageBoxes.QueueAnswer(mb::kAnswerYes);
  u.Click(w.imgSeasonCessnaOn);
  EXPECT_EQ(u.fake.process.Started(), std::vector<std::string>{"C:\\FS95\\fltsim95"});
  EXPECT_EQ(copies.Copies().size(), 2u);

  // The uninstall, after which this run ends as well.
  u.fake.messageBoxes.QueueAnswer(mb::kAnswerYes);
  try {
    u.Click(w.imgTrashcanOn);
    ADD_FAILURE() << "the program goes on after the uninstall";
  } catch (const ProgramEnded& end) {
    EXPECT_EQ(end.exitCode, ec::kDone);
  }
  ASSERT_EQ(copies.Copies().size(), 3u);
  EXPECT_NE(copies.Copies()[2]->Arguments().find("/TOLMARIN-ELEVATED=UNINSTALL"),
            std::string::npos);

  u.ExpectNoWriteTried();
  EXPECT_EQ(u.fake.calls->Mutations(), copies.MutationsInCopies());
  FileSnapshot expected = files;
  expected["C:\\FS95\\ADV\\WAV\\TWR1.WAV"] = "file 0x20 WAV_WPP/TWR1.WAV bytes";
  EXPECT_SAME_SNAPSHOT(u.fake.files.Snapshot(), expected);
  EXPECT_SAME_SNAPSHOT(u.fake.registry.Snapshot(), registry);
}

// The copy's window takes no command while the copy works: a second click
// on the aircraft then starts no second install.
TEST(Rights, TheCopysWindowTakesNoCommandWhileItWorks) {
  StandardUser u;
  testing::ElevatedCopies copies(u.fake);
  u.Start();
  const ui::Control& aircraft = u.app.frmMain().ImgInstCessnaOn;
  const platform::WindowId copysWindow = u.fake.windowing.WindowCount();
  u.fake.windowing.AtPumpEvents(1, [&] {
    const platform::ControlId picture = u.fake.windowing.FindControl(copysWindow, "picSfondo");
    for (int press = 0; press < 2; ++press) {
      u.fake.windowing.PressAt(copysWindow, picture, aircraft.Left() + aircraft.Width() / 2,
                               aircraft.Top() + aircraft.Height() / 2);
    }
  });
  u.fake.messageBoxes.QueueAnswer(mb::kAnswerYes);
  u.Click(aircraft);
  ASSERT_GE(u.fake.windowing.PumpCount(), 1);  // the presses came during the copy's work
  ASSERT_EQ(copies.Copies().size(), 1u);
  EXPECT_EQ(copies.MainWindows()[0], copysWindow);
  EXPECT_EQ(u.BoxTexts(), (std::vector<std::string>{"m14  m15\rC:\\FS95\\Orvanne\r( 85m16 )?",
                                                    "m17 C:\\FS95\\Orvanne\rm18 : Summer"}));
  EXPECT_TRUE(u.app.state.Installed);
}

// Refusing the prompt is declining: nothing changes and the page stays.
TEST(Rights, ARefusedPromptChangesNothing) {
  StandardUser u;
  u.fake.process.SetElevatedResult(platform::status::kCancelled);
  const FileSnapshot files = u.fake.files.Snapshot();
  u.Start();
  u.fake.messageBoxes.QueueAnswer(mb::kAnswerYes);
  u.Click(u.app.frmMain().ImgInstCessnaOn);
  EXPECT_EQ(u.fake.process.ElevatedStarts().size(), 1u);
  EXPECT_EQ(u.Boxes().size(), 1u);  // the question only
  EXPECT_FALSE(u.app.state.Installed);
  EXPECT_EQ(u.app.state.InstallFolder, testing::kDestination);
  EXPECT_TRUE(u.MainWindow().visible);
  u.ExpectNoWriteTried();
  EXPECT_SAME_SNAPSHOT(u.fake.files.Snapshot(), files);
}

// Work a crash left unfinished needs the rights too: a start without them
// asks for them once, and without them leaves the work for the next start.
TEST(Rights, UnfinishedWorkWaitsForTheRightsItNeeds) {
  testing::PackageWorld crashed;
  crashed.Start();
  const FileSnapshot files = crashed.fake.files.Snapshot();
  const RegistrySnapshot registry = crashed.fake.registry.Snapshot();
  crashed.fake.calls->CrashAfter(30);
  crashed.fake.messageBoxes.QueueAnswer(mb::kAnswerYes);
  EXPECT_THROW(InstallScenery(crashed.app), platform::memory::SimulatedCrash);
  crashed.fake.calls->Restart();
  ASSERT_TRUE(crashed.fake.registry.KeyExists(product::kUnfinishedKey));
  const FileSnapshot left = crashed.fake.files.Snapshot();

  testing::FakePlatform& fake = crashed.fake;
  fake.SetStandardUser(true);
  fake.process.SetElevatedResult(platform::status::kCancelled);
  const std::size_t boxes = fake.messageBoxes.Shown().size();
  App refused(fake.platform);
  testing::AnswerLanguageDialog(fake);
  StartUp(refused);
  ASSERT_EQ(fake.process.ElevatedStarts().size(), 1u);
  EXPECT_EQ(testing::WithoutChannel(fake.process.ElevatedStarts()[0]),
            "/TOLMARIN-ELEVATED=RECOVER /TOLMARIN-CHANNEL=<channel>");
  ASSERT_EQ(fake.messageBoxes.Shown().size(), boxes + 1);
  EXPECT_EQ(fake.messageBoxes.Shown().back().text,
            "Work of the program on Durirezo Orvanne was interrupted and is not finished yet. "
            "Finishing it needs administrator rights, which were not given; the program will ask "
            "again when it is next started.");
  EXPECT_TRUE(fake.registry.KeyExists(product::kUnfinishedKey));
  EXPECT_SAME_SNAPSHOT(fake.files.Snapshot(), left);
  EXPECT_EQ(fake.files.WritesRefused(), 0);
  EXPECT_EQ(fake.registry.WritesRefused(), 0);

  fake.process.SetElevatedResult(platform::status::kOk);
  testing::ElevatedCopies copies(fake);
  App allowed(fake.platform);
  testing::AnswerLanguageDialog(fake);
  StartUp(allowed);
  ASSERT_EQ(copies.Copies().size(), 1u);
  EXPECT_EQ(fake.messageBoxes.Shown().back().text,
            "An installation of Durirezo Orvanne was interrupted before it was complete. "
            "Everything it had changed has been put back as it was.");
  EXPECT_SAME_SNAPSHOT(fake.files.Snapshot(), files);
  EXPECT_SAME_SNAPSHOT(fake.registry.Snapshot(), registry);
  EXPECT_EQ(fake.files.WritesRefused(), 0);
  EXPECT_EQ(fake.registry.WritesRefused(), 0);
}

// The system's list runs the uninstall command with the user's rights when
// it does not elevate it: the question here, the uninstall in a copy that
// shows no window, and this run ends with the copy's exit code.
TEST(Rights, TheSystemListsUninstallWithoutRightsAsksThenHandsOver) {
  testing::PackageWorld w;
  const RegistrySnapshot registry = w.fake.registry.Snapshot();
  w.StartInstalled();
  w.fake.SetStandardUser(true);
  const std::string command = *w.fake.registry.GetString(product::kUninstallKey, "UninstallString");
  platform::memory::MemoryProcess process(command.substr(command.find("\" ") + 2));
  process.SetProgramPath("C:\\FS95\\Orvanne\\Uninstall\\tolmarin.exe");
  process.SetElevated(false);
  testing::ElevatedCopies copies(w.fake, &process);
  platform::Platform started{w.fake.registry,  w.fake.files, process,      w.fake.messageBoxes,
                             w.fake.windowing, w.fake.clock, w.fake.random};
  w.fake.messageBoxes.QueueAnswer(mb::kAnswerYes);
  std::uint32_t code = 1;
  try {
    code = RunProgram(started);
  } catch (const ProgramEnded& end) {
    code = end.exitCode;
  }
  EXPECT_EQ(code, ec::kDone);
  ASSERT_EQ(copies.Copies().size(), 1u);
  EXPECT_EQ(testing::WithoutChannel(copies.Copies()[0]->Arguments()),
            "/UNINSTALL /LANG=eng /TOLMARIN-ELEVATED=UNINSTALL /TOLMARIN-CHANNEL=<channel> "
            "/INSTALLDIR\"C:\\FS95\\Orvanne\\Uninstall\\\"");
  EXPECT_EQ(w.fake.windowing.Window(copies.MainWindows()[0]).showings, 0);
  EXPECT_EQ(w.BoxTexts()[w.BoxTexts().size() - 2], "m27 ?");
  EXPECT_EQ(w.BoxTexts().back(), "m32");
  ASSERT_EQ(copies.Copies()[0]->RemovalRequests().size(), 1u);
  EXPECT_EQ(w.fake.files.WritesRefused(), 0);
  EXPECT_EQ(w.fake.registry.WritesRefused(), 0);
  // The copy that takes the uninstaller away runs with the rights too.
  w.fake.SetRefusedWrites(false);
  EXPECT_TRUE(uninstall::CarryOutRemoval(w.fake.registry, w.fake.files,
                                         copies.Copies()[0]->RemovalRequests()[0], [] {}));
  EXPECT_SAME_SNAPSHOT(w.fake.registry.Snapshot(), registry);
}

// A season change whose copy is killed half-way is put back at once by a
// copy started for that, which says so; the window comes back on the
// season the record holds, not the one asked for.
TEST(Rights, AKilledSeasonChangeIsPutBackAndTheWindowShowsTheRecordsSeason) {
  StandardUser u;
  testing::ElevatedCopies copies(u.fake);
  u.Start();
  ui::MainWindow& w = u.app.frmMain();
  u.fake.messageBoxes.QueueAnswer(mb::kAnswerYes);
  u.Click(w.ImgInstCessnaOn);
  ASSERT_EQ(u.Caption(), "m22 Summer");
  EXPECT_EQ(copies.Copies()[0]->ReceivedFromStarter(), std::vector<std::string>{ShownMessage()})
      << "the window stood again before the copy's went";
  const FileSnapshot summer = u.fake.files.Snapshot();
  const RegistrySnapshot record = u.fake.registry.Snapshot();

  // Killed once the first winter texture is in place: as many changes as
  // the same season change makes before the second one.
  int changes = 0;
  {
    testing::PackageWorld probe;
    probe.StartInstalled();
    const int start = probe.fake.calls->Mutations();
    probe.fake.calls->Observe([&](int, const std::string& what) {
      if (what.find("TEXTURE\\GRD2.R8") != std::string::npos && changes == 0) {
        changes = probe.fake.calls->Mutations() - start;
      }
    });
    probe.fake.messageBoxes.QueueAnswer(mb::kAnswerYes);
    HighlightSeason(probe.app, 1);
    InstallASeason(probe.app);
    ASSERT_GT(changes, 0);
  }
  copies.KillCopyAfter(1, changes);
  u.fake.messageBoxes.QueueAnswer(mb::kAnswerYes);
  u.Click(w.imgWinterOn);
  ASSERT_EQ(copies.Killed(), 1);
  ASSERT_EQ(copies.Copies().size(), 3u);
  EXPECT_EQ(testing::WithoutChannel(copies.Copies()[2]->Arguments()),
            "/TOLMARIN-ELEVATED=RECOVER /TOLMARIN-CHANNEL=<channel>");
  EXPECT_EQ(u.BoxTexts().back(),
            "A change of season was interrupted before it was complete. The textures of the season "
            "before are back in place.");
  // All as it was, but the installation log, which keeps the season change
  // and its undoing, and the record's digest of it.
  const auto withoutLog = [&](FileSnapshot files) {
    files.erase(*u.Record("InstallLog"));
    return files;
  };
  const auto withoutDigest = [](RegistrySnapshot registry) {
    registry[product::kRecordKey].erase("InstallLogDigest");
    return registry;
  };
  EXPECT_SAME_SNAPSHOT(withoutLog(u.fake.files.Snapshot()), withoutLog(summer));
  EXPECT_SAME_SNAPSHOT(withoutDigest(u.fake.registry.Snapshot()), withoutDigest(record));
  EXPECT_TRUE(u.MainWindow().visible);
  EXPECT_EQ(u.Caption(), "m22 Summer");
  EXPECT_EQ(u.app.state.SelectedSeason, 3);
  u.ExpectNoWriteTried();
}

// Closed in the moment between the window's coming back and the copy's
// end, the program ends once the copy has.
TEST(Rights, ClosedWhileTheCopyEndsTheProgramEndsAfterIt) {
  StandardUser u;
  testing::ElevatedCopies copies(u.fake);
  u.Start();
  copies.WhenEnded([&] {
    ASSERT_TRUE(u.MainWindow().visible);
    u.fake.windowing.CloseWindow(u.app.frmMain().form.Id());
  });
  u.fake.messageBoxes.QueueAnswer(mb::kAnswerYes);
  try {
    u.Click(u.app.frmMain().ImgInstCessnaOn);
    ADD_FAILURE() << "the close was lost";
  } catch (const ProgramEnded& end) {
    EXPECT_EQ(end.exitCode, ec::kDone);
  }
  EXPECT_TRUE(u.app.state.Installed);
}

}  // namespace
}  // namespace tolmarin::app::rights_test
