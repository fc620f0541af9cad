/*
 * Before anything is copied, tries this scenery's entry against the simulator's scenery list. The
 * entry is turned into the ANSI code page, the list is read, the entry is put into a copy of it,
 * and that copy is formatted to bytes that are then dropped. Every refusal is shown in a message
 * box before kRefused is returned. A missing file gives kNoFile, and the user is not told.
 */
#include "install/scenery_list_check.h"

#include <cstdint>
#include <vector>

#include "scenerylist/scenery_list_edit.h"
#include "scenerylist/scenery_list_format.h"
#include "texts/program_texts.h"
#include "ui/list_words.h"

namespace tolmarin::install {

namespace sl = scenerylist;

bool EntryForList(platform::FileSystem& files, const sl::SceneryArea& entry,
                  sl::SceneryArea& inList) {
  // Every field is copied first, so only the path and title are replaced, and both must convert.
  inList = entry;
  return files.ToAnsiCodePage(entry.path, inList.path) == platform::status::kOk &&
         files.ToAnsiCodePage(entry.title, inList.title) == platform::status::kOk;
}

sl::ListOutcome CheckSceneryListTakesEntry(platform::System& platform,
                                           platform::MessageBoxes& boxes,
                                           work::FailureQuestion& question, int language,
                                           const std::string& path, sl::SceneryList& list,
                                           const sl::SceneryArea& utf8Entry) {
  if (!sl::SceneryListExists(platform.files, path)) return sl::ListOutcome::kNoFile;
  sl::SceneryArea entry;
  if (!EntryForList(platform.files, utf8Entry, entry)) {
    // The folder named is the path up to its last backslash: "C:\Sc\Tol" gives "C:\Sc". A path
    // with no backslash is named whole.
    const std::string folder = utf8Entry.path.substr(0, utf8Entry.path.rfind('\\'));
    boxes.Show(texts::ProgramText(texts::Text::kFolderNotInCodePage, language, {folder}),
               platform::mb::kStopOk, texts::ProgramText(texts::Text::kListTitle, language));
    return sl::ListOutcome::kRefused;
  }
  sl::ListRefusal refusal;
  const auto refuse = [&] {
    ui::ShowListRefusal(boxes, language, refusal);
    return sl::ListOutcome::kRefused;
  };
  if (sl::ListOutcome read = sl::ReadSceneryList(platform, question, path, list, refusal);
      read != sl::ListOutcome::kDone) {
    // Only kRefused is told here. Any other outcome of the read goes back to the caller untold.
    return read == sl::ListOutcome::kRefused ? refuse() : read;
  }
  // The entry goes into a copy, so `list` keeps exactly what was read.
  sl::SceneryList trial = list;
  if (!sl::PutSceneryArea(trial, entry)) {
    refusal = sl::ListRefusal{path, {}, entry.title};
    return refuse();
  }
  std::vector<std::uint8_t> bytes;
  sl::ListLayout layout;
  // Formatting shows the list could be written with the entry; the bytes and layout are thrown
  // away.
  if (sl::FormatResult result = sl::FormatSceneryList(trial, bytes, layout); !result.ok) {
    refusal = sl::ListRefusal{path, result};
    return refuse();
  }
  return sl::ListOutcome::kDone;
}

}  // namespace tolmarin::install
