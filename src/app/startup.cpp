#include "app/startup.h"

#include <functional>

#include "app/asked_questions.h"
#include "app/command_line.h"
#include "app/commands.h"
#include "app/failure_boundary.h"
#include "app/handover.h"
#include "app/main_window_behaviour.h"
#include "app/removal_words.h"
#include "app/simulator.h"
#include "app/stale_entry_command.h"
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
#include "ui/disk_error_question.h"
#include "ui/log_words.h"
#include "ui/window_placement.h"
#include "uninstall/uninstall.h"
#include "work/progress_view.h"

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

}  // namespace

void FindPackageFolder(App& app) {
  platform::FileSystem& files = app.platform.files;
  if (app.commandLine.installDir) {
    copy::ChangeToFolder(files, *app.commandLine.installDir);
    return;
  }
  if (!files::EntryExists(files, files::InCurrentFolder(files, "WINTER"))) {
    app.Log().Write(app.Words().Say(texts::Text::kPackageNotFound, {files.CurrentFolder()}));
    app.platform.process.EndProgram(platform::exit_code::kFailed);
  }
}

namespace {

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

// Hands the unfinished work to a copy of the program with administrator
// rights (one prompt); without them it stays for the next start. A pointer
// to it that cannot be read is the copy's to deal with too.
void HandOverUnfinishedWork(App& app) {
  log::UnfinishedWork found;
  if (log::ReadUnfinished(app.platform.registry, found) == platform::status::kFileNotFound) return;
  const HandOver handed = HandOverChange(app, Change::kRecover);
  if (handed.status == platform::status::kCancelled) {
    app.platform.messageBoxes.Show(
        texts::ProgramText(texts::Text::kRightsNotGiven, found.language, {product::kProductName}),
        platform::mb::kExclamationOk, product::kProductName);
  } else if (handed.status != platform::status::kOk) {
    TellNotHandedOver(app, handed.status);
  }
}

}  // namespace

// Work the program left unfinished when it last ended (it was killed, or
// the system went down) is finished or undone before anything else, and the
// user is told once, in the language of the one who started it.
log::Recovery RecoverUnfinishedWork(App& app) {
  log::UnfinishedWork found;
  log::UndoReport report;
  ui::DiskErrorQuestion failures(app.platform.messageBoxes);
  log::Recovery recovery = log::RecoverUnfinishedWork(app.platform, failures, found, report);
  if (recovery == log::Recovery::kNothing) return recovery;
  using texts::Text;
  const int language = found.language;
  if (recovery == log::Recovery::kUninstall) {
    work::NothingShown noWindow;
    const lang::Wording words(app.state.Texts, language);
    copy::CommandRun run{app.platform, noWindow, failures, words.Language()};
    AskedQuestions questions(app.platform.messageBoxes, words, words.Message(27));
    const uninstall::RemovalOutcome finished =
        uninstall::FinishUninstall(run, questions, found, app.platform.process.ProgramPath());
    TellRemovalOutcome(app.platform.messageBoxes, words, finished);
    if (finished.end != uninstall::UninstallEnd::kRemoved) return log::Recovery::kPartly;
    app.platform.messageBoxes.Show(
        texts::ProgramText(Text::kRecoveredUninstall, language, {product::kProductName}),
        platform::mb::kExclamationOk, product::kProductName);
    return recovery;
  }
  const auto say = [language](Text text, std::initializer_list<std::string_view> args = {}) {
    return texts::ProgramText(text, language, args);
  };
  std::string text;
  switch (recovery) {
    case log::Recovery::kUndone:
      text = found.work == log::WorkKind::kSeason ? say(Text::kRecoveredSeason)
             : found.work == log::WorkKind::kRepair
                 ? say(Text::kRecoveredRepair)
                 : say(Text::kRecoveredInstall, {product::kProductName});
      break;
    case log::Recovery::kFinished:
      text = say(Text::kRecoveredFinished, {product::kProductName});
      break;
    case log::Recovery::kLogGone:
      text = ui::LogGoneText(found, report);
      break;
    default: {
      const std::string lines = ui::UndoReportText(report, language);
      text = say(Text::kRecoveredPartly, {product::kProductName, lines});
    }
  }
  // What was found and not acted on (lines of the log the program did not write).
  if (recovery != log::Recovery::kLogGone) {
    for (const log::UndoNote& note : report.notes) text += "\r" + ui::UndoNoteText(note, language);
  }
  app.platform.messageBoxes.Show(text, platform::mb::kExclamationOk, product::kProductName);
  return recovery;
}

