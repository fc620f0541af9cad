#include "uninstall/stale_entry.h"

#include "files/checked_files.h"
#include "registry/product.h"
#include "registry/registry_access.h"
#include "scenerylist/scenery_list_edit.h"
#include "scenerylist/scenery_list_file.h"
#include "uninstall/removal_report.h"

namespace tolmarin::uninstall {

namespace {

namespace sl = scenerylist;
namespace st = platform::status;
using platform::kHkeyLocalMachine;
using platform::Status;

// This scenery's entry leaves the list; false, with what stays in `report`,
// when the list still names it.
bool DropFromList(copy::CommandRun& run, RemovalQuestions& questions, copy::TargetFields& target,
                  RemovalReport& report, bool& dropped) {
  platform::System& platform = run.platform;
  const std::string& list = target.SceneryListPath;
  const auto stays = [&](Status status) {
    report.LeftInPlace(
        {RemovalLine::Kind::kListStillNamesBecause, list, target.SceneryEntry.title, status});
    return false;
  };
  if (!sl::SceneryListExists(platform.files, list)) return true;
  Status failure = st::kOk;
  sl::ListRefusal refusal;
  const sl::ListOutcome read =
      sl::ReadSceneryList(platform, run.failures, list, target.SceneryList, refusal, &failure);
  if (read == sl::ListOutcome::kAbandoned) return stays(failure);
  if (read == sl::ListOutcome::kRefused) {
    questions.TellListRefused(refusal);
  }
  // A list the program cannot handle was named in a box of its own.
  if (read != sl::ListOutcome::kDone) {
    report.LeftInPlace({RemovalLine::Kind::kListStillNames, list, target.SceneryEntry.title});
    return false;
  }
  const std::int16_t index = sl::FindSceneryArea(target.SceneryList, target.SceneryEntry);
  if (index == 0) return true;
  sl::RemoveSceneryAreaAt(target.SceneryList, index);
  const sl::ListOutcome written =
      sl::WriteSceneryList(platform, run.failures, list, target.SceneryList, refusal, &failure);
  if (written == sl::ListOutcome::kAbandoned) return stays(failure);
  if (written == sl::ListOutcome::kRefused) {
    questions.TellListRefused(refusal);
  }
  if (written != sl::ListOutcome::kDone) {
    report.LeftInPlace({RemovalLine::Kind::kListStillNames, list, target.SceneryEntry.title});
    return false;
  }
  // On the disk before the entry goes: a cut must not leave the list naming
  // a scenery nothing offers to remove any more.
  if (const Status flushed = files::FlushFolderOf(platform.files, list); flushed != st::kOk) {
    report.LeftInPlace({RemovalLine::Kind::kNotOnDisk, files::FolderOf(list), {}, flushed});
    return false;
  }
  dropped = true;
  return true;
}

// The entry goes, then what is left of the program's keys: with the record
// gone no installation log is acted on again, so the keys that marked them
// go too, unless unfinished work still needs one.
void DropEntry(platform::Registry& registry, RemovalReport& report) {
  if (!registry::RegDeleteTree(registry, kHkeyLocalMachine, product::kUninstallKey) &&
      registry::RegKeyState(registry, kHkeyLocalMachine, product::kUninstallKey) !=
          registry::KeyState::kMissing) {
    report.LeftInPlace({RemovalLine::Kind::kRegistryKeyNotDeleted, product::kUninstallKey});
    return;
  }
  platform::IgnoreResult(registry.FlushKey(kHkeyLocalMachine));  // nothing relies on it after
  if (!registry::RegKeyExists(registry, kHkeyLocalMachine, product::kUnfinishedKey)) {
    registry::RegDeleteTree(registry, kHkeyLocalMachine, product::kLogKeysKey);
  }
  registry::RegDeleteEmptyKey(registry, kHkeyLocalMachine, product::kVendorKey);
}

}  // namespace

bool StaleEntryThere(platform::Registry& registry) {
  return registry::RegKeyExists(registry, kHkeyLocalMachine, product::kUninstallKey);
}

RemovalOutcome RemoveStaleEntry(copy::CommandRun& run, RemovalQuestions& questions,
                                copy::TargetFields& target, copy::Asking asking) {
  platform::System& platform = run.platform;
  if (asking != copy::Asking::kConfirmed && !questions.ConfirmRemoveStaleEntry()) {
    return RemovalOutcome{UninstallEnd::kDeclined};
  }
  if (asking == copy::Asking::kOnlyAsk) return RemovalOutcome{UninstallEnd::kConfirmed};
  work::HourglassPointer hourglass(run.window);

  // The record named the simulator; without it the simulator's own value
  // does. The scenery's folder, for the last words only, is the entry's.
  target.SimFolder.clear();
  target.InstallFolder.clear();
  registry::RegReadString(platform.registry, kHkeyLocalMachine, product::kSimulatorKey,
                          "InstalledTo", target.SimFolder);
  registry::RegReadString(platform.registry, kHkeyLocalMachine, product::kUninstallKey,
                          "InstallLocation", target.InstallFolder);
  copy::PrepareSceneryEntry(target);

  RemovalOutcome outcome{UninstallEnd::kRemoved, RemovalOutcome::Closing::kStaleEntry};
  RemovalReport& report = outcome.report;
  if (target.SimFolder.empty()) {
    report.Note({RemovalLine::Kind::kStaleListNotLookedAt, product::kSimulatorKey, "InstalledTo"});
  } else {
    outcome.listDone = DropFromList(run, questions, target, report, outcome.listDropped);
  }
  if (outcome.listDone) DropEntry(platform.registry, report);
  outcome.list = target.SceneryListPath;
  outcome.kept = KeptFiles(platform.files, target.InstallFolder, target.SimFolder);
  if (!report.Empty()) outcome.end = UninstallEnd::kPartly;
  return outcome;
}

}  // namespace tolmarin::uninstall
