/*
 * Tests of the scenery install as the user starts it from the main window, on the in-memory
 * platform. Each case makes a PackageWorld, or uses the InstallFixture through InstallSceneryTest,
 * and sets up faults, call observers, clock steps or window events. It queues the answers the
 * scripted message boxes give in order, then runs app::InstallScenery. Last it checks the boxes
 * shown, the files, the registry, the scenery list and the program's state. Where a run must
 * change nothing, snapshots taken before it are compared with those after it, once the faults are
 * cleared.
 */
#include "install/install_command.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/commands.h"
#include "files/digest.h"
#include "install/installation_record.h"
#include "install_fixture.h"
#include "log/installation_log.h"
#include "platform/memory/memory_file_system.h"
#include "platform/memory/memory_registry.h"
#include "registry/product.h"
#include "scenerylist/scenery_list_format.h"
#include "support/expect_ok.h"
#include "support/snapshots.h"
#include "texts/program_texts.h"

namespace tolmarin::install {
namespace {

using platform::memory::FsOp;
using platform::memory::ProgramEnded;
using platform::memory::RegOp;
namespace mb = platform::mb;
namespace st = platform::status;
namespace sl = scenerylist;

// The confirmation box's text, checked exactly; the folder to install to stands on its own line
// between the \r.
constexpr char kConfirmation[] = "m14  m15\rC:\\FS95\\Orvanne\r( 85m16 )?";
// The completion box: the folder it installed to, then the season.
constexpr char kCompletion[] = "m17 C:\\FS95\\Orvanne\rm18 : Summer";  // July 15
// Every failed install's last box begins with this; the tests check it with rfind(…, 0) == 0.
constexpr char kUndone[] = "The installation could not be completed: ";

class InstallSceneryTest : public testing::InstallFixture {
 protected:
  // The user's two clicks on the install page's aircraft: one selects it,
  // the second runs the install on the shown picture.
  void ClickTheAircraft() {
    // Both presses go to the background picture, at the middle of the aircraft's area.
    ui::Control& aircraft = app.frmMain().ImgInstCessnaOn;
    const double x = aircraft.Left() + aircraft.Width() / 2;
    const double y = aircraft.Top() + aircraft.Height() / 2;
    const platform::WindowId window = app.frmMain().form.Id();
    fake.windowing.PressAt(window, app.frmMain().picSfondo.Id(), x, y);
    // After the first press the aircraft must be shown; if not, the ASSERT ends only this helper,
    // and the test goes on without an install.
    ASSERT_TRUE(aircraft.Visible());
    // The second press runs the install, which shows the confirmation and takes the answer queued
    // before the click.
    fake.windowing.PressAt(window, app.frmMain().picSfondo.Id(), x, y);
  }

  // The answer is queued first because the confirmation box takes the first answer in the queue.
  void Install(int answer = mb::kAnswerYes) {
    fake.messageBoxes.QueueAnswer(answer);
    app::InstallScenery(app);
  }

