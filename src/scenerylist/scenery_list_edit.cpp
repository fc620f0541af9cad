/*
 * Edits a SceneryList held in memory, whose areas are numbered 1 to areaCount. The register and
 * unregister wrappers read the list file first and never write it back.
 */
#include "scenerylist/scenery_list_edit.h"

namespace tolmarin::scenerylist {

std::int16_t FindSceneryArea(const SceneryList& list, const SceneryArea& entry) {
  // Searching from the end makes a repeated title resolve to its last copy; for example, titles A,
  // B, A give 3.
  for (std::int16_t i = list.areaCount; i >= 1; --i) {
    if (list.areas[i].title == entry.title) return i;
  }
  return 0;
}

void RemoveSceneryAreaAt(SceneryList& list, std::int16_t index) {
  if (index < 1 || index > list.areaCount) return;
  // Each later area moves down one index; for example, removing index 2 from A, B, C leaves A, C
  // with a count of 2.
  for (int i = index; i < list.areaCount; ++i) list.areas[i] = list.areas[i + 1];
  --list.areaCount;
}

bool PutSceneryArea(SceneryList& list, const SceneryArea& entry) {
  std::int16_t n = FindSceneryArea(list, entry);
  // A new title shifts every area up one index and goes in at 1, so A, B, C becomes D, A, B, C. A
  // known title is overwritten where it stands.
  if (n == 0) {
    if (list.areaCount >= kMaxAreas) return false;
    ++list.areaCount;
    for (int i = list.areaCount; i >= 2; --i) list.areas[i] = list.areas[i - 1];
    n = 1;
  }
  list.areas[n] = entry;
  return true;
}

ListOutcome RegisterSceneryArea(platform::System& platform, work::FailureQuestion& question,
                                const std::string& path, SceneryList& list,
                                const SceneryArea& entry, ListRefusal& refusal) {
  if (!SceneryListExists(platform.files, path)) return ListOutcome::kNoFile;
  if (ListOutcome read = ReadSceneryList(platform, question, path, list, refusal);
      read != ListOutcome::kDone) {
    return read;
  }
  if (!PutSceneryArea(list, entry)) {
    // A full list is the only refusal made here; it carries the path, an empty format result and
    // the entry's title.
    refusal = ListRefusal{path, {}, entry.title};
    return ListOutcome::kRefused;
  }
  return ListOutcome::kDone;
}

ListOutcome UnregisterSceneryArea(platform::System& platform, work::FailureQuestion& question,
                                  const std::string& path, SceneryList& list,
                                  const SceneryArea& entry, ListRefusal& refusal,
                                  platform::Status* failure) {
  if (!SceneryListExists(platform.files, path)) return ListOutcome::kNoFile;
  if (ListOutcome read = ReadSceneryList(platform, question, path, list, refusal, failure);
      read != ListOutcome::kDone) {
    return read;
  }
  // With no match, FindSceneryArea gives 0, which RemoveSceneryAreaAt ignores, so the result is
  // still kDone.
  RemoveSceneryAreaAt(list, FindSceneryArea(list, entry));
  return ListOutcome::kDone;
}

}  // namespace tolmarin::scenerylist
