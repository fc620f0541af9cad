/*
 * Holds every program text in every language as one compile-time table, checked for size, order
 * and completeness, and fills a text's %1..%9 places with arguments. ProgramText finds a row by
 * the enum's value and falls back to English (index 0) when the language index is out of range.
 * Arguments for the places NamePlaces lists are shortened by counting UTF-8 characters, so the cut
 * never splits a multibyte character.
 */
#include "texts/program_texts.h"

#include <algorithm>
#include <array>

namespace tolmarin::texts {

namespace {

// One row per text, the languages in the order of the language table, in
// UTF-8; a line break in a message is a single carriage return. The rows are
// made at build time from the texts of each language, one file a language
// (program_texts/<code>.txt beside this file), which the build checks first.
struct Row {
  // RowsInOrder requires this to equal the row's own index.
  Text text;
  // One UTF-8 string per language, in the order of kLanguageCodes; none may be null.
  std::array<const char*, kProgramTextLanguages> words;
};

constexpr Row kRows[] = {
#include "texts/program_text_rows.inc"
};

constexpr std::size_t kTextCount = static_cast<std::size_t>(Text::kCount);
static_assert(std::size(kRows) == kTextCount, "every text has one row");

// Row i must hold Text value i, so ProgramTextSource can index kRows by the enum without
// searching.
constexpr bool RowsInOrder() {
  for (std::size_t i = 0; i < kTextCount; ++i) {
    if (static_cast<std::size_t>(kRows[i].text) != i) return false;
  }
  return true;
}
static_assert(RowsInOrder(), "the rows follow the order of Text");

// Checked at build time, so ProgramTextSource returns null only for an index out of range.
constexpr bool EveryLanguageHasEveryText() {
  for (const Row& row : kRows) {
    for (const char* words : row.words) {
      if (words == nullptr) return false;
    }
  }
  return true;
}
static_assert(EveryLanguageHasEveryText(), "a file of texts for each language");

}  // namespace

const char* ProgramTextSource(Text text, int language) {
  const auto index = static_cast<std::size_t>(text);
  // A negative or too-large index gives null rather than reading past the table.
  if (index >= kTextCount || language < 0 || language >= kProgramTextLanguages) return nullptr;
  return kRows[index].words[static_cast<std::size_t>(language)];
}

// With no arguments, every %n place is dropped from the result.
std::string ProgramText(Text text, int language) { return ProgramText(text, language, {}); }

namespace {

// The places that hold a name, text by text; the texts not named here have
// none.
struct Names {
  Text text;
  const char* places;
};

// NamePlaces takes the first entry for a text; each digit names a %n place whose argument gets
// shortened.
constexpr Names kNames[] = {
    {Text::kFileNotUsable, "1"},
    {Text::kStepCopy, "12"},
    {Text::kStepClearAttributes, "1"},
    {Text::kStepCreateFolder, "1"},
    {Text::kStepPatch, "12"},
    {Text::kListGone, "1"},
    {Text::kListNotTaken, "1"},
    {Text::kListNotWritten, "1"},
    {Text::kSimulatorNotStarted, "1"},
    {Text::kListCannotBeHandled, "1"},
    {Text::kFileNotDeleted, "1"},
    {Text::kFilesNotLookedUp, "1"},
    {Text::kFolderNotRemoved, "1"},
    {Text::kFolderStillHoldsFiles, "1"},
    {Text::kSceneryFolderNotBelowRoot, "1"},
    {Text::kSceneryFolderIsSimulators, "1"},
    {Text::kSimulatorFolderNotFull, "1"},
    {Text::kPackageFolderMissing, "1"},
    {Text::kPackageFolderUnreadable, "1"},
    {Text::kListStillNames, "12"},
    {Text::kStepBegin, "1"},
    {Text::kStepLog, "1"},
    {Text::kLinkRefused, "1"},
    {Text::kUndoNotDeleted, "1"},
    {Text::kUndoNotPutBack, "13"},
    {Text::kUndoFolderNotRemoved, "1"},
    {Text::kUndoLogUnreadable, "1"},
    {Text::kLinkLeft, "1"},
    {Text::kNotMadeByInstall, "1"},
    {Text::kPatchChanged, "12"},
    {Text::kUninstallNoLog, "1"},
    {Text::kUninstallLogChanged, "1"},
    {Text::kLogRefused, "1"},
    {Text::kLogWhyOutside, "2"},
    {Text::kLogTailNotWritten, "1"},
    {Text::kFolderNotInCodePage, "1"},
    {Text::kChangedLeft, "1"},
    {Text::kChangedLeftBackupKept, "12"},
    {Text::kRemovedListEntry, "1"},
    {Text::kNoFileDeleted, "1"},
    {Text::kListStillNamesBecause, "12"},
    {Text::kFolderHolds, "1"},
    {Text::kRecoveredInstallLogGone, "2"},
    {Text::kRecoveredSeasonLogGone, "1"},
    {Text::kRecoveredUninstallLogGone, "2"},
    {Text::kNoFileDeletedInSimulator, "12"},
    {Text::kNoFileDeletedNoFolderInSimulator, "1"},
    {Text::kReasonLinkAt, "1"},
    {Text::kInstallStoppedAtLink, "23"},
    {Text::kListBackupNotWritten, "12"},
    {Text::kBackupChangedNotPutBack, "12"},
    {Text::kCopyArgumentRefused, "1"},
    {Text::kLogArgumentIgnored, "1"},
    {Text::kDestinationNotUsable, "1"},
    {Text::kVerifyWhole, "2"},
    {Text::kVerifyDiffers, "2"},
    {Text::kVerifyMissing, "1"},
    {Text::kVerifyChanged, "1"},
    {Text::kVerifyTextureMissing, "1"},
    {Text::kVerifyTextureChanged, "1"},
    {Text::kVerifyLink, "1"},
    {Text::kVerifyNotLookedAt, "1"},
    {Text::kVerifyListRefused, "1"},
    {Text::kVerifyEntryMissing, "1"},
    {Text::kVerifyEntryChanged, "1"},
    {Text::kVerifyEntryMoved, "1"},
    {Text::kVerifyPatchGone, "1"},
    {Text::kVerifyPatchUnknown, "1"},
    {Text::kVerifyWhyNoLog, "1"},
    {Text::kVerifyWhyLogChanged, "1"},
    {Text::kRepairAsk, "23"},
    {Text::kRepairLeftNoPackage, "1"},
    {Text::kRepairDone, "2"},
    {Text::kRepairDonePartly, "2"},
    {Text::kRepairNothingToDo, "2"},
    {Text::kRepairListNotTaken, "1"},
    {Text::kRecoveredRepairLogGone, "1"},
};

// UTF-8 continuation bytes have the form 10xxxxxx and every other byte starts a character, so
// counting these bytes counts characters.
bool StartsCharacter(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; }

// Where the character `count` characters into `text` starts.
std::size_t ByteOfCharacter(std::string_view text, std::size_t count) {
  // Returns text.size() when the text has no more than count characters. Example: for "aé"
  // followed by "b" (bytes a, two for é, b), count 2 skips é's second byte and returns byte 3.
  std::size_t at = 0;
  for (std::size_t seen = 0; at < text.size(); ++at) {
    // Because of &&, seen advances only on a byte that starts a character.
    if (StartsCharacter(text[at]) && seen++ == count) return at;
  }
  return at;
}

}  // namespace

const char* NamePlaces(Text text) {
  for (const Names& names : kNames) {
    if (names.text == text) return names.places;
  }
  return "";
}

std::string ShortenedInMiddle(std::string_view text, std::size_t most) {
  const auto characters = static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char byte) { return StartsCharacter(byte); }));
  // Below 3 there is no room for a character on each side of the ellipsis, so such limits leave
  // the text whole.
  if (characters <= most || most < 3) return std::string(text);
  // The ellipsis counts as one of them; the end keeps the half that is left.
  const std::size_t head = (most - 1) / 2;
  const std::size_t tail = most - 1 - head;
  return std::string(text.substr(0, ByteOfCharacter(text, head))) + "\xE2\x80\xA6" +
         std::string(text.substr(ByteOfCharacter(text, characters - tail)));
}

