#include "app/startup.h"

#include <functional>

#include "app/command_line.h"
#include "app/commands.h"
#include "app/failure_boundary.h"
#include "app/main_window_behaviour.h"
#include "app/simulator.h"
#include "copy/file_lists.h"
#include "copy/folders.h"
#include "files/file_helpers.h"
#include "install/free_space.h"
#include "install/install_command.h"
#include "lang/language_file.h"
#include "lang/leading_number.h"
#include "log/unfinished_work.h"
#include "registry/product.h"
#include "registry/registry_access.h"
#include "texts/program_texts.h"
#include "ui/window_placement.h"
#include "uninstall/uninstall.h"

namespace tolmarin::app {

namespace {

using platform::kHkeyLocalMachine;

// Runs one start-up step under the start-up error handling: a file failure
// goes to the file-error dialog, and only "go on" resumes with the next
// step; any other answer ends the program. A failure the dialog has no
// message for is told in a message of the program's own, and ends it.
void RunStartupStep(App& app, const std::function<void()>& step) {
  RunAtBoundary(app.platform, app.state.CurrentLanguage, true, step);
}

// Without "/INSTALLDIR" the current folder must be the package folder,
// which its "WINTER" entry shows; otherwise the program ends silently.
void FindPackageFolder(App& app) {
  platform::FileSystem& files = app.platform.files;
  if (std::optional<std::string> folder = InstallDirArgument(app.platform.process.Arguments())) {
    copy::ChangeToFolder(files, *folder);
    return;
  }
  if (!files::EntryExists(files, files::InCurrentFolder(files, "WINTER"))) {
    app.platform.process.EndProgram();
  }
}

bool ReadRecord(App& app, const char* valueName, std::string& result) {
  return registry::RegReadString(app.platform.registry, kHkeyLocalMachine, product::kRecordKey,
                                 valueName, result);
}

void HideAllPictures(ui::MainWindow& window) {
  for (ui::Control* control :
       {&window.imgWinterOn, &window.imgSpringOn, &window.imgSummerOn, &window.imgFallOn,
        &window.imgTrashcanOn, &window.imgSeasonCessnaOn, &window.ImgInstCessnaOn,
        &window.imgSeasonAboutOn, &window.imgInstAboutOn, &window.lblSeason, &window.imgNoSpace}) {
    control->Hide();
  }
}

// Work the program left unfinished when it last ended (it was killed, or
// the system went down) is finished or undone before anything else, and the
// user is told once, in the language of the one who started it.
void RecoverUnfinishedWork(App& app) {
  log::UnfinishedWork found;
  log::UndoReport report;
  log::Recovery recovery = log::RecoverUnfinishedWork(app.platform, found, report);
  if (recovery == log::Recovery::kNothing) return;
  using texts::Text;
  const int language = found.language;
  if (recovery == log::Recovery::kUninstall) {
    ui::NoMainWindow noWindow;
    const lang::Wording words(app.state.Texts, language);
    copy::CommandRun run{app.platform, noWindow, words};
    if (uninstall::FinishUninstall(run, found, app.platform.process.ProgramPath()) ==
        uninstall::UninstallEnd::kRemoved) {
      app.platform.messageBoxes.Show(
          texts::ProgramText(Text::kRecoveredUninstall, language, {product::kProductName}),
          platform::mb::kExclamationOk, product::kProductName);
    }
    return;
  }
  const auto say = [language](Text text, std::initializer_list<std::string_view> args = {}) {
    return texts::ProgramText(text, language, args);
  };
  std::string text;
  switch (recovery) {
    case log::Recovery::kUndone:
      text = found.work == log::WorkKind::kSeason
                 ? say(Text::kRecoveredSeason)
                 : say(Text::kRecoveredInstall, {product::kProductName});
      break;
    case log::Recovery::kFinished:
      text = say(Text::kRecoveredFinished, {product::kProductName});
      break;
    case log::Recovery::kLogGone:
      text = LogGoneText(found, report);
      break;
    default: {
      const std::string lines = report.Shown(language);
      text = say(Text::kRecoveredPartly, {product::kProductName, lines});
    }
  }
  // What was found and not acted on (lines of the log the program did not write).
  if (recovery != log::Recovery::kLogGone) {
    for (const std::string& note : report.notes) text += "\r" + note;
  }
  app.platform.messageBoxes.Show(text, platform::mb::kExclamationOk, product::kProductName);
}

}  // namespace

void StartUp(App& app) {
  platform::FileSystem& files = app.platform.files;
  RunStartupStep(app, [&] { RecoverUnfinishedWork(app); });
  RunStartupStep(app, [&] { FindPackageFolder(app); });
  // Every window grows with the text size the user chose, from the first.
  app.platform.windowing.SetScale(ui::ChooseScale(app.platform.windowing.Screen()));
  app.CreateMainWindow();
  RunStartupStep(app, [&] { lang::LoadLanguages(files, app.state.Texts); });
  RunStartupStep(app, [&] { app.frmMain().form.SetCaption(app.Message(6)); });
  RunStartupStep(app, [&] { app.state.SourceFolder = files::AddBackslash(files.CurrentFolder()); });
  RunStartupStep(app,
                 [&] { ui::CenterOnScreen(app.frmMain().form, app.platform.windowing.Screen()); });
  RunStartupStep(app, [&] {
    ui::MainWindow& w = app.frmMain();
    const platform::ScreenMetrics screen = app.platform.windowing.Screen();
    for (ui::Control* control :
         {&w.imgInstAboutOn, &w.imgNoSpace, &w.ImgInstCessnaOn, &w.imgSeasonCessnaOn,
          &w.imgWinterOn, &w.imgSpringOn, &w.imgSummerOn, &w.imgFallOn, &w.imgTrashcanOn,
          &w.imgSeasonAboutOn, &w.lblSeason}) {
      ui::ScaleControlPosition(*control, screen);
    }
  });
  RunStartupStep(app, [&] { RefreshMainWindow(app); });
}

void RefreshMainWindow(App& app) {
  ProgramState& state = app.state;
  platform::FileSystem& files = app.platform.files;
  ui::MainWindow& window = app.frmMain();

  copy::RebuildFileLists(files, state);
  HideAllPictures(window);

  if (ReadRecord(app, "InstalledTo", state.InstallFolder)) {
    // Season page. A "Language" outside 0..6 falls back to language 0.
    std::string language;
    ReadRecord(app, "Language", language);
    state.CurrentLanguage =
        static_cast<std::int16_t>(lang::LeadingInteger(language, 0, 6).value_or(0));
    SetSeasonNames(app);

    std::string season;
    ReadRecord(app, "Season", season);
    if (season == "1" || season == "2" || season == "3" || season == "4") {
      HighlightSeason(app, static_cast<std::int16_t>(season[0] - '0'));
    }

    ReadRecord(app, "Fs6InstalledTo", state.SimFolder);
    if (!files::PlainFileExists(files, state.SimFolder + "\\scenery\\world.vis")) {
      LocateSimulator(app);
    }
    state.SourceFolder = files::AddBackslash(files.CurrentFolder());

    if (HasUninstallSwitch(app.platform.process.Arguments())) {
      lang::LoadLanguages(files, state.Texts);
      copy::PrepareSceneryEntry(state);
      UninstallScenery(app);
      app.platform.process.EndProgram();
    }

    LoadBackground(app, window.picSfondo, "seas_off.bmp");
    ui::FitWindowToPicture(window.form, window.picSfondo);
    state.Installed = true;
  } else {
    // Install page.
    if (!state.LanguageAsked) {
      state.LanguageAsked = true;
      app.frmLanguage().ShowModal();
    }
    SetSeasonNames(app);
    state.Installed = false;
    LocateSimulator(app);
    state.InstallFolder = state.SimFolder + "\\Orvanne";
    LoadBackground(app, window.picSfondo, "inst_off.bmp");
    ui::FitWindowToPicture(window.form, window.picSfondo);
  }

  if (!state.SimFolder.empty()) {
    copy::PrepareSceneryEntry(state);
    // Exactly the required space counts as enough here.
    if (!state.Installed && install::FreeMegabytes(files, state.InstallFolder.substr(0, 2) + "\\") <
                                install::kRequiredMegabytes) {
      window.ShowNoSpace();
    }
  }
  window.ShowPageAreas(state.Installed);
  NameAreas(app);
}

void SetSeasonNames(App& app) {
  app.state.SeasonNames[1] = app.Message(10);
  app.state.SeasonNames[2] = app.Message(7);
  app.state.SeasonNames[3] = app.Message(8);
  app.state.SeasonNames[4] = app.Message(9);
}

void LoadBackground(App& app, ui::Control& pictureBox, const std::string& fileName) {
  const std::string path = files::InCurrentFolder(app.platform.files, fileName);
  if (files::PlainFileExists(app.platform.files, path)) {
    pictureBox.LoadPicture(path);
  }
}

}  // namespace tolmarin::app
