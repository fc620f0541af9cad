/*
 * Repairs an installation: RepairInstallation runs the check, refuses to act on anything that
 * could not be looked at, reads the installed season, has PlanRepair turn the differences into a
 * plan and asks the user once. The agreed plan is carried out inside logged work opened by
 * BeginRepair, and each helper returns a RepairStop that is empty on success. The first non-empty
 * stop ends the run, and the work is then abandoned so that what had changed is put back.
 */
#include "repair/repair_installation.h"

#include <algorithm>
#include <memory>

#include "copy/install_fields.h"
#include "files/file_helpers.h"
#include "install/install_files.h"
#include "install/scenery_list_check.h"
#include "log/unfinished_work.h"
#include "registry/product.h"
#include "registry/registry_access.h"
#include "scenerylist/scenery_list_edit.h"
#include "scenerylist/scenery_list_format.h"
#include "uninstall/path_checks.h"

namespace tolmarin::repair {

namespace {

namespace sl = scenerylist;
namespace st = platform::status;
using StopKind = RepairStop::Kind;
using DifferenceKind = verify::Difference::Kind;

// A step that did not complete was either stopped by the user, which needs no detail, or failed,
// in which case its outcome is kept so the stop can name the step.
RepairStop StepStopped(const work::CopyOutcome& step) {
  return step.stoppedByUser ? RepairStop{StopKind::kByUser} : RepairStop{StopKind::kStep, step};
}

// Each file gets two logged steps: make its folder, then copy it in. The first step that does not
// complete ends the loop and leaves later files untouched. The stop request is checked before each
// file, not between its two steps.
RepairStop CopyBack(copy::CopyRun& run, const std::vector<FileFromPackage>& files,
                    const std::string& installFolder) {
  platform::FileSystem& fs = run.platform.files;
  // The uninstaller's folder only administrators may change, as the
  // install made it: the elevated uninstall runs from it.
  const std::string uninstaller = uninstall::Upper(copy::UninstallerFolder(installFolder));
  for (const FileFromPackage& file : files) {
    if (run.stopAsked()) return RepairStop{StopKind::kByUser};
    // A folder of the scenery's that a clean-up took with the file is made
    // again, as the install made it; one that is there is used, never
    // through a link.
    const std::string folder = uninstall::FolderOf(file.path);
    work::CopyOutcome outcome = work::RunCopyStepAt(
        fs, run.failures, {work::StepKind::kCreateFolder, {folder}}, {folder, run.work.LogPath()},
        [&] {
          // The comparison goes through Upper on both sides, so letter case does not matter: only
          // the uninstaller's own folder is made private, and every other folder inherits its
          // access.
          return run.work.MakeFolder(folder, uninstall::Upper(folder) == uninstaller
                                                 ? platform::Access::kPrivate
                                                 : platform::Access::kInherited);
        });
    if (!outcome.completed) return StepStopped(outcome);
    run.window.ShowCopying(file.path, 0);
    // CopyIn is told whether an entry already stands at the target. A changed file has one there;
    // a missing file normally does not.
    outcome = work::RunCopyStepAt(
        fs, run.failures, {work::StepKind::kCopy, {file.from, file.path}},
        {file.path, run.work.LogPath()},
        [&] { return run.work.CopyIn(file.from, file.path, files::EntryExists(fs, file.path)); });
    if (!outcome.completed) return StepStopped(outcome);
  }
  return {};
}

// The entry put into the list read again from the file, as the install
// puts it: in place of one of its title, or first.
RepairStop WriteListEntry(copy::CopyRun& run, const uninstall::InstalledParts& parts) {
  // Fresh target fields from the installed parts let PrepareSceneryEntry fill in the list's path
  // and the entry's text as the install does.
  copy::TargetFields target;
  target.SimFolder = parts.simFolder;
  target.InstallFolder = parts.installFolder;
  copy::PrepareSceneryEntry(target);
  const std::string& list = target.SceneryListPath;
  // Every failure before the write itself gives this same stop: the entry cannot be built, the
  // list cannot be read, it is full, or it cannot be formatted.
  RepairStop notTaken{StopKind::kListNotTaken};
  notTaken.path = list;
  sl::SceneryArea entry;
  if (!install::EntryForList(run.platform.files, target.SceneryEntry, entry)) return notTaken;
  sl::ListRefusal refusal;
  // This reads the list file into target.SceneryList and puts the entry there in memory only. It
  // replaces the last entry of the same title, or inserts the entry first.
  if (sl::RegisterSceneryArea(run.platform, run.failures, list, target.SceneryList, entry,
                              refusal) != sl::ListOutcome::kDone) {
    return notTaken;
  }
  std::vector<std::uint8_t> bytes;
  sl::ListLayout layout;
  if (!sl::FormatSceneryList(target.SceneryList, bytes, layout).ok) return notTaken;
  const std::string contents(bytes.begin(), bytes.end());
  // The new list goes to disk through the logged work, like the repair's other changes, so it is
  // put back with them if a later step stops.
  const work::CopyOutcome written = work::RunCopyStepAt(
      run.platform.files, run.failures, {work::StepKind::kWriteList, {list}},
      {list, run.work.LogPath()}, [&] { return run.work.ReplaceContents(list, contents); });
  return written.completed ? RepairStop{} : StepStopped(written);
}

// The values the plan names, as the install writes them; every value of a
// key that is gone.
RepairStop WriteValues(log::LoggedWork& work, const std::vector<verify::Difference>& wanted,
                       const std::vector<verify::WrittenValue>& written, int season) {
  // Only values that some planned difference names are written again. Each is matched on its key,
  // ignoring case, and then either on its exact name or, for a key that is gone, on every value
  // not marked mayBeAbsent.
  std::vector<log::RegistryValue> values;
  for (const verify::WrittenValue& value : written) {
    const bool named = std::any_of(wanted.begin(), wanted.end(), [&](const verify::Difference& d) {
      return uninstall::Upper(d.path) == uninstall::Upper(value.key) &&
             ((d.kind == DifferenceKind::kEntryGone && !value.mayBeAbsent) || d.name == value.name);
    });
    if (!named) continue;
    // Season is not copied from `written` but rewritten from the season read at the start; for
    // example, season 3 becomes the text "3".
    if (value.key == product::kRecordKey && value.name == "Season") {
      // The season the textures were put back for; none when nobody knows it.
      if (season == 0) continue;
      values.push_back({value.key, value.name, value.type, std::to_string(season)});
      continue;
    }
    values.push_back({value.key, value.name, value.type, value.bytes});
  }
  // When no value is named, there is no registry step at all and the result is success.
  if (values.empty()) return {};
  std::size_t failed = 0;
  if (work.SetValues(values, failed) != st::kOk) {
    // SetValues reports in `failed` the index of the value that failed. The clamp keeps the lookup
    // inside the vector; for example, failed 5 with 3 values names values[2].
    const log::RegistryValue& value = values[std::min(failed, values.size() - 1)];
    RepairStop stop{StopKind::kValueNotWritten};
    stop.key = value.key;
    stop.value = value.name;
    return stop;
  }
  return {};
}

// The package becomes the copy run's source folder. Each step returns at the first stop and leaves
// undoing to the caller, so FinishWork is reached only when every step completed; a failed finish
// is a log stop, like a failed begin.
RepairStop RepairThroughLog(copy::CommandRun& command, const RepairPlan& plan,
                            const verify::VerifyReport& report,
                            const std::vector<verify::WrittenValue>& written,
                            const std::string& package, int season, log::LoggedWork& work) {
  copy::PackageFields fields;
  fields.SourceFolder = package;
  copy::CopyRun run(command, fields, work);
  const uninstall::InstalledParts& parts = report.parts;
  {
    // The hourglass covers only the two copying passes and is released before the patch step.
    work::HourglassPointer hourglass(run.window);
    if (RepairStop stop = CopyBack(run, plan.files, parts.installFolder); stop.Stopped())
      return stop;
    if (RepairStop stop = CopyBack(run, plan.changed, parts.installFolder); stop.Stopped())
      return stop;
  }
  if (plan.patch) {
    if (const work::CopyOutcome patched = install::PatchSimulatorScenery(run, parts.simFolder);
        !patched.completed) {
      return StepStopped(patched);
    }
  }
  if (plan.listEntry) {
    if (RepairStop stop = WriteListEntry(run, parts); stop.Stopped()) return stop;
  }
  if (RepairStop stop = WriteValues(work, plan.values, written, season); stop.Stopped())
    return stop;
  if (const platform::Status finished =
          log::FinishWork(command.platform, log::WorkKind::kRepair, work);
      finished != st::kOk) {
    RepairStop stop{StopKind::kLog};
    stop.path = work.LogPath();
    stop.status = finished;
    return stop;
  }
  return {};
}

// A begin that failed because the unfinished-work pointer could not be written has its own stop
// kind and carries no path. Any other failure is reported against the log at `logPath`.
RepairStop BeginFailure(platform::Status begun, const std::string& logPath) {
  if (begun == log::kPointerNotWritten) return RepairStop{StopKind::kPointerNotWritten};
  RepairStop stop{StopKind::kLog};
  stop.path = logPath;
  stop.status = begun;
  return stop;
}

}  // namespace

RepairOutcome RepairInstallation(copy::CommandRun& run, RepairQuestion& question,
                                 const verify::WrittenValues& written, const RepairSource& source) {
  RepairOutcome outcome;
  outcome.report = verify::VerifyInstallation(run.platform, written);
  const verify::VerifyReport& report = outcome.report;
  // Only a check that found differences goes on. kWhole ends as kWhole, and every other end of the
  // check ends as kNotChecked.
  if (report.end != verify::VerifyEnd::kDiffers) {
    outcome.end =
        report.end == verify::VerifyEnd::kWhole ? RepairEnd::kWhole : RepairEnd::kNotChecked;
    return outcome;
  }
  // A repair acts on the whole picture only: what could not be looked at
  // now may be whole, and is not put back blindly.
  if (std::any_of(
          report.differences.begin(), report.differences.end(),
          [](const verify::Difference& d) { return d.kind == DifferenceKind::kNotLookedAt; })) {
    outcome.end = RepairEnd::kNotChecked;
    return outcome;
  }
  // A missing key or value reads as empty text and so as season 0. A failed read ends the repair
  // as not checked, recorded as one more difference not looked at.
  std::string seasonText;
  if (const platform::Status read =
          registry::RegReadOptionalString(run.platform.registry, platform::kHkeyLocalMachine,
                                          product::kRecordKey, "Season", seasonText);
      read != st::kOk) {
    outcome.report.differences.push_back(
        {DifferenceKind::kNotLookedAt, product::kRecordKey, "Season", read});
    outcome.end = RepairEnd::kNotChecked;
    return outcome;
  }
  // Only a single digit from 1 to 4 counts as a season: "3" gives 3, while "12", "0" or empty give
  // 0, meaning unknown.
  const int season = seasonText.size() == 1 && seasonText[0] >= '1' && seasonText[0] <= '4'
                         ? seasonText[0] - '0'
                         : 0;
  const uninstall::InstalledParts& parts = report.parts;
  // A package the user named wins over the recorded source folder. The trailing backslash lets
  // source paths be built by appending names.
  const std::string package =
      files::AddBackslash(source.package.empty() ? parts.sourceFolder : source.package);
  outcome.plan = PlanRepair(run.platform.files, report, parts, package, season,
                            run.platform.process.ProgramPath());
  RepairPlan& plan = outcome.plan;
  // A package place that could not be looked at would make missing package bytes look real, so the
  // repair stops before asking and adds that place to the report.
  if (plan.notLookedAt) {
    outcome.report.differences.push_back(*plan.notLookedAt);
    outcome.end = RepairEnd::kNotChecked;
    return outcome;
  }
  if (plan.Empty()) {
    outcome.end = RepairEnd::kNothingToDo;
    return outcome;
  }
  // Nothing on disk has changed before this one question, which is asked with the whole plan.
  const RepairQuestion::Answer answer = question.Ask(plan, package);
  if (answer == RepairQuestion::Answer::kNo) {
    outcome.end = RepairEnd::kDeclined;
    return outcome;
  }
  // KeepChanged can empty the plan when only changed files had a way back, so emptiness is checked
  // again before any work begins.
  if (answer == RepairQuestion::Answer::kKeepChanged) KeepChanged(plan);
  if (plan.Empty()) {
    outcome.end = RepairEnd::kNothingToDo;
    return outcome;
  }
  std::unique_ptr<log::LoggedWork> work;
  int untrustedLine = 0;
  const platform::Status begun =
      log::BeginRepair(run.platform, run.language, parts.installFolder, report.log, work,
                       outcome.unfinished, untrustedLine);
  // `work` is dereferenced only when BeginRepair returned kOk; on any other result the stop comes
  // from BeginFailure instead.
  outcome.stop = begun == st::kOk ? RepairThroughLog(run, plan, report, written(parts, report.log),
                                                     package, season, *work)
                                  : BeginFailure(begun, report.log);
  if (!outcome.stop.Stopped()) {
    outcome.end = RepairEnd::kRepaired;
    return outcome;
  }
  work.reset();  // the log is closed before it is read
  {
    work::HourglassPointer hourglass(run.window);
    // Whatever the stop, a failed begin included, the unfinished work is abandoned and `undo`
    // records how putting it back went. The repair then ends as kUndone.
    log::AbandonWork(run.platform, run.failures, outcome.unfinished, outcome.undo);
  }
  outcome.end = RepairEnd::kUndone;
  return outcome;
}

}  // namespace tolmarin::repair