  // Nothing of an installation was recorded or registered.
  void ExpectNothingRecorded() {
    EXPECT_FALSE(fake.registry.KeyExists(product::kRecordKey));
    EXPECT_FALSE(fake.registry.KeyExists(product::kUninstallKey));
    // The list's bytes are still those the fixture wrote, so no entry was added.
    EXPECT_EQ(fake.files.ReadFile("C:\\FS95\\scenery\\world.vis"), ListBytes());
    EXPECT_FALSE(app.state.Installed);
    // No box showed the completion text.
    for (const std::string& text : BoxTexts()) EXPECT_NE(text, kCompletion);
    EXPECT_EQ(Pointer(), platform::kDefaultPointer);
  }
};

TEST_F(InstallSceneryTest, InstallsEverythingAndShowsTheSeasonPage) {
  // A read-only file in the package: its copy must lose that attribute.
  fake.files.WriteFile("D:\\Pkg\\MOD\\RO.STN", "ro", platform::attr::kReadOnly);
  Start();
  // Queued before the click, since the second press already runs the install.
  fake.messageBoxes.QueueAnswer(mb::kAnswerYes);
  ClickTheAircraft();

  // Only the confirmation and the completion: a Disk Error or any other box would make more.
  ASSERT_EQ(Boxes().size(), 2u);
  EXPECT_EQ(Boxes()[0].text, kConfirmation);
  EXPECT_EQ(Boxes()[0].style, mb::kYesNo);
  EXPECT_EQ(Boxes()[0].title, "m14");
  EXPECT_EQ(Boxes()[1].text, kCompletion);
  EXPECT_EQ(Boxes()[1].style, mb::kOk);

  // Each package folder's files are at its target, with the package's bytes.
  for (const auto& [folder, target] : testing::PackageTargets()) {
    for (const std::string& name : testing::PackageFiles().at(folder)) {
      EXPECT_EQ(fake.files.ReadFile(target + name), testing::ContentOf(folder, name))
          << target + name;
    }
  }
  // The summer textures go to TEXTURE, as the completion box's season shows.
  for (const std::string& name : testing::PackageFiles().at("SUMMER")) {
    EXPECT_EQ(fake.files.ReadFile("C:\\FS95\\Orvanne\\TEXTURE\\" + name),
              testing::ContentOf("SUMMER", name));
  }
  // Only the archive attribute is left on the copy.
  EXPECT_EQ(fake.files.Attributes("C:\\FS95\\PILOTS\\RO.STN"), platform::attr::kArchive)
      << "read-only cleared";
  // The patch's 2049 bytes replace the start of the 5000-byte munich.bgl; bytes 2049 to 4999 stay
  // as they were.
  const std::string patch = testing::Bytes(2049, 'p');
  const std::string munich = testing::Bytes(5000, 'm');
  EXPECT_EQ(fake.files.ReadFile("C:\\FS95\\scenery\\munich.bgl"), patch + munich.substr(2049));

  sl::SceneryList before = sl::testing::RealisticList();
  sl::SceneryList after;
  ASSERT_TRUE(sl::ParseSceneryList(
                  sl::testing::AsBytes(*fake.files.ReadFile("C:\\FS95\\scenery\\world.vis")), after)
                  .ok);
  // One more area, and it is put first.
  ASSERT_EQ(after.areaCount, before.areaCount + 1);
  EXPECT_EQ(after.areas[1],
            (sl::SceneryArea{30, 1, "C:\\FS95\\Orvanne\\*.bgl", "Durirezo Orvanne V1.00"}));
  // Every earlier area i is now area i + 1, unchanged.
  for (int i = 1; i <= before.areaCount; ++i) EXPECT_EQ(after.areas[i + 1], before.areas[i]);
  // The records in use are the same, so adding the area changed none of them.
  EXPECT_EQ(sl::testing::InUse(after.records, after.recordCount),
            sl::testing::InUse(before.records, before.recordCount));

  EXPECT_EQ(Record("InstalledTo"), "C:\\FS95\\Orvanne");
  EXPECT_EQ(Record("Fs6InstalledTo"), "C:\\FS95");
  EXPECT_EQ(Record("Season"), "3");
  EXPECT_EQ(Record("Date"), "15/07/2026");
  EXPECT_EQ(Record("Version"), "V1.00");
  EXPECT_EQ(Record("InstalledFrom"), "D:\\Pkg\\");
  EXPECT_EQ(Record("Language"), "0");
  EXPECT_EQ(fake.registry.GetString(product::kUninstallKey, "DisplayName"), "Durirezo Orvanne");
  // Not quiet, so no /S; the folder has no "%", so it follows /INSTALLDIR without quotes.
  EXPECT_EQ(fake.registry.GetString(product::kUninstallKey, "UninstallString"),
            "\"C:\\FS95\\Orvanne\\Uninstall\\tolmarin.exe\" /UNINSTALL "
            "/INSTALLDIRC:\\FS95\\Orvanne\\Uninstall");
  EXPECT_EQ(fake.registry.GetString(product::kUninstallKey, "DisplayIcon"),
            "C:\\FS95\\Orvanne\\Uninstall\\tolmarin.exe");
  EXPECT_EQ(fake.registry.GetString(product::kUninstallKey, "InstallLocation"),
            "C:\\FS95\\Orvanne");
  EXPECT_EQ(fake.registry.GetString(product::kUninstallKey, "Publisher"), "Ostrel");
  EXPECT_EQ(fake.registry.GetString(product::kUninstallKey, "DisplayVersion"), "1.00");
  // The list's modify command repairs; its repair button stays off.
  EXPECT_EQ(fake.registry.GetString(product::kUninstallKey, "ModifyPath"),
            "\"C:\\FS95\\Orvanne\\Uninstall\\tolmarin.exe\" /REPAIR "
            "/INSTALLDIRC:\\FS95\\Orvanne\\Uninstall");
  // No NoModify value: the modify command stays offered.
  EXPECT_FALSE(fake.registry.GetString(product::kUninstallKey, "NoModify"));
  EXPECT_EQ(fake.registry.GetType(product::kUninstallKey, "NoRepair"), platform::kRegDword);
  // The DWORD's four bytes, as the fake registry keeps them.
  EXPECT_EQ(fake.registry.GetString(product::kUninstallKey, "NoRepair"),
            std::string("\1\0\0\0", 4));
  EXPECT_EQ(fake.registry.GetType(product::kUninstallKey, "EstimatedSize"), platform::kRegDword);
  // Only checked to be nonzero here; the next test checks its size.
  EXPECT_NE(fake.registry.GetString(product::kUninstallKey, "EstimatedSize"), std::string(4, '\0'))
      << "the copied files, in kilobytes rounded up";

  // The uninstaller of its own, and the log the uninstall will follow.
  EXPECT_EQ(fake.files.ReadFile("C:\\FS95\\Orvanne\\Uninstall\\tolmarin.exe"), "MZ the program");
  // The uninstaller's English texts go with it.
  EXPECT_EQ(fake.files.ReadFile("C:\\FS95\\Orvanne\\Uninstall\\tolmarin.eng"),
            testing::EnglishTexts());
  const std::string log = Record("InstallLog").value_or("");
  // The log's path is in the install folder, and its name begins with "tolmarin-".
  ASSERT_EQ(log.rfind("C:\\FS95\\Orvanne\\tolmarin-", 0), 0u) << log;
  // Its lines numbered and marked with the installation's key, which only
  // administrators may read; the log itself only administrators may change.
  const std::string logged = fake.files.ReadFile(log).value_or("");
  // The header begins "tolmarin-log 2\t", which is 15 characters, so the log's 16-character id
  // starts at 15.
  const std::string id = logged.substr(15, 16);
  // The key is kept in the registry under the log's id, not in the log.
  const std::string key = fake.registry.GetString(product::kLogKeysKey, id).value_or("");
  ASSERT_EQ(key.size(), 32u) << logged.substr(0, 100);
  const std::string begin = "1\tbegin\tinstall\t0\tC:\\FS95\\Orvanne\tC:\\FS95\tD:\\Pkg\\\tmade";
  EXPECT_EQ(
      logged.rfind("tolmarin-log 2\t" + id + "\t" +
                       files::HmacSha256Hex(key, id + "\t0\ttolmarin-log 2\t" + id) + "\r\n" +
                       begin + "\t" + files::HmacSha256Hex(key, id + "\t1\t" + begin) + "\r\n",
                   0),
      0u)
      << logged.substr(0, 300);
  // The log ends the work with a commit line.
  EXPECT_NE(logged.find("\tcommit\t"), std::string::npos);
  // The record keeps the digest of the whole log, so the uninstall can tell whether the log has
  // changed since.
  EXPECT_EQ(Record("InstallLogDigest"), files::Sha256Hex(logged));
  EXPECT_EQ(fake.files.AccessOf(log), std::pair(platform::memory::Owner::kAdministrators, true));
  EXPECT_EQ(fake.files.AccessOf("C:\\FS95\\Orvanne\\Uninstall"),
            std::pair(platform::memory::Owner::kAdministrators, true));
  // The mark of unfinished work is gone once the install has committed.
  EXPECT_FALSE(fake.registry.KeyExists(product::kUnfinishedKey)) << "nothing left unfinished";

  EXPECT_TRUE(app.state.Installed);
  // The season page is shown, with summer's picture on.
  EXPECT_TRUE(fake.windowing.Control(app.frmMain().form.Id(), "imgSummerOn").visible);
  EXPECT_EQ(Caption(), "m22 Summer");
  EXPECT_EQ(Pointer(), platform::kDefaultPointer);
  // The current folder is the package folder again, without its last backslash.
  EXPECT_EQ(fake.files.CurrentFolder(), "D:\\Pkg");
}

// The system's list runs the uninstaller's own copy; whatever its folder is
// called, start-up reads that folder back from the command line.
// The entry's size counts every copied file, also those of a folder whose
// listing failed once (its files are then looked at one by one).
TEST(InstallRecord, TheSizeCountsTheFilesOfAFolderThatCouldNotBeListed) {
  // One whole install in a new world, with or without a failing listing of the package's TEXTURE
  // folder; it gives back the raw bytes of EstimatedSize.
  const auto kilobytes = [](bool listingFails) {
    testing::PackageWorld w;
    // A 300 KiB texture, so that the size is more than 300 KB.
    w.fake.files.WriteFile("D:\\Pkg\\TEXTURE\\TERRAIN.R8", testing::Bytes(300 * 1024, 't'));
    w.Start();
    if (listingFails) {
      w.fake.files.FailOn(FsOp::kFindEntries, "D:\\Pkg\\TEXTURE\\*", st::kAccessDenied);
    }
    w.fake.messageBoxes.QueueAnswer(mb::kAnswerYes);
    app::InstallScenery(w.app);
    EXPECT_TRUE(w.app.state.Installed);
    return w.fake.registry.GetString(product::kUninstallKey, "EstimatedSize").value_or("");
  };
  const std::string whole = kilobytes(false);
  EXPECT_EQ(whole.substr(0, 2), "\x2d\x01") << "301 KB";
  // The files looked at one by one count as much as the listed ones.
  EXPECT_EQ(kilobytes(true), whole);
}

TEST_F(InstallSceneryTest, TheUninstallCommandNamesTheUninstallersFolderWhateverItsName) {
  struct Case {
    const char* folder;
    const char* command;
  };
  // Spaces and "&" leave the folder after /INSTALLDIR as it is; a folder with "%" is written as
  // quoted pieces joined without a gap, each "%" ending a piece.
  const Case cases[] = {
      {"C:\\FS95\\Orvanne\\Uninstall",
       "\"C:\\FS95\\Orvanne\\Uninstall\\tolmarin.exe\" /UNINSTALL "
       "/INSTALLDIRC:\\FS95\\Orvanne\\Uninstall"},
      {"E:\\My Games & More\\Orvanne\\Uninstall",
       "\"E:\\My Games & More\\Orvanne\\Uninstall\\tolmarin.exe\" /UNINSTALL "
       "/INSTALLDIRE:\\My Games & More\\Orvanne\\Uninstall"},
      {"E:\\100%\\%PATH%\\Uninstall",
       "\"E:\\100%\\%PATH%\\Uninstall\\tolmarin.exe\" /UNINSTALL "
       "/INSTALLDIR\"E:\\100%\"\"\\%\"\"PATH%\"\"\\Uninstall\""},
  };
  for (const Case& c : cases) {
    // Not quiet: the whole command is compared.
    EXPECT_EQ(UninstallCommand(c.folder, false), c.command);
    for (const bool quiet : {false, true}) {
      // What the program gets as its arguments: the line after its own path.
      const std::string command = UninstallCommand(c.folder, quiet);
      // The arguments begin after the closing quote of the program's path and its blank.
      const std::string arguments = command.substr(command.find("\" ") + 2);
      app::CommandLine line;
      std::string refused;
      // Whatever form the folder took, parsing must give it back exactly, with the quiet flag as
      // asked.
      EXPECT_TRUE(app::ParseCommandLine(arguments, line, refused)) << refused;
      EXPECT_TRUE(line.uninstall);
      EXPECT_EQ(line.silent, quiet);
      EXPECT_EQ(line.installDir, c.folder);
    }
  }
}

// Declared here because the tests below use it before it is defined.
void ChooseDrive(testing::FakePlatform& fake, char letter, bool cancel = false);

TEST_F(InstallSceneryTest, NoDiscardsAChosenFolderAndCopiesNothing) {
  // A second drive, for the folder dialog to pick.
  fake.files.AddDrive('E');
  Start();
  // The dialog is answered by the handler set here, when ChooseInstallFolder opens it.
  ChooseDrive(fake, 'E');
  app::ChooseInstallFolder(app);
  EXPECT_EQ(fake.windowing.Window(app.frmChooseDir().form.Id()).caption, "m20");
  // The chosen drive gives the folder Orvanne at its root.
  EXPECT_EQ(app.state.InstallFolder, "E:\\Orvanne");
  // The paths after the choice, before the install.
  const auto before = fake.files.AllPaths();

  // No to the confirmation.
  Install(mb::kAnswerNo);
  // The confirmation named the folder that was chosen.
  EXPECT_EQ(Boxes().back().text, "m14  m15\rE:\\Orvanne\r( 85m16 )?");
  // The No set the folder back to the fixture's destination.
  EXPECT_EQ(app.state.InstallFolder, testing::kDestination);
  EXPECT_EQ(fake.files.AllPaths(), before);
  ExpectNothingRecorded();
}

// Plays the user in the folder dialog: picks a drive, then OK; or Cancel.
void ChooseDrive(testing::FakePlatform& fake, char letter, bool cancel) {
  // Runs when the next modal dialog opens; it captures fake by reference, so fake must still exist
  // then.
  fake.windowing.OnNextModal([&fake, letter, cancel](platform::WindowId dialog) {
    const platform::ControlId drive1 = fake.windowing.FindControl(dialog, "drive1");
    const auto& drives = fake.windowing.Control(dialog, "drive1").items;
    for (std::size_t i = 0; i < drives.size(); ++i) {
      // The item's first letter is made upper case before the comparison, so the letter must be
      // given in upper case; every matching item is selected, and the last one counts.
      if (!drives[i].empty() && std::toupper(static_cast<unsigned char>(drives[i][0])) == letter) {
        fake.windowing.SelectListItem(dialog, drive1, static_cast<int>(i));
      }
    }
    // Then OK, or Cancel, closes the dialog.
    fake.windowing.ClickControl(dialog,
                                fake.windowing.FindControl(dialog, cancel ? "btnCancel" : "btnOK"));
  });
}

TEST_F(InstallSceneryTest, ChoosingAFolderHidesTheIndicatorOnlyAboveTheRequiredSpace) {
  struct Case {
    std::uint64_t freeBytes;
    bool cancel;
    bool shown;
    const char* folder;
  };
  // Clusters of 500 bytes, so that exactly 85 units can be free.
  for (const Case& c :
       {Case{86'000'000, false, false, "E:\\Orvanne"}, Case{85'000'000, false, true, "E:\\Orvanne"},
        Case{1ull << 40, true, true, "\\Orvanne"}}) {
    testing::PackageWorld w;
    w.fake.files.SetDiskGeometry('C', 1, 500);
    // Drive C has too little room, so the indicator is on at start.
    w.fake.files.SetFreeBytes('C', 1'000'000);
    w.fake.files.AddDrive('E');
    w.fake.files.SetDiskGeometry('E', 1, 500);
    w.fake.files.SetFreeBytes('E', c.freeBytes);
    w.Start();
    // Shown before the choice; the case decides whether it stays.
    ASSERT_TRUE(w.app.frmMain().imgNoSpace.Visible());
    ChooseDrive(w.fake, 'E', c.cancel);
    app::ChooseInstallFolder(w.app);
    EXPECT_EQ(w.app.state.InstallFolder, c.folder);
    EXPECT_EQ(w.app.frmMain().imgNoSpace.Visible(), c.shown) << c.freeBytes;
    // With the indicator on, the install stops at once with the folder's message and makes
    // nothing.
    if (c.shown) {
      w.fake.messageBoxes.QueueAnswer(mb::kAnswerYes);  // not used: nothing is asked
      app::InstallScenery(w.app);
      EXPECT_EQ(w.BoxTexts().back(), std::string("m12 ") + c.folder + "\rm13");
      EXPECT_EQ(w.Boxes().back().style, mb::kStopOk);
      // The folder was not created.
      EXPECT_FALSE(w.fake.files.FolderExists(c.folder));
    }
  }
}

TEST_F(InstallSceneryTest, TheChecksBeforeTheQuestionStopWithTheirMessage) {
  {
    testing::PackageWorld w;
    // Without the scenery list the install stops with the simulator's folder in its message.
    testing::ExpectOk(w.fake.files.DeleteFile("C:\\FS95\\scenery\\world.vis"));
    w.Start();
    app::InstallScenery(w.app);
    EXPECT_EQ(w.BoxTexts(), (std::vector<std::string>{"m5 C:\\FS95"}));
    EXPECT_EQ(w.Boxes()[0].title, "m14");
    // The destination folder was never made.
    EXPECT_FALSE(w.fake.files.FolderExists(testing::kDestination));
  }
  {
    // No simulator: the folder dialog is cancelled, and the install ends the program.
    testing::PackageWorld w;
    // Without the simulator's key the folder is asked for, and the dialog is cancelled here.
    testing::ExpectOk(
        w.fake.registry.DeleteKey(platform::kHkeyLocalMachine, product::kSimulatorKey));
    w.fake.windowing.OnNextModal([&w](platform::WindowId dialog) {
      w.fake.windowing.ClickControl(dialog, w.fake.windowing.FindControl(dialog, "btnCancel"));
    });
    w.Start();
    // The fake process ends the program by throwing ProgramEnded.
    EXPECT_THROW(app::InstallScenery(w.app), ProgramEnded);
    // The first message names an empty simulator folder.
    EXPECT_EQ(w.BoxTexts(), (std::vector<std::string>{"m5 ", "m19"}));
    EXPECT_EQ(w.Boxes()[1].style, mb::kStopOk);
    EXPECT_FALSE(w.fake.registry.KeyExists(product::kRecordKey));
  }
  {
    // A package folder that is there but cannot be listed is not an empty
    // one: the install would leave its files out.
    testing::PackageWorld w;
    // Listing the VID folder fails with access denied.
    w.fake.files.FailOn(FsOp::kFindEntries, "D:\\Pkg\\VID\\*", st::kAccessDenied, 1, true);
    w.Start();
    const auto before = w.fake.files.Snapshot();
    app::InstallScenery(w.app);
    EXPECT_EQ(w.BoxTexts(),
              (std::vector<std::string>{
                  "The package folder D:\\Pkg\\VID could not be read: access is denied (it "
                  "may be read-only). Nothing was changed."}));
    // The check ends before anything is written.
    EXPECT_EQ(w.fake.files.Snapshot(), before);
    EXPECT_FALSE(w.app.state.Installed);
  }
}

TEST_F(InstallSceneryTest, AListThatCannotTakeTheEntryStopsBeforeAnythingIsCopied) {
  sl::SceneryList full = sl::testing::RealisticList();
  // A list with as many areas as it can hold, so no entry can be added.
  full.areaCount = sl::kMaxAreas;
  for (int i = 1; i <= sl::kMaxAreas; ++i) {
    full.areas[i] = sl::testing::Area(1, 1, "C:\\A\\*.bgl", "Area " + std::to_string(i));
  }
  const std::string fullBytes = sl::testing::AsString(sl::testing::FileOf(full));
  // The fixture's list without its last 3 bytes: a list cut short.
  const std::string cutOff = ListBytes().substr(0, ListBytes().size() - 3);
  for (const std::string& bytes : {fullBytes, cutOff}) {
    testing::PackageWorld w;
    w.fake.files.WriteFile("C:\\FS95\\scenery\\world.vis", bytes);
    w.Start();
    const auto before = w.fake.files.AllPaths();
    w.fake.messageBoxes.QueueAnswer(mb::kAnswerYes);
    app::InstallScenery(w.app);
    // The confirmation, then the list's message; the list is read only after the Yes.
    ASSERT_EQ(w.Boxes().size(), 2u);
    EXPECT_EQ(w.Boxes()[1].title, "Scenery List");
    EXPECT_NE(w.Boxes()[1].text.find("cannot be handled"), std::string::npos);
    // The failure comes before anything is copied: no path was added.
    EXPECT_EQ(w.fake.files.AllPaths(), before);
    // The list keeps its bytes, full or cut.
    EXPECT_EQ(w.fake.files.ReadFile("C:\\FS95\\scenery\\world.vis"), bytes);
    EXPECT_FALSE(w.fake.registry.KeyExists(product::kRecordKey));
  }
}

// Another program cuts the list short while the files are copied: the
// install tells why the list cannot be handled at once, then puts back what
// it changed, asking about a step of the undo that fails, and closes with
// what stopped it. The list stays as the other program left it.
TEST_F(InstallSceneryTest, AListSpoiledDuringTheWorkIsToldBeforeTheUndoAsksAnything) {
  constexpr char kList[] = "C:\\FS95\\scenery\\world.vis";
  const std::string cutOff = ListBytes().substr(0, ListBytes().size() - 3);
  Start();
  bool patched = false;
  bool spoiled = false;
  // Watches each platform call. Once a call has named munich.bgl, the patch has begun; the next
  // call naming the list cuts the list short and makes deleting ORV2.STN fail, so the undo meets a
  // Disk Error. spoiled makes it happen only once.
  fake.calls->Observe([&](int, const std::string& what) {
    patched = patched || what.find("munich.bgl") != std::string::npos;
    if (spoiled || !patched || what.find(kList) == std::string::npos) return;
    fake.files.WriteFile(kList, cutOff);
    fake.files.FailOn(FsOp::kEntryDelete, "C:\\FS95\\PILOTS\\ORV2.STN", st::kSharingViolation);
    spoiled = true;
  });
  fake.messageBoxes.QueueAnswer(mb::kAnswerYes);
  // The Ok to the undo's Disk Error lets the delete be tried again.
  fake.messageBoxes.QueueAnswer(mb::kAnswerOk);  // to the undo's Disk Error: try again
  app::InstallScenery(app);
  // Stops the watching before the lambda's captured locals go out of scope.
  fake.calls->Observe(nullptr);
  ASSERT_TRUE(spoiled);

  const auto& boxes = Boxes();
  // The confirmation, the list's message, the undo's Disk Error and the final message, in that
  // order.
  ASSERT_EQ(boxes.size(), 4u) << BoxTexts().back();
  EXPECT_EQ(boxes[1].title, "Scenery List");
  EXPECT_EQ(boxes[1].text.rfind(std::string("The scenery list ") + kList, 0), 0u) << boxes[1].text;
  EXPECT_NE(boxes[1].text.find("cannot be handled"), std::string::npos) << boxes[1].text;
  EXPECT_EQ(boxes[2].title, "Disk Error");
  EXPECT_EQ(boxes[3].text, std::string(kUndone) + "the scenery list " + kList +
                               " could not take the scenery.\rEverything it had changed has been "
                               "put back as it was.");
  EXPECT_EQ(boxes[3].title, "m14");
  // The undo leaves the list as the other program cut it.
  EXPECT_EQ(fake.files.ReadFile(kList), cutOff);
  // The retried delete removed the copied file.
  EXPECT_FALSE(fake.files.ReadFile("C:\\FS95\\PILOTS\\ORV2.STN"));
  EXPECT_FALSE(fake.registry.KeyExists(product::kRecordKey));
  EXPECT_FALSE(app.state.Installed);
  EXPECT_EQ(Caption(), "m6") << "back on the install page";
}

// The simulator reads its scenery list in the system's ANSI code page: the
// entry's path goes there in it, the other entries' bytes stay exactly as
// they were, and a folder whose name has letters outside it is refused
// before anything is asked or changed.
TEST_F(InstallSceneryTest, TheListEntryIsWrittenInTheSystemsCodePage) {
  struct Case {
    const char* label;
    const platform::SingleByteCodePage& codePage;
    std::string simulator;
    std::string entryPath;  // bytes in the list; "" when refused
  };
  // entryPath is the bytes the list must hold for the entry in that code page; empty when the
  // folder's letters have no place in it.
  const Case cases[] = {
      {"accents on a Western system", platform::kCodePage1252, "C:\\Jeux Été\\FS95",
       "C:\\Jeux \xC9t\xE9\\FS95\\Orvanne\\*.bgl"},
      {"Cyrillic on a Cyrillic system", platform::memory::kCodePage1251, "C:\\Игры\\Полёт",
       "C:\\\xC8\xE3\xF0\xFB\\\xCF\xEE\xEB\xB8\xF2\\Orvanne\\*.bgl"},
      {"Cyrillic on a Western system", platform::kCodePage1252, "C:\\Игры\\Полёт", ""},
      {"accents on a Cyrillic system", platform::memory::kCodePage1251, "C:\\Jeux Été\\FS95", ""},
  };
  // Another scenery's entry, in bytes only the simulator's code page gives
  // a meaning to.
  sl::SceneryList list = sl::testing::RealisticList();
  list.areas[2] = sl::testing::Area(20, 2, "D:\\\xC8\xE3\xF0\xFB\x81\xFF\\*.bgl", "Lakes \xE9");
  const std::string listBytes = sl::testing::AsString(sl::testing::FileOf(list));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    testing::PackageWorld w;
    w.fake.files.SetAnsiCodePage(c.codePage);
    // The simulator lives in the case's folder, whose name is stored as UTF-8.
    w.fake.files.WriteFile(c.simulator + "\\scenery\\world.vis", listBytes);
    w.fake.files.WriteFile(c.simulator + "\\scenery\\munich.bgl", testing::Bytes(5000, 'm'));
    for (const char* folder : {"\\PILOTS", "\\VIDEOS", "\\ADV\\WAV"}) {
      w.fake.files.MakeFolders(c.simulator + folder);
    }
    w.fake.registry.SetString(product::kSimulatorKey, "InstalledTo", c.simulator);
    w.Start();
    // Snapshots before the install, for the refused cases.
    const auto files = w.fake.files.Snapshot();
    const auto keys = w.fake.registry.Snapshot();
    w.fake.messageBoxes.QueueAnswer(mb::kAnswerYes);
    app::InstallScenery(w.app);
    const std::string folder = c.simulator + "\\Orvanne";
    if (c.entryPath.empty()) {
      // The only box is the refusal in language 0 with the new folder; no confirmation was asked.
      EXPECT_EQ(w.BoxTexts(), (std::vector<std::string>{texts::ProgramText(
                                  texts::Text::kFolderNotInCodePage, 0, {folder})}));
      EXPECT_EQ(w.Boxes()[0].style, mb::kStopOk);
      // Refused before any file or key was changed.
      EXPECT_EQ(w.fake.files.Snapshot(), files);
      EXPECT_EQ(w.fake.registry.Snapshot(), keys);
      EXPECT_FALSE(w.app.state.Installed);
      continue;
    }
    ASSERT_TRUE(w.app.state.Installed) << w.BoxTexts().back();
    EXPECT_EQ(w.Record("InstalledTo"), folder) << "the registry keeps UTF-8";
    sl::SceneryList after;
    ASSERT_TRUE(sl::ParseSceneryList(sl::testing::AsBytes(*w.fake.files.ReadFile(
                                         c.simulator + "\\scenery\\world.vis")),
                                     after)
                    .ok);
    ASSERT_EQ(after.areaCount, list.areaCount + 1);
    // The new area is first, its path in the code page's bytes.
    EXPECT_EQ(after.areas[1], (sl::SceneryArea{30, 1, c.entryPath, "Durirezo Orvanne V1.00"}));
    // The other areas keep their bytes, those of area 2 among them.
    for (int i = 1; i <= list.areaCount; ++i) EXPECT_EQ(after.areas[i + 1], list.areas[i]);
    EXPECT_EQ(after.records[2], list.records[2]);
  }
}

// Every way the install can fail on its way: the Disk Error dialog where it
// knows the code, retries bounded, and then every change undone to the byte
// and the user told what stopped it.
TEST_F(InstallSceneryTest, AFailureOnTheWayIsUndoneToTheByte) {
  struct Case {
    const char* name;
    std::function<void(testing::FakePlatform&)> arrange;
    // Each answer is taken by one Disk Error; the number of boxes must match it.
    std::vector<int> answers;         // to the Disk Error dialog
    std::vector<std::string> errors;  // its texts, in order
    std::string stop;                 // what the message names
  };
  // Where Ok is answered three times, each try shows the dialog again and the third ends the
  // install.
  const std::string ok3[] = {"Path doesn't exist", "Path doesn't exist", "Path doesn't exist"};
  const std::string denied3[] = {"Path/File access error", "Path/File access error",
                                 "Path/File access error"};
  const Case cases[] = {
      {"missing simulator folder",
       [](testing::FakePlatform& f) {
         // Without PILOTS the first copy into it fails.
         testing::ExpectOk(f.files.RemoveFolder("C:\\FS95\\PILOTS"));
       },
       {mb::kAnswerOk, mb::kAnswerOk, mb::kAnswerOk},
       {ok3[0], ok3[1], ok3[2]},
       "copying D:\\Pkg\\MOD\\ORV1.STN to C:\\FS95\\PILOTS\\ORV1.STN: the folder does not exist"},
      {"full disk",
       [](testing::FakePlatform& f) {
         // Writes to a path with VIDEOS in it fail: the disk is full.
         f.files.FailOn(FsOp::kWrite, "*VIDEOS*", st::kDiskFull, 1, true);
       },
       {mb::kAnswerCancel},
       {"Disk full, continue?"},
       "the disk is full"},
      {"full disk, answered Yes",
       [](testing::FakePlatform& f) {
         // Yes to "Disk full, continue?" ends the install all the same.
         f.files.FailOn(FsOp::kWrite, "*VIDEOS*", st::kDiskFull, 1, true);
       },
       {mb::kAnswerYes},
       {"Disk full, continue?"},
       "the disk is full"},
      {"full disk before anything could start",
       [](testing::FakePlatform& f) {
         // Filled after the question, which a full drive would not get to.
         f.calls->Observe([&f](int, const std::string& what) {
           // Each registry call leaves drive C with 40 free bytes, so the install cannot start and
           // no Disk Error is shown.
           if (what.rfind("registry op", 0) == 0) f.files.SetFreeBytes('C', 40);
         });
       },
       {},
       {},
       "starting the installation in C:\\FS95\\Orvanne: the disk is full"},
      {"locked target",
       [](testing::FakePlatform& f) {
         // A file in use shows the dialog's access error text.
         f.files.FailOn(FsOp::kCreateNew, "C:\\FS95\\ADV\\TOUR.APL", st::kSharingViolation, 1,
                        true);
       },
       {mb::kAnswerOk, mb::kAnswerOk, mb::kAnswerOk},
       {denied3[0], denied3[1], denied3[2]},
       "the file is in use by another program"},
      {"a file in the way of the scenery folder",
       [](testing::FakePlatform& f) { f.files.WriteFile("C:\\FS95\\Orvanne\\SCENERY", "file"); },
       {mb::kAnswerOk, mb::kAnswerOk, mb::kAnswerOk},
       {ok3[0], ok3[1], ok3[2]},
       "copying D:\\Pkg\\SCENERY\\APT.BGL to C:\\FS95\\Orvanne\\SCENERY\\APT.BGL"},
      {"folder creation",
       [](testing::FakePlatform& f) {
         // Creating the TEXTURE folder is denied.
         f.files.FailOn(FsOp::kCreateFolder, "*\\TEXTURE", st::kAccessDenied, 1, true);
       },
       {mb::kAnswerOk, mb::kAnswerOk, mb::kAnswerOk},
       {denied3[0], denied3[1], denied3[2]},
       "creating the folder C:\\FS95\\Orvanne\\TEXTURE: access is denied"},
      {"attributes",
       [](testing::FakePlatform& f) {
         // Setting the attributes of the copied TWR1.WAV fails.
         f.files.FailOn(FsOp::kEntrySetAttributes, "*WAV\\TWR1.WAV", st::kAccessDenied, 1, true);
       },
       {mb::kAnswerOk, mb::kAnswerOk, mb::kAnswerOk},
       {denied3[0], denied3[1], denied3[2]},
       "copying D:\\Pkg\\WAV_WPP\\TWR1.WAV to C:\\FS95\\ADV\\WAV\\TWR1.WAV"},
      {"season texture",
       [](testing::FakePlatform& f) {
         // Reading one summer texture from the package fails.
         f.files.FailOn(FsOp::kOpen, "D:\\Pkg\\SUMMER\\GRD2.R8", st::kAccessDenied, 1, true);
       },
       {mb::kAnswerOk, mb::kAnswerOk, mb::kAnswerOk},
       {denied3[0], denied3[1], denied3[2]},
       "copying D:\\Pkg\\SUMMER\\GRD2.R8"},
      {"patch",
       [](testing::FakePlatform& f) {
         // The three tries of the patch; the undo's own copy beside the file works.
         for (int nth = 1; nth <= 3; ++nth) {
           // The first three writes of the new file beside munich.bgl fail; the fourth, the
           // undo's, works.
           f.files.FailOn(FsOp::kWrite, "C:\\FS95\\scenery\\tolmarin-*.new", st::kLockViolation,
                          nth);
         }
       },
       {mb::kAnswerOk, mb::kAnswerOk, mb::kAnswerOk},
       {denied3[0], denied3[1], denied3[2]},
       "patching C:\\FS95\\scenery\\munich.bgl from D:\\Pkg\\mun_ptc.bin"},
      {"the new scenery list",
       [](testing::FakePlatform& f) {
         // The three tries; the undo's own putting back works.
         for (int nth = 1; nth <= 3; ++nth) {
           // Moving the new list into place fails three times; the undo's move works.
           f.files.FailOn(FsOp::kEntryMove, "*world.vis", st::kAccessDenied, nth);
         }
       },
       {mb::kAnswerOk, mb::kAnswerOk, mb::kAnswerOk},
       {denied3[0], denied3[1], denied3[2]},
       "the scenery list C:\\FS95\\scenery\\world.vis could not be written: access is denied"},
      {"source gone: no Disk Error for it",
       [](testing::FakePlatform& f) {
         // A package file gone: the copy fails without asking.
         testing::ExpectOk(f.files.DeleteFile("D:\\Pkg\\VID\\TOUR.VID"));
       },
       {},
       {},
       "copying D:\\Pkg\\VID\\TOUR.VID to C:\\FS95\\VIDEOS\\TOUR.VID: the file does not exist"},
      {"drive not ready",
       [](testing::FakePlatform& f) {
         // A drive that is not ready stops the install without the dialog.
         f.files.FailOn(FsOp::kCreateNew, "*ORV2.STN", st::kNotReady, 1, true);
       },
       {},
       {},
       "the drive is not ready"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::PackageWorld w;
    // A read-only file of the user's in a target folder, which the undo must leave as it was.
    w.fake.files.WriteFile("C:\\FS95\\VIDEOS\\THEIRS.VID", "the user's", platform::attr::kReadOnly);
    w.Start();
    // Set up after Start, so start-up meets none of it; the snapshots that follow include what it
    // changed.
    c.arrange(w.fake);
    const auto files = w.fake.files.Snapshot();
    const auto registry = w.fake.registry.Snapshot();
    w.fake.messageBoxes.QueueAnswer(mb::kAnswerYes);
    // The answers in the order the boxes come: the confirmation's Yes, then each Disk Error's.
    for (int answer : c.answers) w.fake.messageBoxes.QueueAnswer(answer);
    app::InstallScenery(w.app);

    const auto& boxes = w.Boxes();
    // The confirmation, one box per Disk Error, then the final message.
    ASSERT_EQ(boxes.size(), 1 + c.errors.size() + 1);
    for (std::size_t i = 0; i < c.errors.size(); ++i) {
      EXPECT_EQ(boxes[1 + i].text, c.errors[i]);
      EXPECT_EQ(boxes[1 + i].title, "Disk Error");
    }
    const platform::memory::ShownBox& last = boxes.back();
    EXPECT_EQ(last.text.rfind(kUndone, 0), 0u) << last.text;
    // The message names the failing step or its cause.
    EXPECT_NE(last.text.find(c.stop), std::string::npos) << last.text;
    EXPECT_NE(last.text.find(".\rEverything it had changed has been put back as it was."),
              std::string::npos);
    EXPECT_EQ(last.style, mb::kStopOk);
    EXPECT_EQ(last.title, "m14");
    // Faults are cleared before the snapshots are compared.
    w.fake.files.ClearFaults();
    // Every file and value is as before, to the byte.
    EXPECT_SAME_SNAPSHOT(files, w.fake.files.Snapshot());
    EXPECT_SAME_SNAPSHOT(registry, w.fake.registry.Snapshot());
    EXPECT_FALSE(w.app.state.Installed);
    EXPECT_EQ(w.Caption(), "m6") << "back on the install page";
    EXPECT_EQ(w.Pointer(), platform::kDefaultPointer);
    EXPECT_EQ(w.fake.files.CurrentFolder(), "D:\\Pkg");
    // Every queued answer was taken, so no Disk Error was left out.
    EXPECT_EQ(w.fake.messageBoxes.QueuedAnswers(), 0);
  }
}

// Files of the user's that carry a package file's name are put aside, with
// their attributes, for the uninstall to bring back; the simulator's list
// and scenery file keep theirs.
TEST_F(InstallSceneryTest, WhatWasThereBeforeIsKeptWithItsAttributes) {
  constexpr std::uint32_t kKept = platform::attr::kReadOnly | platform::attr::kHidden;
  // A user's file with a package file's name, read-only, hidden and archive.
  fake.files.WriteFile("C:\\FS95\\VIDEOS\\TOUR.VID", "the user's tour",
                       kKept | platform::attr::kArchive);
  testing::ExpectOk(
      fake.files.SetAttributes("C:\\FS95\\scenery\\world.vis", kKept | platform::attr::kSystem));
  testing::ExpectOk(
      fake.files.SetAttributes("C:\\FS95\\scenery\\munich.bgl", platform::attr::kReadOnly));
  Start();
  Install();
  ASSERT_TRUE(app.state.Installed) << Boxes().back().text;
  // The package's file replaced it, with only the archive attribute.
  EXPECT_EQ(fake.files.ReadFile("C:\\FS95\\VIDEOS\\TOUR.VID"),
            testing::ContentOf("VID", "TOUR.VID"));
  EXPECT_EQ(fake.files.Attributes("C:\\FS95\\VIDEOS\\TOUR.VID"), platform::attr::kArchive);
  // The list keeps its own attributes, with archive added.
  EXPECT_EQ(fake.files.Attributes("C:\\FS95\\scenery\\world.vis"),
            kKept | platform::attr::kSystem | platform::attr::kArchive);
  EXPECT_EQ(fake.files.Attributes("C:\\FS95\\scenery\\munich.bgl"),
            platform::attr::kReadOnly | platform::attr::kArchive);
  // Files put aside lie in a folder whose name ends in ".bak".
  int kept = 0;
  for (const auto& [path, entry] : fake.files.Snapshot()) {
    if (path.find(".bak\\") == std::string::npos) continue;
    ++kept;
    if (entry.find("the user's tour") != std::string::npos) {
      // The tour put aside keeps its content and notes its attributes as they were.
      EXPECT_EQ(entry, "file 0x23 the user's tour");
    }
  }
  EXPECT_EQ(kept, 3) << "the tour, the list and the scenery file";
}

// A link where the install would write is refused before anything changes.
TEST_F(InstallSceneryTest, ALinkOnTheWayIsRefusedBeforeAnyChange) {
  // Two folders and one file on the way of the install.
  for (const char* link :
       {"C:\\FS95\\PILOTS", "C:\\FS95\\ADV\\WAV", "C:\\FS95\\scenery\\munich.bgl"}) {
    SCOPED_TRACE(link);
    testing::PackageWorld w;
    w.fake.files.AddDrive('E');
    w.fake.files.MakeFolders("E:\\Elsewhere");
    w.fake.files.WriteFile("E:\\Elsewhere\\MUNICH.BGL", "other");
    // A name without a dot is a folder: it is replaced by a link to a folder on E; the file by a
    // link to a file there.
    if (std::string(link).find('.') == std::string::npos) {
      testing::ExpectOk(w.fake.files.RemoveFolder(link));
      w.fake.files.MakeLink(link, "E:\\Elsewhere");
    } else {
      testing::ExpectOk(w.fake.files.DeleteFile(link));
      w.fake.files.MakeLink(link, "E:\\Elsewhere\\MUNICH.BGL");
    }
    w.Start();
    const auto files = w.fake.files.Snapshot();
    const auto registry = w.fake.registry.Snapshot();
    w.fake.messageBoxes.QueueAnswer(mb::kAnswerYes);
    app::InstallScenery(w.app);
    // The message names the link, even when it is met after the Yes.
    EXPECT_EQ(w.BoxTexts().back(),
              std::string(link) +
                  " is a link to another place (a symbolic link, a junction or a mount "
                  "point). The program does not write or delete through links, so the "
                  "installation was not started; nothing was changed.");
    EXPECT_SAME_SNAPSHOT(files, w.fake.files.Snapshot());
    EXPECT_SAME_SNAPSHOT(registry, w.fake.registry.Snapshot());
  }
}

// Esc or the close box during the copy asks whether to stop; Yes puts
// everything back, No goes on.
TEST_F(InstallSceneryTest, EscOrTheCloseBoxDuringTheCopyAsksToStop) {
  struct Case {
    const char* how;
    bool close;
    int answer;
  };
  for (const Case& c :
       {Case{"Esc, Yes", false, mb::kAnswerYes}, Case{"close box, Yes", true, mb::kAnswerYes},
        Case{"Esc, No", false, mb::kAnswerNo}, Case{"close box, No", true, mb::kAnswerNo}}) {
    SCOPED_TRACE(c.how);
    testing::PackageWorld w;
    w.Start();
    const auto files = w.fake.files.Snapshot();
    const auto registry = w.fake.registry.Snapshot();
    const platform::WindowId window = w.app.frmMain().form.Id();
    // The messages are looked at every 10 ms: let time pass.
    w.fake.clock.AdvanceEachCall(app::kMessageCheckIntervalMs);
    // At the given pumping of events, the handler presses Esc or closes the window.
    w.fake.windowing.AtPumpEvents(5, [&w, &c, window] {
      if (c.close) {
        w.fake.windowing.CloseWindow(window);
      } else {
        w.fake.windowing.PressEscape(window);
      }
    });
    // Yes to the confirmation, then the case's answer to the question to stop.
    w.fake.messageBoxes.QueueAnswer(mb::kAnswerYes);
    w.fake.messageBoxes.QueueAnswer(c.answer);
    app::InstallScenery(w.app);
    ASSERT_GE(w.Boxes().size(), 2u);
    // The second box is the question to stop.
    EXPECT_EQ(
        w.Boxes()[1].text,
        "Stop the installation? Everything it has changed so far will be put back as it was.");
    EXPECT_EQ(w.Boxes()[1].style, mb::kYesNo);
    if (c.answer == mb::kAnswerYes) {
      EXPECT_EQ(
          w.BoxTexts().back(),
          "The installation was stopped. Everything it had changed has been put back as it was.");
      // Yes: everything is put back, files and registry alike.
      EXPECT_SAME_SNAPSHOT(files, w.fake.files.Snapshot());
      EXPECT_SAME_SNAPSHOT(registry, w.fake.registry.Snapshot());
      EXPECT_FALSE(w.app.state.Installed);
    } else {
      // No: the copy went on, and the install completed.
      EXPECT_EQ(w.BoxTexts().back(), kCompletion);
      EXPECT_TRUE(w.app.state.Installed);
    }
  }
}

TEST_F(InstallSceneryTest, ARetryRepeatsTheFileAndTheInstallationCompletes) {
  Start();
  // Creating ORV2.STN fails once, so the Ok's retry succeeds.
  fake.files.FailOn(FsOp::kCreateNew, "*PILOTS\\ORV2.STN", st::kAccessDenied, 1);
  fake.messageBoxes.QueueAnswer(mb::kAnswerYes);
  fake.messageBoxes.QueueAnswer(mb::kAnswerOk);
  app::InstallScenery(app);
  // One Disk Error between the confirmation and the completion.
  EXPECT_EQ(BoxTexts(),
            (std::vector<std::string>{kConfirmation, "Path/File access error", kCompletion}));
  EXPECT_EQ(fake.files.ReadFile("C:\\FS95\\PILOTS\\ORV2.STN"),
            testing::ContentOf("MOD", "ORV2.STN"));
  EXPECT_TRUE(app.state.Installed);
}

// Message boxes that note the main window's pointer whenever one is shown.
class PointerNotingBoxes : public platform::memory::ScriptedMessageBoxes {
 public:
  // Holds the windowing by reference, so it must outlive these boxes.
  explicit PointerNotingBoxes(platform::memory::MemoryWindowing& windowing)
      : windowing_(windowing) {}
  int Show(const std::string& text, int style, const std::string& title) override {
    // Notes -1 while no app is set.
    pointers.push_back(app != nullptr ? windowing_.Window(app->frmMain().form.Id()).pointer : -1);
    return ScriptedMessageBoxes::Show(text, style, title);
  }
  // Set by the test after StartUp.
  app::App* app = nullptr;
  std::vector<int> pointers;

 private:
  platform::memory::MemoryWindowing& windowing_;
};

TEST_F(InstallSceneryTest, TheHourglassShowsWhileFilesAreCopied) {
  // Its own boxes, so it builds its own Platform and App.
  PointerNotingBoxes boxes(fake.windowing);
  platform::Platform noted{fake.registry,  fake.files, fake.process, boxes,
                           fake.windowing, fake.clock, fake.random};
  app::App run(noted);
  app::StartUp(run);
  // Set after StartUp, so the pointers noted are only those of the install's boxes.
  boxes.app = &run;
  // Creating ORV1.STN fails once, so a Disk Error is shown while files are copied.
  fake.files.FailOn(FsOp::kCreateNew, "*PILOTS\\ORV1.STN", st::kAccessDenied, 1);
  boxes.QueueAnswer(mb::kAnswerYes);
  boxes.QueueAnswer(mb::kAnswerOk);
  app::InstallScenery(run);
  ASSERT_EQ(boxes.Shown().size(), 3u);
  EXPECT_EQ(boxes.Shown()[1].text, "Path/File access error");
  // The confirmation and the completion show the normal pointer, the Disk Error during the copy
  // the hourglass.
  EXPECT_EQ(boxes.pointers,
            (std::vector<int>{platform::kDefaultPointer, platform::kHourglassPointer,
                              platform::kDefaultPointer}));
}

TEST_F(InstallSceneryTest, ARegistryWriteThatFailsIsToldAndLeavesNoRecord) {
  struct Case {
    const char* key;
    const char* value;
  };
  // Creating the record key fails in one case, creating the key in the system's list of removable
  // programs in the other; the message names the first value each would have held.
  for (const Case& c :
       {Case{"SOFTWARE\\Ostrel\\Durirezo Orvanne", "InstalledTo"},
        Case{"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\*", "DisplayName"}}) {
    SCOPED_TRACE(c.value);
    testing::PackageWorld w;
    w.Start();
    const auto registry = w.fake.registry.Snapshot();
    w.fake.registry.FailOn(RegOp::kCreateKey, c.key, st::kAccessDenied, 1, true);
    w.fake.messageBoxes.QueueAnswer(mb::kAnswerYes);
    app::InstallScenery(w.app);
    // The confirmation, then the stop message naming the value.
    ASSERT_EQ(w.Boxes().size(), 2u);
    EXPECT_NE(w.Boxes()[1].text.find(std::string("the registry value \"") + c.value + "\""),
              std::string::npos)
        << w.Boxes()[1].text;
    EXPECT_EQ(w.Boxes()[1].style, mb::kStopOk);
    w.fake.registry.ClearFaults();
    // A record cut short is removed: the registry is as before.
    EXPECT_SAME_SNAPSHOT(registry, w.fake.registry.Snapshot()) << "a record cut short is removed";
    EXPECT_FALSE(w.fake.registry.KeyExists(product::kRecordKey));
    EXPECT_FALSE(w.fake.registry.KeyExists(product::kUninstallKey));
    EXPECT_FALSE(w.app.state.Installed);
    EXPECT_EQ(w.Caption(), "m6");
  }
}

// The key that marks the log's lines comes from the system's generator or
// not at all: without it nothing is installed, and the user is told why.
TEST_F(InstallSceneryTest, WithoutTheSystemsGeneratorNothingIsInstalled) {
  testing::PackageWorld w;
  w.Start();
  const auto files = w.fake.files.Snapshot();
  const auto registry = w.fake.registry.Snapshot();
  // Asking the system's generator for secret bytes fails.
  w.fake.random.FailSecrets(st::kAccessDenied);
  w.fake.messageBoxes.QueueAnswer(mb::kAnswerYes);
  app::InstallScenery(w.app);
  // The confirmation, then the message that names the generator.
  ASSERT_EQ(w.Boxes().size(), 2u);
  EXPECT_NE(w.Boxes()[1].text.find("starting the installation in C:\\FS95\\Orvanne: Windows' "
                                   "generator of secure random numbers did not answer, so no key "
                                   "could be made to protect the installation log"),
            std::string::npos)
      << w.Boxes()[1].text;
  // It stops before anything is written.
  EXPECT_SAME_SNAPSHOT(files, w.fake.files.Snapshot());
  EXPECT_SAME_SNAPSHOT(registry, w.fake.registry.Snapshot());
  EXPECT_FALSE(w.app.state.Installed);
}

}  // namespace
}  // namespace tolmarin::install