std::string ProgramText(Text text, int language, std::initializer_list<std::string_view> args) {
  const char* source = ProgramTextSource(text, language);
  // An out-of-range language gives null and so English; an out-of-range text gives null both times
  // and then an empty string.
  if (source == nullptr) source = ProgramTextSource(text, 0);
  if (source == nullptr) return {};
  const std::string_view words = source;
  const std::string_view names = NamePlaces(text);
  std::string out;
  for (std::size_t i = 0; i < words.size(); ++i) {
    // Only % followed by 1..9 is a place; a lone %, a trailing % or %0 is copied as it stands.
    if (words[i] == '%' && i + 1 < words.size() && words[i + 1] >= '1' && words[i + 1] <= '9') {
      const auto place = static_cast<std::size_t>(words[i + 1] - '1');
      // A place with no matching argument is dropped entirely, both of its characters.
      if (place < args.size()) {
        const std::string_view arg = *(args.begin() + place);
        // Example: kStepCopy lists "12", so both the source and the target are cut to
        // kLongestShownName characters; unlisted places keep the argument whole.
        out += names.find(words[i + 1]) == std::string_view::npos
                   ? std::string(arg)
                   : ShortenedInMiddle(arg, kLongestShownName);
      }
      ++i;
    } else {
      out += words[i];
    }
  }
  return out;
}

}  // namespace tolmarin::texts
