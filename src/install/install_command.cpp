#include "install/install_command.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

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

namespace tolmarin::install {

namespace {

namespace sl = scenerylist;
namespace st = platform::status;
using StopKind = InstallStop::Kind;

// What stopped the work, and whether the program ends after the undo.
struct Stop {
  InstallStop what = {};
  bool endProgram = false;  // the user gave up on the scenery list
  bool Stopped() const { return what.Stopped(); }
};

Stop StepStopped(const work::CopyOutcome& step) {
  return Stop{step.stoppedByUser ? InstallStop{StopKind::kByUser}
                                 : InstallStop{StopKind::kStep, step}};
}

Stop ListStopped(StopKind kind, const std::string& list, bool endProgram = false) {
  InstallStop stop{kind};
  stop.path = list;
  return Stop{stop, endProgram};
}

// Adds this scenery's entry to the list read again from the file, and puts
// the new list in its place through the log.
Stop RegisterWithSimulator(copy::CopyRun& run, InstallTelling& telling,
                           copy::TargetFields& target) {
  const std::string& list = target.SceneryListPath;
  sl::SceneryArea entry;
  if (!EntryForList(run.platform.files, target.SceneryEntry, entry)) {
    return ListStopped(StopKind::kListNotTaken, list);
  }
  sl::ListRefusal refusal;
  const sl::ListOutcome read =
      sl::RegisterSceneryArea(run.platform, run.failures, list, target.SceneryList, entry, refusal);
  if (read == sl::ListOutcome::kRefused) telling.TellListRefused(refusal);
  // A list gone or unreadable because a link took a folder's place since the
  // check is that link.
  if (const std::string link = work::LinkOnTheWay(run.platform.files, {list});
      read != sl::ListOutcome::kDone && !link.empty()) {
    return StepStopped(
        work::CopyOutcome{false, {work::StepKind::kWriteList, {list}}, st::kOk, false, link});
  }
  switch (read) {
    case sl::ListOutcome::kDone:
      break;
    case sl::ListOutcome::kNoFile:
      return ListStopped(StopKind::kListGone, list);
    case sl::ListOutcome::kRefused:
      return ListStopped(StopKind::kListNotTaken, list);
    case sl::ListOutcome::kAbandoned:
      return ListStopped(StopKind::kListNotTaken, list, true);
  }
  std::vector<std::uint8_t> bytes;
  sl::ListLayout layout;
  if (sl::FormatResult result = sl::FormatSceneryList(target.SceneryList, bytes, layout);
      !result.ok) {
    telling.TellListRefused(sl::ListRefusal{list, result});
    return ListStopped(StopKind::kListNotTaken, list);
  }
  const std::string contents(bytes.begin(), bytes.end());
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
    return StepStopped(written);
  }
  target.SceneryList.fileLength = layout.fileLength;
  target.SceneryList.sectionOffsets = layout.sectionOffsets;
  return {};
}

// The record's values, then the uninstall entry's, each through the log.
Stop WriteRecord(copy::CopyRun& run, const InstallationRecord& record) {
  std::vector<log::RegistryValue> values;
  for (const RecordValue& value : RecordValues(run.platform.clock, record)) {
    values.push_back(log::RegistryValue{value.key, value.name, value.type, value.bytes});
  }
  std::size_t failed = 0;
  if (run.work.SetValues(values, failed) != st::kOk) {
    const std::size_t named = std::min(failed, values.size() - 1);
    InstallStop stop{StopKind::kValueNotWritten};
    stop.name = values[named].name;
    stop.key = values[named].key;
    return Stop{stop};
  }
  return {};
}

// The program and its language files go into a folder of the installed
// scenery, so that the system's list can uninstall it with the package's
// medium gone.
work::CopyOutcome CopyUninstaller(copy::CopyRun& run, const std::vector<std::string>& languageFiles,
                                  const std::string& installFolder) {
  platform::FileSystem& files = run.platform.files;
  const std::string folder = copy::UninstallerFolder(installFolder);
  work::CopyOutcome outcome = work::RunCopyStepAt(
      files, run.failures, {work::StepKind::kCreateFolder, {folder}}, {folder, run.work.LogPath()},
      [&] { return run.work.MakeFolder(folder, platform::Access::kPrivate); });
  if (!outcome.completed) return outcome;
  std::vector<std::pair<std::string, std::string>> copies = {
      {run.platform.process.ProgramPath(), folder + "\\tolmarin.exe"}};
  for (const std::string& name : languageFiles) {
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
  copy::CopyRun run(command, package, work);
  if (work::CopyOutcome copied = InstallFiles(run, target.SimFolder, target.InstallFolder, season);
      !copied.completed) {
    return StepStopped(copied);
  }
  if (work::CopyOutcome copied = CopyUninstaller(run, command.languageFiles, target.InstallFolder);
      !copied.completed) {
    return StepStopped(copied);
  }
  PrepareSceneryEntry(target);
  if (Stop stop = RegisterWithSimulator(run, command.telling, target); stop.Stopped()) return stop;
  if (Stop stop = WriteRecord(
          run,
          InstallationRecord{target.InstallFolder, target.SimFolder, package.SourceFolder, season,
                             static_cast<std::int16_t>(command.language), work.LogPath(),
                             static_cast<std::uint32_t>((run.bytesCopied + 1023) / 1024)});
      stop.Stopped()) {
    return stop;
  }
  if (platform::Status finished = FinishWork(command.platform, log::WorkKind::kInstall, work);
      finished != st::kOk) {
    return StepStopped(
        work::CopyOutcome{false, {work::StepKind::kLog, {work.LogPath()}}, finished});
  }
  return {};
}

// Why the work could not begin.
Stop BeginFailure(platform::FileSystem& files, const std::string& folder, platform::Status status) {
  if (status == log::kPointerNotWritten) {
    InstallStop stop{StopKind::kKeyNotWritten};
    stop.key = product::kUnfinishedKey;
    return Stop{stop};
  }
  return StepStopped(work::CopyOutcome{false,
                                       {work::StepKind::kBegin, {folder}},
                                       status,
                                       false,
                                       work::LinkOnTheWay(files, {folder})});
}

// Everything the install changed is put back, and how is returned.
InstallUndo Undo(InstallRun& run, const log::UnfinishedWork& unfinished) {
  InstallUndo undo{{}, unfinished};
  // A log that lies behind a link now (another program swapped a folder on
  // its way) is acted on through nothing: the pointer to the work stays,
  // for the next start to try again.
  undo.linkAtLog = work::LinkOnTheWay(run.platform.files, {unfinished.log});
  if (!undo.linkAtLog.empty()) return undo;
  work::HourglassPointer hourglass(run.window);
  log::AbandonWork(run.platform, run.failures, unfinished, undo.report);
  return undo;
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
  switch (CheckSceneryListTakesEntry(run.platform, run.telling, run.failures,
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

// How an install that stopped on its way ends once it is undone.
InstallEnd EndAfterUndo(const Stop& stop) {
  if (stop.endProgram) return InstallEnd::kEndProgram;
  return stop.what.kind == StopKind::kByUser ? InstallEnd::kStopped : InstallEnd::kUndone;
}

// The work itself, through the log; whatever stops it is undone, and
// returned with how.
InstallOutcome InstallOrUndo(InstallRun& run, copy::PackageFields& package,
                             copy::TargetFields& target, std::int16_t season) {
  std::unique_ptr<log::LoggedWork> work;
  log::UnfinishedWork unfinished;
  const platform::Status begun = log::BeginInstall(
      run.platform,
      log::InstallBegin{run.language, target.InstallFolder, target.SimFolder, package.SourceFolder},
      work, unfinished);
  const Stop stop = begun == st::kOk
                        ? InstallThroughLog(run, package, target, season, *work)
                        : BeginFailure(run.platform.files, target.InstallFolder, begun);
  if (!stop.Stopped()) {
    return InstallOutcome{InstallEnd::kInstalled, {}, target.InstallFolder, season};
  }
  work.reset();  // the log is closed before it is read and taken away
  InstallUndo undo = Undo(run, unfinished);
  return InstallOutcome{EndAfterUndo(stop), {}, target.InstallFolder, season, stop.what,
                        std::move(undo)};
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
  return InstallOrUndo(run, package, target, season);
}

void ChooseInstallFolder(work::FolderChoice& choice, platform::FileSystem& files,
                         work::ProgressView& window, std::string& installFolder) {
  installFolder = choice.ChooseFolder() + "\\Orvanne";
  if (FreeMegabytes(files, installFolder.substr(0, 2) + "\\") > kRequiredMegabytes) {
    window.HideNoSpace();
  }
}

}  // namespace tolmarin::install
