/*
 * Runs the main window's install, season and uninstall commands and their confirmed forms. Each
 * change has a Run helper that builds a progress view, a disk-error question and a command run
 * from the current wording. It calls the change's work with an Asking mode, tells the outcome in a
 * message box and returns how the work ended; an ExitCodeOf overload turns that end into an exit
 * code. Each window command picks one of two paths. When app.ChangesHere() holds, it runs with
 * kAsk. Otherwise it runs with kOnlyAsk and, on kConfirmed, passes the work to HandOverChange,
 * whose callback or result decides what the window does next.
 */
#include "app/commands.h"

#include <optional>

#include "app/asked_questions.h"
#include "app/handover.h"
#include "app/install_words.h"
#include "app/removal_words.h"
#include "app/season_words.h"
#include "app/startup.h"
#include "app/window_progress.h"
#include "install/install_command.h"
#include "registry/product.h"
#include "registry/registry_access.h"
#include "seasons/season_command.h"
#include "ui/about_window.h"
#include "ui/disk_error_question.h"
#include "ui/failure_words.h"
#include "uninstall/uninstall.h"

namespace tolmarin::app {

namespace {

namespace ec = platform::exit_code;
using texts::Text;

// The folder dialog, captioned `caption`, offers the choice.
class FolderDialogChoice : public work::FolderChoice {
 public:
  FolderDialogChoice(ui::FolderDialog& dialog, std::string caption)
      : dialog_(dialog), caption_(std::move(caption)) {}

  // The caption is set again before every showing; the result is whatever directory the dialog
  // holds once the modal call returns.
  std::string ChooseFolder() override {
    dialog_.form.SetCaption(caption_);
    dialog_.ShowModal();
    return dialog_.directory;
  }

