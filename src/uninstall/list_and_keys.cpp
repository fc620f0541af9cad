/*
 * Takes the scenery's entry out of the simulator's scenery list and deletes the installation's
 * registry keys. DropListEntry reads the list and looks for the entry. When it finds the entry, it
 * formats the list without it and writes the bytes through the logged work's ReplaceContents, then
 * sets the list's earlier attributes again. A read, format or write that fails leaves the list as
 * it was and names it in the report. DeleteKeys deletes the product's uninstall and record trees
 * first, then the made keys from the last made to the first, then the vendor key when it is empty.
 */
#include "uninstall/list_and_keys.h"

#include "files/checked_files.h"
#include "registry/product.h"
#include "registry/registry_access.h"
#include "scenerylist/scenery_list_edit.h"
#include "scenerylist/scenery_list_format.h"
#include "work/file_step.h"

namespace tolmarin::uninstall {

namespace st = platform::status;
using platform::kHkeyLocalMachine;
using platform::Status;

scenerylist::ListOutcome DropListEntry(copy::CommandRun& run, RemovalQuestions& questions,
                                       copy::TargetFields& target, log::LoggedWork& work,
                                       std::optional<std::uint32_t> attributes,
                                       RemovalReport& report) {
  namespace sl = scenerylist;
  platform::System& platform = run.platform;
  const std::string& path = target.SceneryListPath;
  // No list file means there is no entry to drop, so nothing is reported and kNoFile is returned.
  if (!sl::SceneryListExists(platform.files, path)) return sl::ListOutcome::kNoFile;
  // A step that could not be done leaves the list as it is, named with why;
  // the rest of the uninstall goes on, and the record stays.
  const auto notDone = [&](Status status) {
    report.LeftInPlace(
        {RemovalLine::Kind::kListStillNamesBecause, path, target.SceneryEntry.title, status});
    return sl::ListOutcome::kRefused;
  };
  Status failure = st::kOk;
  sl::ListRefusal refusal;
  sl::ListOutcome outcome =
      sl::ReadSceneryList(platform, run.failures, path, target.SceneryList, refusal, &failure);
  // A read that gave up is named with its status and ends as kRefused, so the rest of the
  // uninstall still runs.
  if (outcome == sl::ListOutcome::kAbandoned) return notDone(failure);
  // A refused read is told to the user but not returned here. Because index stays 0 below, nothing
  // is written, and the report at 142 names the list as still holding the entry.
  if (outcome == sl::ListOutcome::kRefused) {
    questions.TellListRefused(refusal);
  }
  // An uninstall run again finds the entry gone already.
  const std::int16_t index = outcome == sl::ListOutcome::kDone
                                 ? sl::FindSceneryArea(target.SceneryList, target.SceneryEntry)
                                 : std::int16_t{0};
  // An index of 0 is taken as no entry found. The list is then left unwritten and the outcome
  // stays kDone.
  if (index != 0) {
    sl::RemoveSceneryAreaAt(target.SceneryList, index);
    std::vector<std::uint8_t> bytes;
    sl::ListLayout layout;
    // A list that cannot be formatted is refused and never written, so the file on disk keeps the
    // entry whole.
    if (sl::FormatResult result = sl::FormatSceneryList(target.SceneryList, bytes, layout);
        !result.ok) {
      questions.TellListRefused(sl::ListRefusal{path, result});
      outcome = sl::ListOutcome::kRefused;
    } else {
      const std::string contents(bytes.begin(), bytes.end());
      const work::StepResult written =
          work::RunFileStep(run.failures, [&] { return work.ReplaceContents(path, contents); });
      // A write that was not done stops here with its status, before any attributes are touched.
      if (written.end != work::StepEnd::kDone) return notDone(written.status);
    }
  }
  if (outcome != sl::ListOutcome::kDone) {
    report.LeftInPlace({RemovalLine::Kind::kListStillNames, path, target.SceneryEntry.title});
    return outcome;
  }
  // The list's attributes as they were before the install, should a write
  // cut short have left them changed.
  if (attributes) {
    // The attributes are set only when they differ from the earlier ones. The step may be skipped,
    // and its result does not change the outcome.
    work::RunFileStep(
        run.failures,
        [&] {
          std::uint32_t now = 0;
          if (Status status = platform.files.GetAttributes(path, now); status != st::kOk) {
            return status;
          }
          return now == *attributes ? Status{st::kOk}
                                    : files::SetAttributesAt(platform.files, path, *attributes);
        },
        work::Skipping::kAllowed);
  }
  return outcome;
}

bool DeleteKeys(platform::Registry& registry, const std::vector<std::string>& madeKeys,
                RemovalReport& report) {
  bool deleted = true;
  const auto notDeleted = [&](const std::string& key) {
    report.LeftInPlace({RemovalLine::Kind::kRegistryKeyNotDeleted, key});
    deleted = false;
  };
  // A tree that fails to delete is named only while the key still exists, so a key that is already
  // gone, as on a second run, is not reported.
  for (const char* key : {product::kUninstallKey, product::kRecordKey}) {
    if (!registry::RegDeleteTree(registry, kHkeyLocalMachine, key) &&
        registry::RegKeyState(registry, kHkeyLocalMachine, key) != registry::KeyState::kMissing) {
      notDeleted(key);
    }
  }
  // Keys go in reverse order of making, children before their parents. A key that still holds
  // something is left without being named.
  for (auto it = madeKeys.rbegin(); it != madeKeys.rend(); ++it) {
    if (!registry::RegDeleteEmptyKey(registry, kHkeyLocalMachine, *it) &&
        registry::RegKeyState(registry, kHkeyLocalMachine, *it) != registry::KeyState::kHolds) {
      notDeleted(*it);
    }
  }
  // The vendor key goes only when empty, and its result does not count toward the return value.
  registry::RegDeleteEmptyKey(registry, kHkeyLocalMachine, product::kVendorKey);
  return deleted;
}

}  // namespace tolmarin::uninstall
