/*
 * Keeps the program's own texts in one table indexed by Text and serves them in code page 1252,
 * with their %1..%9 placeholders filled. ProgramText picks the row and the language column through
 * ProgramTextSource. It falls back to column 0 when that column is null or out of range, converts
 * the UTF-8 words with ToCodePage1252, and then replaces each placeholder with the matching
 * argument. Compile-time checks tie the table to the Text enumeration, so a lookup is plain
 * indexing with no search. Every call reads only constant data.
 */
#include "lang/program_texts.h"

#include <array>
#include <cstdint>

namespace tolmarin::lang {

namespace {

// One row per text, the languages in the order of the language table:
// English, Italian, French, German, Dutch, Spanish, Portuguese. Written in
// UTF-8 here and turned into code page 1252 when looked up. A line break in
// a message is a single carriage return.
struct Row {
  // Read only by the compile-time order check; lookups go by the row's position, which that check
  // proves equal to this value.
  Text text;
  // Each row's brace list here gives only the first column; the language value-initializes the
  // remaining pointers to null, and ProgramText answers a null column with column 0.
  std::array<const char*, kProgramTextLanguages> words;
};

// Must hold exactly one row per Text value, in the enumeration's order; the two static_asserts
// below stop the build otherwise, so a new Text needs its row at the matching place.
constexpr Row kRows[] = {
    {Text::kReasonFileNotFound, {"the file does not exist"}},
    {Text::kReasonFolderNotFound, {"the folder does not exist"}},
    {Text::kReasonAccessDenied, {"access is denied (it may be read-only)"}},
    {Text::kReasonInUse, {"the file is in use by another program"}},
    {Text::kReasonNotReady, {"the drive is not ready"}},
    {Text::kReasonEndOfFile, {"the file ended sooner than expected"}},
    {Text::kReasonDiskFull, {"the disk is full"}},
    {Text::kReasonBadName, {"the name is not valid"}},
    {Text::kReasonInTheWay, {"a file of that name is in the way"}},
    {Text::kReasonFolderNotEmpty, {"it still holds hidden files or other folders"}},
    {Text::kReasonNotAProgram, {"it is not a program that can be started"}},
    {Text::kReasonSystemError, {"Windows error %1"}},

    {Text::kCannotGoOn, {"%1\r\rThe program cannot go on and ends now."}},
    {Text::kFileNotUsable, {"The file %1 could not be read: %2."}},
    {Text::kOutOfMemory, {"There is not enough memory."}},
    {Text::kUnexpectedFailure, {"Something went wrong that the program did not expect (%1)."}},

    {Text::kStepCopy, {"copying %1 to %2"}},
    {Text::kStepClearAttributes, {"clearing the attributes of %1"}},
    {Text::kStepCreateFolder, {"creating the folder %1"}},
    {Text::kStepPatch, {"patching %1 from %2"}},
    {Text::kStepStopped, {"%1: %2"}},

    {Text::kInstallIncomplete,
     {"The installation is incomplete: %1.\rThe files copied so far stay in place. The scenery "
      "was not added to the simulator's scenery list and the installation was not recorded; "
      "run the installation again once the cause is mended."}},
    {Text::kListGone, {"the scenery list %1 is no longer there"}},
    {Text::kListNotTaken, {"the scenery list %1 could not take the scenery"}},
    {Text::kListNotWritten, {"the scenery list %1 could not be written"}},
    {Text::kRecordNotWritten,
     {"The installation could not be recorded: the value \"%1\" of HKEY_LOCAL_MACHINE\\%2 could "
      "not be written (writing there may need an administrator).\rThe scenery files are copied "
      "and the scenery is in the simulator's scenery list, but without the record the program "
      "does not know it is installed. Run the installation again with the rights to write "
      "there."}},

    {Text::kSeasonIncomplete,
     {"The change to %1 is incomplete: %2.\rSome textures may already be those of the new "
      "season; the season stored for the next start was not changed. Choose the season again "
      "to complete the change."}},
    {Text::kSeasonNotStored,
     {"The textures of %1 are installed, but the season could not be stored in the registry "
      "(value \"Season\" of HKEY_LOCAL_MACHINE\\%2).\rThe next start will show the season "
      "stored before."}},

    {Text::kSimulatorNotStarted, {"The simulator %1 could not be started: %2."}},

    {Text::kListTitle, {"Scenery List"}},
    {Text::kListCannotBeHandled, {"The scenery list %1 cannot be handled: %2.\rThe file was not changed."}},
    {Text::kListNoRoom, {"it already holds %1 scenery areas, so there is no room for \"%2\""}},

    {Text::kRemovalIncomplete, {"%1 could not be removed completely."}},
    {Text::kRemovalEverythingElse, {"Everything else was removed. Please remove what is left by hand."}},
    {Text::kRemovalMore, {"... and %1 more."}},
    {Text::kFileNotDeleted, {"File %1 was not deleted: %2."}},
    {Text::kFilesNotLookedUp, {"Files %1 could not be looked up: %2."}},
    {Text::kFolderNotRemoved, {"Folder %1 was not removed: %2."}},
    {Text::kFolderStillHoldsFiles, {"Folder %1 was not removed: it still holds files."}},
    {Text::kSceneryFolderNotBelowRoot,
     {"The scenery folder \"%1\" is not a folder below a drive root, so nothing in it was "
      "deleted."}},
    {Text::kSceneryFolderIsSimulators,
     {"The scenery folder \"%1\" is the simulator's folder or holds it, so nothing in it was "
      "deleted."}},
    {Text::kSimulatorFolderUnknown, {"The simulator's folder is not known"}},
    {Text::kSimulatorFolderNotFull, {"The simulator's folder \"%1\" is not a full path"}},
    {Text::kSimulatorFilesKept,
     {"%1, so nothing was deleted from its PILOTS, VIDEOS and ADV folders and its scenery list "
      "was not changed."}},
    {Text::kPackageFolderMissing,
     {"The package folder %1 was not found, so the files it put into the simulator's PILOTS, "
      "VIDEOS and ADV folders are not known and were left in place."}},
    {Text::kRegistryKeyNotDeleted, {"The registry key HKEY_LOCAL_MACHINE\\%1 could not be deleted."}},
    {Text::kListStillNames, {"The scenery list %1 still names \"%2\"."}},

    {Text::kReasonThroughLink,
     {"the path goes through a link to another place (a symbolic link, a junction or a mount point), which the program does not write or delete through"}},
    {Text::kStepBegin,
     {"starting the installation in %1"}},
    {Text::kStepLog,
     {"writing the installation log %1"}},
    {Text::kValueNotWritten,
     {"the registry value \"%1\" of HKEY_LOCAL_MACHINE\\%2 could not be written (writing there may need an administrator)"}},
    {Text::kKeyNotWritten,
     {"the registry key HKEY_LOCAL_MACHINE\\%1 could not be written (writing there may need an administrator)"}},
    {Text::kLinkRefused,
     {"%1 is a link to another place (a symbolic link, a junction or a mount point). The program does not write or delete through links, so the installation was not started; nothing was changed."}},
    {Text::kStopQuestion,
     {"Stop the installation? Everything it has changed so far will be put back as it was."}},
    {Text::kStoppedByUser,
     {"you stopped it"}},
    {Text::kInstallUndone,
     {"The installation could not be completed: %1.\rEverything it had changed has been put back as it was."}},
    {Text::kInstallStoppedUndone,
     {"The installation was stopped. Everything it had changed has been put back as it was."}},
    {Text::kInstallNotUndone,
     {"The installation could not be completed: %1.\rNot everything it had changed could be put back:%2\rThe program will try again when it is next started."}},
    {Text::kUndoNotDeleted,
     {"%1 could not be deleted: %2."}},
    {Text::kUndoNotPutBack,
     {"%1 could not be put back: %2. The file as it was is kept in %3."}},
    {Text::kUndoValueNotPutBack,
     {"The registry value \"%1\" of HKEY_LOCAL_MACHINE\\%2 could not be put back."}},
    {Text::kUndoFolderNotRemoved,
     {"The folder %1 could not be removed: %2."}},
    {Text::kUndoLogUnreadable,
     {"The installation log %1 cannot be read now: %2."}},
    {Text::kSeasonUndone,
     {"The change to %1 could not be completed: %2.\rThe textures of the season before are back in place."}},
    {Text::kSeasonNotUndone,
     {"The change to %1 could not be completed: %2.\rNot everything could be put back:%3\rThe program will try again when it is next started."}},
    {Text::kRecoveredInstall,
     {"An installation of %1 was interrupted before it was complete. Everything it had changed has been put back as it was."}},
    {Text::kRecoveredSeason,
     {"A change of season was interrupted before it was complete. The textures of the season before are back in place."}},
    {Text::kRecoveredFinished,
     {"Work of the program on %1 was interrupted at its very end. It is complete now."}},
    {Text::kRecoveredPartly,
     {"Work of the program on %1 was interrupted, and not everything it had changed could be put back yet:%2\rThe program will try again when it is next started."}},

    {Text::kLinkLeft,
     {"%1 is a link to another place; nothing was deleted through it."}},
    {Text::kNotMadeByInstall,
     {"%1 was not made by the installation and was left in place."}},
    {Text::kPatchChanged,
     {"%1 was changed since the installation, so its own bytes were not put back; they are kept in %2."}},
    {Text::kRecordKept,
     {"The installation record and the entry in the system's list of removable programs stay, so that the uninstall can be run again to finish once this is mended."}},
    {Text::kUninstallNoLog,
     {"The folder %1, named as the scenery's folder, holds no installation log of this program, so nothing in it was deleted."}},
    {Text::kUninstallLogChanged,
     {"The installation log %1 was changed since the installation, so nothing it names was deleted."}},
    {Text::kRemoveRecordAnyway,
     {"Remove the installation record, the entry in the system's list of removable programs and the scenery's entry in the simulator's scenery list all the same?"}},
    {Text::kRecoveredUninstall,
     {"An uninstall of %1 was interrupted. It has been finished now."}},
};

// Used as the count of real texts, both for the size check and as the upper bound in
// ProgramTextSource.
constexpr std::size_t kTextCount = static_cast<std::size_t>(Text::kCount);
static_assert(std::size(kRows) == kTextCount, "every text has one row");

// Runs at compile time: walks every row and fails at the first whose Text value differs from its
// index; a table that starts with the row of the second Text fails at i = 0.
constexpr bool RowsInOrder() {
  for (std::size_t i = 0; i < kTextCount; ++i) {
    if (static_cast<std::size_t>(kRows[i].text) != i) return false;
  }
  return true;
}
static_assert(RowsInOrder(), "the rows follow the order of Text");

// The characters of code page 1252 at 0x80..0x9F; 0 where it has none.
constexpr std::uint16_t kHighCodes[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Maps one code point to a code page 1252 byte. Points below 0x80 and points 0xA0..0xFF become the
// byte of the same value; points found in kHighCodes become 0x80 plus their slot; anything else
// becomes '?'. For example, U+00E9 gives byte 0xE9, and a point of 0x100 or more that is not in
// the table gives '?'.
char ToByte(std::uint32_t code) {
  if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) return static_cast<char>(code);
  // Linear search over the 32 slots; slots holding 0 are skipped, so nothing matches a slot that
  // has no character.
  for (int i = 0; i < 32; ++i) {
    if (kHighCodes[i] != 0 && kHighCodes[i] == code) return static_cast<char>(0x80 + i);
  }
  return '?';
}

}  // namespace

// Decodes UTF-8 one sequence at a time and writes one byte per sequence through ToByte, so the
// output is never longer than the input, as the reserve assumes. A byte that cannot start a
// sequence yields '?' and the scan moves on by one byte only.
std::string ToCodePage1252(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    // The length comes from the lead byte's high bits: 0xxxxxxx gives 1, 110xxxxx gives 2,
    // 1110xxxx gives 3 and 11110xxx gives 4; a byte 10xxxxxx or 11111xxx gives 0.
    const int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    // A sequence cut off by the end of the input gives '?' for its lead; each byte after it is
    // then read as a lead of its own, and a 10xxxxxx byte also gives '?'.
    if (length == 0 || i + static_cast<std::size_t>(length) > utf8.size()) {
      out += '?';
      ++i;
      continue;
    }
    // 0x7F >> length keeps the lead's payload bits: 0x1F for 2 bytes, 0x0F for 3, 0x07 for 4.
    // Example: C3 A9 gives 0xC3 & 0x1F = 3, then (3 << 6) | (0xA9 & 0x3F) = 0xE9.
    std::uint32_t code = length == 1 ? lead : lead & (0x7F >> length);
    // Only the low six bits of each following byte are taken.
    for (int k = 1; k < length; ++k) {
      code = (code << 6) | (static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]) & 0x3F);
    }
    out += ToByte(code);
    i += static_cast<std::size_t>(length);
  }
  return out;
}