 private:
  // Held by reference, so the dialog must outlive this choice.
  ui::FolderDialog& dialog_;
  std::string caption_;
};

// ChangeName reads the install folder and selected season as they stand at the call, so the begin
// line names the change as the state is then.
void LogChangeBegins(App& app, Change change) {
  app.Log().Write(app.Words().Say(Text::kLogBegins, {ChangeName(app, change)}));
}

// The stop callback lets the work poll app.StopAsked(), and app.state fills both state parameters
// of install::InstallScenery. Message(14) titles the questions here, as it titles the outcome box
// in TellInstallOutcome.
install::InstallEnd RunInstall(App& app, copy::Asking asking) {
  const lang::Wording words = app.Words();
  WindowProgress view(app.frmMain(), words);
  ui::DiskErrorQuestion failures(app.platform.messageBoxes);
  install::InstallRun run{
      {app.platform, view, failures, words.Language(), [&app] { return app.StopAsked(); }},
      app.platform.messageBoxes,
      words};
  // Declared before the work starts and kept to the end of the function, so it spans both the
  // install and the outcome message.
  App::StoppableWork stoppable(app);
  AskedQuestions questions(app.platform.messageBoxes, words, words.Message(14));
  const install::InstallOutcome outcome =
      install::InstallScenery(run, questions, app.state, app.state, asking, app.commandLine.season);
  TellInstallOutcome(app.platform.messageBoxes, words, outcome, app.state.SeasonNames);
  return outcome.end;
}

// Both a decline and a stop count as kDeclined; every end but these and kInstalled, kNotStarted
// and kConfirmed included, gives kFailed.
std::uint32_t ExitCodeOf(install::InstallEnd end) {
  switch (end) {
    case install::InstallEnd::kInstalled:
      return ec::kDone;
    case install::InstallEnd::kDeclined:
    case install::InstallEnd::kStopped:
      return ec::kDeclined;
    default:
      return ec::kFailed;
  }
}

// The main window after an install, however it ended.
void AfterInstall(App& app, install::InstallEnd end) {
  switch (end) {
    // kConfirmed leaves the window alone because the page is set by the handover's callback once
    // the copy reports its end.
    case install::InstallEnd::kNotStarted:
    case install::InstallEnd::kConfirmed:
      return;
    case install::InstallEnd::kDeclined:
      RefreshMainWindow(app);
      return;
    case install::InstallEnd::kUndone:
    case install::InstallEnd::kStopped:
      // Back to the install page as a declined installation leaves it, with
      // the title of a fresh start.
      app.frmMain().SetTitle(app.Message(6));
      RefreshMainWindow(app);
      return;
    case install::InstallEnd::kInstalled:
      // The flag is set before the refresh so that the refresh finds the scenery installed.
      app.state.Installed = true;
      RefreshMainWindow(app);
      return;
    case install::InstallEnd::kEndProgram:
      // kEndProgram ends the process with kFailed instead of refreshing.
      app.platform.process.EndProgram(ec::kFailed);
  }
}

// A value of the installation record that may be missing. One that is there
// but cannot be read is told, titled `title`, and the command goes no further.
bool ReadRecordValue(App& app, const lang::Wording& words, const char* name,
                     const std::string& title, std::string& text) {
  const platform::Status read = registry::RegReadOptionalString(
      app.platform.registry, platform::kHkeyLocalMachine, product::kRecordKey, name, text);
  // Only kOk counts as read. Any other status shows a stop box naming the value, the record key
  // and the reason, then returns false.
  if (read == platform::status::kOk) return true;
  app.platform.messageBoxes.Show(
      words.Say(texts::Text::kValueNotRead,
                {name, product::kRecordKey, ui::FailureReason(read, words.Language())}),
      platform::mb::kStopOk, title);
  return false;
}

seasons::SeasonEnd RunSeason(App& app, copy::Asking asking) {
  const lang::Wording words = app.Words();
  WindowProgress view(app.frmMain(), words);
  ui::DiskErrorQuestion failures(app.platform.messageBoxes);
  copy::CommandRun run{app.platform, view, failures, words.Language()};
  std::string log;
  // The log path is read before any question is asked; if it cannot be read the run ends as
  // kNotStarted, which ExitCodeOf maps to kFailed.
  if (!ReadRecordValue(app, words, "InstallLog", words.Message(24), log)) {
    return seasons::SeasonEnd::kNotStarted;
  }
  AskedQuestions questions(app.platform.messageBoxes, words, words.Message(24));
  const seasons::SeasonOutcome outcome = seasons::InstallASeason(
      run, questions, app.state, app.state.InstallFolder, log, app.state, asking);
  TellSeasonOutcome(app.platform.messageBoxes, words, outcome, app.state.SelectedSeasonName);
  return outcome.end;
}

std::uint32_t ExitCodeOf(seasons::SeasonEnd end) {
  switch (end) {
    case seasons::SeasonEnd::kChanged:
      return ec::kDone;
    case seasons::SeasonEnd::kDeclined:
      return ec::kDeclined;
    default:
      return ec::kFailed;
  }
}

// Nothing when the record could not be read (told).
std::optional<uninstall::UninstallEnd> RunUninstall(App& app, copy::Asking asking) {
  const lang::Wording words = app.Words();
  WindowProgress view(app.frmMain(), words);
  ui::DiskErrorQuestion failures(app.platform.messageBoxes);
  copy::CommandRun run{app.platform, view, failures, words.Language()};
  uninstall::RecordedLog recorded;
  // Reads InstallLog into recorded.path, then InstallLogDigest into recorded.digest, and stops at
  // the first value that cannot be read, so a failed path skips the digest.
  for (const auto& [name, value] :
       {std::pair{"InstallLog", &recorded.path}, std::pair{"InstallLogDigest", &recorded.digest}}) {
    if (!ReadRecordValue(app, words, name, words.Message(27), *value)) return std::nullopt;
  }
  recorded.program = app.platform.process.ProgramPath();
  AskedQuestions questions(app.platform.messageBoxes, words, words.Message(27));
  const uninstall::RemovalOutcome outcome =
      uninstall::UninstallScenery(run, questions, app.state, recorded, asking);
  TellRemovalOutcome(app.platform.messageBoxes, words, outcome);
  return outcome.end;
}

std::uint32_t ExitCodeOf(std::optional<uninstall::UninstallEnd> end) {
  // An unreadable record, with no end at all, exits as kFailed.
  if (!end) return ec::kFailed;
  switch (*end) {
    case uninstall::UninstallEnd::kRemoved:
      return ec::kDone;
    case uninstall::UninstallEnd::kDeclined:
      return ec::kDeclined;
    default:
      return ec::kFailed;
  }
}

}  // namespace

void InstallScenery(App& app) {
  if (app.ChangesHere()) {
    LogChangeBegins(app, Change::kInstall);
    const install::InstallEnd end = RunInstall(app, copy::Asking::kAsk);
    LogChangeEnd(app, Change::kInstall, ExitCodeOf(end));
    AfterInstall(app, end);
    return;
  }
  // kOnlyAsk runs only the questions. Any end other than kConfirmed, a decline or a refusal, goes
  // straight to AfterInstall.
  const install::InstallEnd asked = RunInstall(app, copy::Asking::kOnlyAsk);
  if (asked != install::InstallEnd::kConfirmed) {
    AfterInstall(app, asked);
    return;
  }
  // The page the copy's outcome calls for, set before the window shows again.
  const HandOver handed = HandOverChange(app, Change::kInstall, [&app](std::uint32_t code) {
    // The copy's exit code is mapped back to an end for the window: kDone gives kInstalled,
    // kDeclined gives kStopped, and any other code, for example kFailed, gives kUndone.
    AfterInstall(app, code == ec::kDone       ? install::InstallEnd::kInstalled
                      : code == ec::kDeclined ? install::InstallEnd::kStopped
                                              : install::InstallEnd::kUndone);
  });
  // kCancelled means the user refused the rights. The install folder goes back to the simulator's
  // folder before the window shows the declined page.
  if (handed.status == platform::status::kCancelled) {
    app.state.InstallFolder = app.state.SimFolder;
    AfterInstall(app, install::InstallEnd::kDeclined);
  } else if (handed.status != platform::status::kOk) {
    // A handover that failed for another reason is told, and the window is left as it stood.
    TellNotHandedOver(app, handed.status);
  }
}

std::uint32_t InstallConfirmed(App& app) {
  LogChangeBegins(app, Change::kInstall);
  // kConfirmed skips the questions; the install's end is logged as an exit code.
  const std::uint32_t code = ExitCodeOf(RunInstall(app, copy::Asking::kConfirmed));
  LogChangeEnd(app, Change::kInstall, code);
  return code;
}

void ChooseInstallFolder(App& app) {
  const lang::Wording words = app.Words();
  WindowProgress view(app.frmMain(), words);
  FolderDialogChoice choice(app.frmChooseDir(), words.Message(20));
  // The dialog is captioned Message(20), and the choice lands in app.state.InstallFolder through
  // install::ChooseInstallFolder.
  install::ChooseInstallFolder(choice, app.platform.files, view, app.state.InstallFolder);
}

void InstallASeason(App& app) {
  if (app.ChangesHere()) {
    LogChangeBegins(app, Change::kSeason);
    // The end is turned into an exit code only for the log; the window is not refreshed on this
    // path.
    LogChangeEnd(app, Change::kSeason, ExitCodeOf(RunSeason(app, copy::Asking::kAsk)));
    return;
  }
  // A decline or an unreadable record returns quietly; RunSeason has already told the user
  // anything worth telling.
  if (RunSeason(app, copy::Asking::kOnlyAsk) != seasons::SeasonEnd::kConfirmed) return;
  // The page shows the season the record holds once the copy has ended.
  const HandOver handed =
      HandOverChange(app, Change::kSeason, [&app](std::uint32_t) { RefreshMainWindow(app); });
  // On kOk the callback has refreshed already. After a refusal or a failed start the page is
  // refreshed here, and only a failed start is told.
  if (handed.status != platform::status::kOk) {
    if (handed.status != platform::status::kCancelled) TellNotHandedOver(app, handed.status);
    RefreshMainWindow(app);
  }
}

std::uint32_t ChangeSeasonConfirmed(App& app) {
  LogChangeBegins(app, Change::kSeason);
  const std::uint32_t code = ExitCodeOf(RunSeason(app, copy::Asking::kConfirmed));
  LogChangeEnd(app, Change::kSeason, code);
  return code;
}

std::uint32_t UninstallScenery(App& app) {
  // The starting value is kDeclined, so a refusal of rights, or a decline on either path, returns
  // without ending the program.
  std::uint32_t code = ec::kDeclined;
  if (app.ChangesHere()) {
    LogChangeBegins(app, Change::kUninstall);
    const std::optional<uninstall::UninstallEnd> end = RunUninstall(app, copy::Asking::kAsk);
    code = ExitCodeOf(end);
    LogChangeEnd(app, Change::kUninstall, code);
    // A record that could not be read leaves the program as it was.
    if (!end) return code;
  } else if (const std::optional<uninstall::UninstallEnd> asked =
                 RunUninstall(app, copy::Asking::kOnlyAsk);
             !asked) {
    return ec::kFailed;
  } else if (*asked == uninstall::UninstallEnd::kConfirmed) {
    const HandOver handed = HandOverChange(app, Change::kUninstall);
    if (handed.status == platform::status::kOk) {
      // On kOk the copy's exit code replaces kDeclined; a kCancelled status leaves it as
      // kDeclined.
      code = handed.exitCode;
    } else if (handed.status != platform::status::kCancelled) {
      TellNotHandedOver(app, handed.status);
      return ec::kFailed;
    }
  }
  // Any code but kDeclined ends the program with that code. For example, a copy that removed the
  // scenery gives kDone, and the process ends with kDone.
  if (code == ec::kDeclined) return code;
  app.platform.process.EndProgram(code);
  return code;  // not reached on the real platform: the end does not return
}

std::uint32_t UninstallConfirmed(App& app) {
  LogChangeBegins(app, Change::kUninstall);
  // The confirmed run ends as kFailed when the record cannot be read, since ExitCodeOf maps an
  // absent end to it.
  const std::uint32_t code = ExitCodeOf(RunUninstall(app, copy::Asking::kConfirmed));
  LogChangeEnd(app, Change::kUninstall, code);
  return code;
}

void ShowCredits(App& app) {
  // The about window is shown over the main form with Message(1).
  ui::ShowAboutWindow(app.platform.windowing, app.frmMain().form, app.Message(1));
}

}  // namespace tolmarin::app
