#include "install/install_command.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "files/file_helpers.h"
#include "install/destination.h"
#include "install/free_space.h"
#include "install/install_files.h"
#include "install/installation_record.h"
#include "install/link_check.h"
#include "install/scenery_list_check.h"
#include "log/unfinished_work.h"
#include "registry/product.h"
#include "scenerylist/scenery_list_edit.h"
#include "scenerylist/scenery_list_file.h"
#include "scenerylist/scenery_list_format.h"
#include "seasons/season_date.h"
#include "texts/language_table.h"
#include "ui/failure_words.h"
#include "ui/list_words.h"
#include "ui/log_words.h"
#include "ui/step_words.h"

namespace tolmarin::install {

namespace {

namespace sl = scenerylist;
namespace st = platform::status;
using platform::mb::kStopOk;
using texts::Text;

// Why the work stopped, for the user.
struct Stop {
  std::string what;         // what failed, as the message names it
  bool byUser = false;      // the user asked to stop
  bool endProgram = false;  // the user gave up on the scenery list
  bool Stopped() const { return !what.empty() || byUser; }
};

// Adds this scenery's entry to the list read again from the file, and puts
// the new list in its place through the log.
Stop RegisterWithSimulator(copy::CopyRun& run, const InstallRun& face, copy::TargetFields& target) {
  const int language = run.language;
  sl::SceneryArea entry;
  if (!EntryForList(run.platform.files, target.SceneryEntry, entry)) {
    return Stop{face.wording.Say(Text::kListNotTaken, {target.SceneryListPath})};
  }
  sl::ListRefusal refusal;
  const sl::ListOutcome read = sl::RegisterSceneryArea(
      run.platform, run.failures, target.SceneryListPath, target.SceneryList, entry, refusal);
  if (read == sl::ListOutcome::kRefused) {
    ui::ShowListRefusal(face.boxes, language, refusal);
  }
  // A list gone or unreadable because a link took a folder's place since the
  // check is that link.
  if (const std::string link = work::LinkOnTheWay(run.platform.files, {target.SceneryListPath});
      read != sl::ListOutcome::kDone && !link.empty()) {
    return Stop{face.wording.Say(Text::kStepStopped,
                                 {face.wording.Say(Text::kListNotWritten, {target.SceneryListPath}),
                                  face.wording.Say(Text::kReasonLinkAt, {link})})};
  }
  switch (read) {
    case sl::ListOutcome::kDone:
      break;
    case sl::ListOutcome::kNoFile:
      return Stop{face.wording.Say(Text::kListGone, {target.SceneryListPath})};
    case sl::ListOutcome::kRefused:
      return Stop{face.wording.Say(Text::kListNotTaken, {target.SceneryListPath})};
    case sl::ListOutcome::kAbandoned:
      return Stop{face.wording.Say(Text::kListNotTaken, {target.SceneryListPath}), false, true};
  }
  std::vector<std::uint8_t> bytes;
  sl::ListLayout layout;
  if (sl::FormatResult result = sl::FormatSceneryList(target.SceneryList, bytes, layout);
      !result.ok) {
    ui::ShowListRefusal(face.boxes, language, sl::ListRefusal{target.SceneryListPath, result});
    return Stop{face.wording.Say(Text::kListNotTaken, {target.SceneryListPath})};
  }
  const std::string contents(bytes.begin(), bytes.end());
  const std::string& list = target.SceneryListPath;
  platform::FileSystem& files = run.platform.files;
  const std::size_t backups = run.work.Backups().size();
  work::CopyOutcome written = work::RunCopyStepAt(
      files, run.failures, {work::StepKind::kWriteList, {list}}, {list, run.work.LogPath()},
      [&] { return run.work.ReplaceContents(list, contents); });
  if (!written.completed) {
    // The copy of the list kept first is the file a full disk stops most
    // often: it is named when it is not there whole.
    if (written.link.empty() && run.work.Backups().size() > backups &&
        !files::PlainFileExists(files, run.work.Backups().back())) {
      written.step = {work::StepKind::kKeepList, {list, run.work.Backups().back()}};
    }
    return Stop{ui::DescribeStop(written, language)};
  }
  target.SceneryList.fileLength = layout.fileLength;
  target.SceneryList.sectionOffsets = layout.sectionOffsets;
  return {};
}

// The record's values, then the uninstall entry's, each through the log.
Stop WriteRecord(copy::CopyRun& run, const InstallRun& face, const InstallationRecord& record) {
  std::vector<log::RegistryValue> values;
  for (const RecordValue& value : RecordValues(run.platform.clock, record)) {
    values.push_back(log::RegistryValue{value.key, value.name, value.type, value.bytes});
  }
  std::size_t failed = 0;
  if (run.work.SetValues(values, failed) != st::kOk) {
    const std::size_t named = std::min(failed, values.size() - 1);
    return Stop{face.wording.Say(Text::kValueNotWritten, {values[named].name, values[named].key})};
  }
  return {};
}

// The program and its language files go into a folder of the installed
// scenery, so that the system's list can uninstall it with the package's
// medium gone.
work::CopyOutcome CopyUninstaller(copy::CopyRun& run, const std::string& installFolder) {
  platform::FileSystem& files = run.platform.files;
  const std::string folder = copy::UninstallerFolder(installFolder);
  work::CopyOutcome outcome = work::RunCopyStepAt(
      files, run.failures, {work::StepKind::kCreateFolder, {folder}}, {folder, run.work.LogPath()},
      [&] { return run.work.MakeFolder(folder, platform::Access::kPrivate); });
  if (!outcome.completed) return outcome;
  std::vector<std::pair<std::string, std::string>> copies = {
      {run.platform.process.ProgramPath(), folder + "\\tolmarin.exe"}};
  for (int language = 0; language < texts::kLanguageCount; ++language) {
    const std::string name = texts::LanguageFileName(language);
    const std::string from = run.package.SourceFolder + name;
    std::string to = folder;
    to += "\\" + name;
    bool there = false;
    std::uint32_t attributes = 0;
    outcome = work::RunCopyStep(run.failures, {work::StepKind::kCopy, {from, to}},
                                [&] { return files::LookUp(files, from, there, attributes); });
    if (!outcome.completed) return outcome;
    if (there) copies.emplace_back(from, to);
  }
  for (const auto& [from, to] : copies) {
    outcome = work::RunCopyStepAt(files, run.failures, {work::StepKind::kCopy, {from, to}},
                                  {to, run.work.LogPath()}, [&, &from = from, &to = to] {
                                    return run.work.CopyIn(from, to, files::EntryExists(files, to));
                                  });
    if (!outcome.completed) return outcome;
  }
  return {};
}

// The copy, the uninstaller, the scenery list entry, the record and the
// commit, in that order: the record is the last thing written.
Stop InstallThroughLog(InstallRun& command, copy::PackageFields& package,
                       copy::TargetFields& target, std::int16_t season, log::LoggedWork& work) {
  const lang::Wording& words = command.wording;
  const int language = words.Language();
  copy::CopyRun run(command, package, work);
  if (work::CopyOutcome copied = InstallFiles(run, target.SimFolder, target.InstallFolder, season);
      !copied.completed) {
    return copied.stoppedByUser ? Stop{{}, true} : Stop{ui::DescribeStop(copied, language)};
  }
  if (work::CopyOutcome copied = CopyUninstaller(run, target.InstallFolder); !copied.completed) {
    return Stop{ui::DescribeStop(copied, language)};
  }
  PrepareSceneryEntry(target);
  if (Stop stop = RegisterWithSimulator(run, command, target); stop.Stopped()) return stop;
  if (Stop stop = WriteRecord(
          run, command,
          InstallationRecord{target.InstallFolder, target.SimFolder, package.SourceFolder, season,
                             static_cast<std::int16_t>(language), work.LogPath(),
                             static_cast<std::uint32_t>((run.bytesCopied + 1023) / 1024)});
      stop.Stopped()) {
    return stop;
  }
  if (platform::Status finished = FinishWork(command.platform, log::WorkKind::kInstall, work);
      finished != st::kOk) {
    return Stop{words.Say(Text::kStepStopped, {words.Say(Text::kStepLog, {work.LogPath()}),
                                               ui::FailureReason(finished, language)})};
  }
  return {};
}

// Why the work could not start, for the user.
std::string BeginFailure(platform::FileSystem& files, const lang::Wording& words,
                         const std::string& folder, platform::Status status) {
  if (status == log::kPointerNotWritten) {
    return words.Say(Text::kKeyNotWritten, {product::kUnfinishedKey});
  }
  const std::string link = work::LinkOnTheWay(files, {folder});
  return words.Say(Text::kStepStopped, {words.Say(Text::kStepBegin, {folder}),
                                        link.empty() ? ui::FailureReason(status, words.Language())
                                                     : words.Say(Text::kReasonLinkAt, {link})});
}

// Everything the install changed is put back; the user is told why it
// stopped and whether all of it could be put back.
void Undo(InstallRun& run, const log::UnfinishedWork& unfinished, const Stop& stop,
          const std::string& title) {
  const lang::Wording& words = run.wording;
  // A log that lies behind a link now (another program swapped a folder on
  // its way) is acted on through nothing: the pointer to the work stays,
  // for the next start to try again.
  if (const std::string link = work::LinkOnTheWay(run.platform.files, {unfinished.log});
      !link.empty()) {
    run.boxes.Show(words.Say(Text::kInstallStoppedAtLink,
                             {stop.byUser ? words.Say(Text::kStoppedByUser) : stop.what,
                              unfinished.log, link}),
                   kStopOk, title);
    return;
  }
  log::UndoReport report;
  {
    work::HourglassPointer hourglass(run.window);
    log::AbandonWork(run.platform, run.failures, unfinished, report);
  }
  std::string text;
  if (report.logGone && report.lines.empty()) {
    text = ui::LogGoneText(unfinished, report);
  } else if (report.Complete()) {
    text = stop.byUser ? words.Say(Text::kInstallStoppedUndone)
                       : words.Say(Text::kInstallUndone, {stop.what});
  } else {
    const std::string lines = ui::UndoReportText(report, words.Language());
    text = words.Say(Text::kInstallNotUndone,
                     {stop.byUser ? words.Say(Text::kStoppedByUser) : stop.what, lines});
  }
  run.boxes.Show(text, kStopOk, title);
}

// What the install page and the package allow, checked before the user is
// asked. Nothing when the install may be asked for.
std::optional<InstallOutcome> RefusedBeforeAsking(InstallRun& run,
                                                  const copy::PackageFields& package,
                                                  copy::TargetFields& target,
                                                  std::int16_t& season) {
  using Kind = InstallRefusal::Kind;
  const auto refuse = [](Kind kind, const std::string& path, platform::Status status = st::kOk) {
    return InstallOutcome{InstallEnd::kNotStarted, InstallRefusal{kind, path, status}};
  };
  if (target.SimFolder.empty()) {
    return InstallOutcome{InstallEnd::kEndProgram, InstallRefusal{Kind::kNoSimulator}};
  }
  if (!files::PlainFileExists(run.platform.files, target.SceneryListPath)) {
    return refuse(Kind::kNoSceneryList, target.SimFolder);
  }
  if (run.window.NoSpaceShown()) return refuse(Kind::kNoSpace, target.InstallFolder);
  // The rule the copy of the program that makes the install applies again.
  std::string linkOnTheWay;
  switch (CheckDestination(run.platform.files, target.InstallFolder, linkOnTheWay)) {
    case DestinationCheck::kUsable:
      break;
    case DestinationCheck::kThroughLink:
      return refuse(Kind::kThroughLink, linkOnTheWay);
    case DestinationCheck::kNoSpace:
      return refuse(Kind::kNoSpace, target.InstallFolder);
    default:
      return refuse(Kind::kDestinationNotUsable, target.InstallFolder);
  }
  // The simulator reads the folder's name from its scenery list, in the
  // system's ANSI code page: a name with letters outside it could never
  // be found.
  PrepareSceneryEntry(target);
  if (sl::SceneryArea inList; !EntryForList(run.platform.files, target.SceneryEntry, inList)) {
    return refuse(Kind::kFolderNotInCodePage, target.InstallFolder);
  }
  if (season == 0) seasons::GetSystemSeason(run.platform.clock, season);
  // A package folder that could not be listed would leave its files out.
  if (const copy::UnreadableFolder* unreadable =
          copy::FirstUnreadable(package, {5, 6, 7, 8, 9, 10, 11, season})) {
    return refuse(Kind::kPackageFolderUnreadable, unreadable->folder, unreadable->status);
  }
  return std::nullopt;
}

// Nothing is changed before the list is known to take the entry and no
// folder or file to be written goes through a link; a refusal of the list
// is told here, the others are returned.
std::optional<InstallOutcome> RefusedBeforeChanging(InstallRun& run,
                                                    const copy::PackageFields& package,
                                                    copy::TargetFields& target) {
  using Kind = InstallRefusal::Kind;
  PrepareSceneryEntry(target);
  switch (CheckSceneryListTakesEntry(run.platform, run.boxes, run.failures, run.language,
                                     target.SceneryListPath, target.SceneryList,
                                     target.SceneryEntry)) {
    case sl::ListOutcome::kDone:
      break;
    case sl::ListOutcome::kNoFile:
      return InstallOutcome{InstallEnd::kNotStarted,
                            InstallRefusal{Kind::kNoSceneryList, target.SimFolder}};
    case sl::ListOutcome::kRefused:
      return InstallOutcome{InstallEnd::kNotStarted};
    case sl::ListOutcome::kAbandoned:
      return InstallOutcome{InstallEnd::kEndProgram};
  }
  if (const std::string link = FindLinkOnTheWay(run.platform.files, package, target);
      !link.empty()) {
    return InstallOutcome{InstallEnd::kNotStarted, InstallRefusal{Kind::kThroughLink, link}};
  }
  return std::nullopt;
}

// The work itself, through the log; whatever stops it is undone and told.
InstallEnd InstallOrUndo(InstallRun& run, copy::PackageFields& package, copy::TargetFields& target,
                         std::int16_t season) {
  const lang::Wording& words = run.wording;
  std::unique_ptr<log::LoggedWork> work;
  log::UnfinishedWork unfinished;
  const platform::Status begun =
      log::BeginInstall(run.platform,
                        log::InstallBegin{words.Language(), target.InstallFolder, target.SimFolder,
                                          package.SourceFolder},
                        work, unfinished);
  const Stop stop =
      begun == st::kOk ? InstallThroughLog(run, package, target, season, *work)
                       : Stop{BeginFailure(run.platform.files, words, target.InstallFolder, begun)};
  if (!stop.Stopped()) return InstallEnd::kInstalled;
  work.reset();  // the log is closed before it is read and taken away
  Undo(run, unfinished, stop, words.Message(14));
  if (stop.endProgram) return InstallEnd::kEndProgram;
  return stop.byUser ? InstallEnd::kStopped : InstallEnd::kUndone;
}

}  // namespace

InstallOutcome InstallScenery(InstallRun& run, work::CommandQuestions& questions,
                              copy::PackageFields& package, copy::TargetFields& target,
                              copy::Asking asking, std::int16_t season) {
  if (std::optional<InstallOutcome> refused = RefusedBeforeAsking(run, package, target, season)) {
    return *refused;
  }
  if (asking != copy::Asking::kConfirmed && !questions.ConfirmInstall(target.InstallFolder)) {
    target.InstallFolder = target.SimFolder;
    return InstallOutcome{InstallEnd::kDeclined};
  }
  if (asking == copy::Asking::kOnlyAsk) return InstallOutcome{InstallEnd::kConfirmed};
  if (std::optional<InstallOutcome> refused = RefusedBeforeChanging(run, package, target)) {
    return *refused;
  }
  return InstallOutcome{
      InstallOrUndo(run, package, target, season), {}, target.InstallFolder, season};
}

void ChooseInstallFolder(work::FolderChoice& choice, platform::FileSystem& files,
                         work::ProgressView& window, std::string& installFolder) {
  installFolder = choice.ChooseFolder() + "\\Orvanne";
  if (FreeMegabytes(files, installFolder.substr(0, 2) + "\\") > kRequiredMegabytes) {
    window.HideNoSpace();
  }
}

}  // namespace tolmarin::install