void StartUp(App& app) {
  platform::FileSystem& files = app.platform.files;
  RunStartupStep(app, [&] {
    if (app.ChangesHere()) {
      RecoverUnfinishedWork(app);
    } else {
      HandOverUnfinishedWork(app);
    }
  });
  RunStartupStep(app, [&] { FindPackageFolder(app); });
  // Every window grows with the text size the user chose, from the first.
  app.platform.windowing.SetScale(ui::ChooseScale(app.platform.windowing.Screen()));
  app.CreateMainWindow();
  RunStartupStep(app, [&] { lang::LoadLanguages(files, app.state.Texts); });
  // A language the package has no file of is no language to use.
  if (const std::optional<int> language = app.commandLine.language;
      language && !app.state.Texts.languageAvailable.at(static_cast<std::size_t>(*language))) {
    app.platform.messageBoxes.Show(
        app.Words().Say(texts::Text::kArgumentNotUsable,
                        {"/LANG=" + std::string(texts::kLanguageCodes.at(
                                        static_cast<std::size_t>(*language)))}),
        platform::mb::kStopOk, product::kProductName);
    app.platform.process.EndProgram(platform::exit_code::kInvalidArguments);
  }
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

namespace {

// The season page, from the installation record. An uninstall asked for on
// the command line runs from here and ends the program.
void ShowSeasonPage(App& app) {
  ProgramState& state = app.state;
  platform::FileSystem& files = app.platform.files;
  ui::MainWindow& window = app.frmMain();
  // A "Language" outside 0..6 falls back to language 0; one the command
  // line names comes first.
  std::string language;
  ReadRecord(app, "Language", language);
  if (!app.commandLine.language) {
    state.CurrentLanguage =
        static_cast<std::int16_t>(lang::LeadingInteger(language, 0, 6).value_or(0));
  }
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

  // Unattended runs and copies started for a change uninstall after
  // start-up, without this question.
  if (app.commandLine.uninstall && !app.commandLine.silent &&
      app.commandLine.change == Change::kNone) {
    lang::LoadLanguages(files, state.Texts);
    copy::PrepareSceneryEntry(state);
    app.platform.process.EndProgram(UninstallScenery(app));
  }

  LoadBackground(app, window.picSfondo, "seas_off.bmp");
  ui::FitWindowToPicture(window.form, window.picSfondo);
  state.Installed = true;
}

// The install page, with the default destination in the simulator's folder.
void ShowInstallPage(App& app) {
  ProgramState& state = app.state;
  ui::MainWindow& window = app.frmMain();
  SetSeasonNames(app);
  state.Installed = false;
  LocateSimulator(app);
  state.InstallFolder = state.SimFolder + "\\Orvanne";
  LoadBackground(app, window.picSfondo, "inst_off.bmp");
  ui::FitWindowToPicture(window.form, window.picSfondo);
}

}  // namespace

void RefreshMainWindow(App& app) {
  ProgramState& state = app.state;
  platform::FileSystem& files = app.platform.files;
  ui::MainWindow& window = app.frmMain();

  HideAllPictures(window);
  const bool installed = ReadRecord(app, "InstalledTo", state.InstallFolder);
  // "/UNINSTALL" from an entry in the system's list that outlived the
  // record: the entry goes after the user's Yes, and the program ends.
  if (!installed && app.commandLine.uninstall && !app.commandLine.silent &&
      app.commandLine.change == Change::kNone && StaleEntryThere(app)) {
    app.platform.process.EndProgram(RemoveStaleEntry(app));
  }
  // A first start asks for the language before the package is listed: the
  // listing grows with the package, and the question does not need it.
  if (!installed && !state.LanguageAsked) {
    state.LanguageAsked = true;
    app.frmLanguage().ShowModal();
  }
  copy::RebuildFileLists(files, state);
  if (installed) {
    ShowSeasonPage(app);
  } else {
    ShowInstallPage(app);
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