// Returns the raw UTF-8 words for a text and a language, or null when either is out of range or
// that column holds no words; the caller decides on the fallback.
const char* ProgramTextSource(Text text, int language) {
  const auto index = static_cast<std::size_t>(text);
  if (index >= kTextCount || language < 0 || language >= kProgramTextLanguages) return nullptr;
  return kRows[index].words[static_cast<std::size_t>(language)];
}

// With no arguments, every %1..%9 placeholder is dropped from the result, since none has an
// argument.
std::string ProgramText(Text text, int language) { return ProgramText(text, language, {}); }

// Tries the requested language, then column 0, and returns an empty result only when both give
// null. Placeholders are replaced after the conversion to code page 1252, so the arguments go in
// byte for byte as given.
std::string ProgramText(Text text, int language, std::initializer_list<std::string_view> args) {
  const char* source = ProgramTextSource(text, language);
  if (source == nullptr) source = ProgramTextSource(text, 0);
  if (source == nullptr) return {};
  const std::string words = ToCodePage1252(source);
  std::string out;
  for (std::size_t i = 0; i < words.size(); ++i) {
    // Only a single digit 1..9 after '%' counts: "%12" is argument 1 followed by a literal '2'. A
    // '%' followed by anything else, or ending the text, is copied as is.
    if (words[i] == '%' && i + 1 < words.size() && words[i + 1] >= '1' && words[i + 1] <= '9') {
      const auto place = static_cast<std::size_t>(words[i + 1] - '1');
      // A placeholder with no matching argument is dropped: kFileNotUsable with {"a.txt",
      // "denied"} gives "The file a.txt could not be read: denied.", and with only {"a.txt"} it
      // gives "The file a.txt could not be read: .".
      if (place < args.size()) out += *(args.begin() + place);
      // Skips the digit so that it is not copied after the argument.
      ++i;
    } else {
      out += words[i];
    }
  }
  return out;
}

}  // namespace tolmarin::lang
