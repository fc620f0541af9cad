// The program's own texts: everything it says that does not come from the
// language files and is not one of the fixed English texts of the design
// (the "Disk Error" messages, "LANGUAGE SELECTION", "Choose Flight
// Simulator directory", " FS Launcher"), in the seven languages of the
// language files.
//
// A translator edits one file a language, program_texts/<code>.txt beside
// this header (the codes of the language table): one text a line,
// "<name> = <text>", by the names of Text below. The build checks every file
// (the same texts as English, with the same places, in UTF-8) and compiles
// them in as one table; the file's first lines say how it is written.
//
// A text may hold the places %1 to %9, filled in order by the arguments;
// the places that hold a name (NamePlaces) get it shortened to
// kLongestShownName characters.
// Texts are UTF-8, as every text inside the program is.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

namespace tolmarin::texts {

enum class Text {
  // Why a file operation failed, to end a sentence such as "... could not
  // be copied: <reason>".
  kReasonFileNotFound,
  kReasonFolderNotFound,
  kReasonAccessDenied,
  kReasonInUse,
  kReasonNotReady,
  kReasonEndOfFile,
  kReasonDiskFull,
  kReasonBadName,
  kReasonInTheWay,
  kReasonFolderNotEmpty,
  kReasonNotAProgram,
  kReasonSystemError,  // %1: the error number

  // A failure the program cannot go on after, at start-up or in a command.
  kCannotGoOn,     // %1: what happened
  kFileNotUsable,  // %1: file, %2: reason
  kOutOfMemory,
  kUnexpectedFailure,  // %1: the system's own words

  // The steps of a copy run, as a stop names them.
  kStepCopy,             // %1: source, %2: target
  kStepClearAttributes,  // %1: file
  kStepCreateFolder,     // %1: folder
  kStepPatch,            // %1: target, %2: patch
  kStepStopped,          // %1: step, %2: reason

  // The install command.
  kInstallIncomplete,  // %1: what stopped it
  kListGone,           // %1: list file
  kListNotTaken,       // %1: list file
  kListNotWritten,     // %1: list file
  kRecordNotWritten,   // %1: value, %2: key

  // The season change.
  kSeasonIncomplete,  // %1: season, %2: what stopped it
  kSeasonNotStored,   // %1: season, %2: key

  // Starting the simulator.
  kSimulatorNotStarted,  // %1: program, %2: reason

  // The simulator's scenery list.
  kListTitle,
  kListCannotBeHandled,  // %1: list file, %2: why
  kListNoRoom,           // %1: the most areas, %2: title of the entry

  // The uninstall's report of what stays.
  kRemovalIncomplete,  // %1: product
  kRemovalEverythingElse,
  kRemovalMore,                // %1: how many more lines
  kFileNotDeleted,             // %1: file, %2: reason
  kFilesNotLookedUp,           // %1: pattern, %2: reason
  kFolderNotRemoved,           // %1: folder, %2: reason
  kFolderStillHoldsFiles,      // %1: folder
  kSceneryFolderNotBelowRoot,  // %1: folder
  kSceneryFolderIsSimulators,  // %1: folder
  kSimulatorFolderUnknown,
  kSimulatorFolderNotFull,   // %1: folder
  kSimulatorFilesKept,       // %1: the sentence before it
  kPackageFolderMissing,     // %1: package folder
  kPackageFolderUnreadable,  // %1: package folder, %2: reason
  kRegistryKeyNotDeleted,    // %1: key
  kListStillNames,           // %1: list file, %2: title

  // The installation log, undoing and the next start's recovery.
  kReasonThroughLink,
  kStepBegin,        // %1: the scenery folder
  kStepLog,          // %1: the log file
  kValueNotWritten,  // %1: value, %2: key
  kKeyNotWritten,    // %1: key
  kLinkRefused,      // %1: the link
  kStopQuestion,
  kStoppedByUser,
  kInstallUndone,  // %1: what stopped it
  kInstallStoppedUndone,
  kInstallNotUndone,      // %1: what stopped it, %2: the lines, each after a line break
  kUndoNotDeleted,        // %1: file, %2: reason
  kUndoNotPutBack,        // %1: file, %2: reason, %3: its backup
  kUndoValueNotPutBack,   // %1: value, %2: key
  kUndoFolderNotRemoved,  // %1: folder, %2: reason
  kUndoNotOnDisk,         // %1: folder, %2: reason
  kUndoLogUnreadable,     // %1: log, %2: reason
  kSeasonUndone,          // %1: season, %2: what stopped it
  kSeasonNotUndone,       // %1: season, %2: what stopped it, %3: the lines
  kRecoveredInstall,      // %1: product
  kRecoveredSeason,
  kRecoveredFinished,  // %1: product
  kRecoveredPartly,    // %1: product, %2: the lines

  // The uninstall from the installation log.
  kLinkLeft,          // %1: the link
  kNotMadeByInstall,  // %1: file or folder
  kPatchChanged,      // %1: the file, %2: its backup
  kRecordKept,
  kUninstallNoLog,       // %1: the folder
  kUninstallLogChanged,  // %1: the log
  kRemoveRecordAnyway,
  kRecoveredUninstall,  // %1: product

  // Why the simulator's scenery list cannot be handled, the %2 of
  // kListCannotBeHandled. A section is given by its number.
  kListFileTooLong,        // %1: the file's length, %2: the most a list can have
  kListFileTooShort,       // %1: the file's length
  kListOffsetOutsideFile,  // %1: section, %2: its offset, %3: the file's length
  kListOffsetInHeader,     // %1: section, %2: its offset, %3: the header's size
  kListRunsPastEnd,        // %1: section
  kListTooManyEntries,     // %1: section, %2: the most, %3: what it holds (kListValues..)
  kListValueTooHigh,       // %1: section, %2: the value, %3: the highest
  kListSectionsOverlap,    // %1, %2: the sections, lower first; %3: the one first in the
                           // file, %4: its bytes; %5: the other, %6: its bytes
  kListByte,               // %1: position
  kListBytes,              // %1: first position, %2: last
  kListStrayByte,          // %1: position
  kListCountOutOfRange,    // %1: section, %2: the count, %3: what it holds, %4: the most
  kListNotAByte,           // %1: the part (kListPart..), %2: its number
  kListNotAWord,           // %1: the part, %2: its number
  kListValueOutOfRange,    // %1: the part, %2: its number, %3: the highest
  kListZeroInText,         // %1: the part
  kListNewTooLong,         // %1: the length it would have, %2: the most a list can have
  // What a section holds, after a number.
  kListValues,
  kListTexts,
  kListAreas,
  kListRecords,
  // The parts of a list, as they begin a sentence.
  kListPartHeaderValue2,
  kListPartSectionText,  // %1: section
  kListPartValue,        // %1: which value of section 3
  kListPartText,         // %1: which text of section 6
  kListPartAreaNumber1,  // %1: which area, here and below
  kListPartAreaNumber2,
  kListPartAreaPath,
  kListPartAreaTitle,
  kListPartRecordNumber1,  // %1: which record of section 5, here and below
  kListPartRecordNumber2,
  kListPartRecordNumber3,
  kListPartRecordNumber4,
  kListPartRecordText1,
  kListPartRecordText2,

  // What the program trusts of what it reads back from places others may
  // write: the installation log, its backups, the keys that mark its lines.
  kReasonNotProtected,
  kLogRefused,        // %1: the log, %2: why (one of the four below)
  kLogWhyOutside,     // %1: line number, %2: the path or key it names
  kLogWhyNotWritten,  // %1: line number
  kLogWhyOtherInstallation,
  kLogWhyNoKey,
  kLogTailNotWritten,  // %1: the log, %2: line number
  kKeyNotRead,         // %1: key under HKEY_LOCAL_MACHINE, %2: reason
  kValueNotRead,       // %1: value, %2: key under HKEY_LOCAL_MACHINE, %3: reason

  // Letters in any script: a scenery folder the simulator could not read
  // from its scenery list.
  kFolderNotInCodePage,  // %1: the folder

  // The acting pictures of the main window, as a screen reader names them
  // when the language file has no text for them.
  kAreaInstall,  // %1: product
  kAreaChooseFolder,
  kAreaCredits,  // %1: product
  kAreaStartSimulator,
  kAreaUninstall,  // %1: product
  kAreaWinter,
  kAreaSpring,
  kAreaSummer,
  kAreaFall,
  // Rights, the command line and the account of a run (/LOG).
  kArgumentNotUsable,  // %1: the argument as written
  kAlreadyRunning,
  kRightsNotGiven,      // %1: product
  kRightsNotAsked,      // %1: reason
  kPackageNotFound,     // %1: the current folder
  kNoSimulatorValue,    // %1: the key, %2: the value
  kNothingToUninstall,  // %1: product
  kSeasonAlready,       // %1: season
  kLogStarted,          // %1: product, %2: version, %3: the arguments
  kLogAnswer,           // %1: the answer, one of kLogAnswerNames
  kLogAnswerNames,      // the buttons by answer code 1..7, separated by "|"
  kLogBegins,           // %1: the change (kChange..)
  kLogEnds,             // %1: the change, %2: how (kOutcome..)
  kLogHandedOver,       // %1: the change
  kLogExitCode,         // %1: the code
  kChangeInstall,       // %1: the scenery folder
  kChangeSeason,        // %1: season
  kChangeUninstall,
  kChangeRecover,
  kChangeUnattended,
  kOutcomeDone,
  kOutcomeDeclined,
  kOutcomeFailed,
  // What an uninstall and a recovery did when not everything could be
  // done: files changed since the install, an installation without a log
  // to go by, a log that is gone.
  kChangedLeft,            // %1: the file
  kChangedLeftBackupKept,  // %1: the file, %2: the backup of the one it replaced
  kRemovedExceptFor,       // %1: product
  kRemovedRecordAndEntry,  // %1: product
  kRemovedListEntry,       // %1: list file
  kNoFileDeleted,          // %1: the folder
  kNoFileDeletedNoFolder,
  kListStillNamesBecause,      // %1: list file, %2: title, %3: reason
  kFolderHolds,                // %1: the folder, %2: names, separated by ", "
  kNamesMore,                  // %1: how many more names, after the last one shown
  kRecoveredInstallLogGone,    // %1: product, %2: the log, %3: kFolderHolds after a line break, or
                               // nothing
  kRecoveredSeasonLogGone,     // %1: the log
  kRecoveredUninstallLogGone,  // %1: product, %2: the log, %3: what stays, each after a line break
  kRecordStays,
  // Secrets come only from the system's generator; a backup comes back only
  // while it holds what was kept.
  kReasonNoSecretNumbers,
  kBackupChangedNotPutBack,  // %1: the file, %2: its backup
  // An entry in the system's list whose record is gone; refusals that name
  // what happened.
  kStaleEntryQuestion,  // %1: product
  kRemovedStaleEntry,   // %1: product
  kStaleEntryKept,
  kNoFileDeletedInSimulator,          // %1: the scenery folder, %2: the simulator's folder
  kNoFileDeletedNoFolderInSimulator,  // %1: the simulator's folder
  kStaleListNotLookedAt,              // %1: the simulator's key, %2: the value
  kRecordValueNotText,                // %1: value, %2: key under HKEY_LOCAL_MACHINE, %3: its type
  kRecordNamesNoFolder,               // %1: value, %2: key under HKEY_LOCAL_MACHINE
  kReasonLinkAt,                      // %1: the link
  kInstallStoppedAtLink,              // %1: what stopped it, %2: the log, %3: the link
  kListBackupNotWritten,              // %1: list file, %2: the copy

  // The copy of the program with administrator rights, its command line and
  // how its work ends; the command line of a user's run.
  kCopyArgumentRefused,   // %1: the argument
  kLogCopyInterrupted,    // %1: the copy's exit code
  kCopyEndedNothingLeft,  //
  kCopyEndedWorkWaits,    // %1: product
  kLogArgumentIgnored,    // %1: the argument
  kDestinationNotUsable,  // %1: the folder
  // Verify: the installation checked against its log, changing nothing.
  kVerifyWhole,           // %1: product, %2: the scenery folder
  kVerifyDiffers,         // %1: product, %2: the scenery folder
  kVerifyMissing,         // %1: the file
  kVerifyChanged,         // %1: the file
  kVerifyTextureMissing,  // %1: the file
  kVerifyTextureChanged,  // %1: the file
  kVerifyLink,            // %1: the path
  kVerifyNotLookedAt,     // %1: the path, %2: reason
  kVerifyListRefused,     // %1: list file, %2: why (ui::RefusalReason)
  kVerifyEntryMissing,    // %1: list file, %2: title
  kVerifyEntryChanged,    // %1: list file, %2: title
  kVerifyEntryMoved,      // %1: list file, %2: title, %3: its place now, %4: the install's
  kVerifyPatchGone,       // %1: the simulator's file
  kVerifyPatchUnknown,    // %1: the simulator's file
  kVerifyValueMissing,    // %1: value, %2: key under HKEY_LOCAL_MACHINE
  kVerifyValueChanged,    // %1: value, %2: key under HKEY_LOCAL_MACHINE
  kVerifyEntryGone,       // %1: key under HKEY_LOCAL_MACHINE
  kVerifyStaleEntry,      // %1: product
  kVerifyNotInstalled,    // %1: product
  kVerifyUnfinished,      // %1: product
  kVerifyCannot,          // %1: product; a kVerifyWhy.. or a log's refusal follows
  kVerifyWhyNoLog,        // %1: the folder
  kVerifyWhyLogChanged,   // %1: the log
  kVerifyWhyRecord,       // %1: key under HKEY_LOCAL_MACHINE
  kChangeVerify,
  // Repair: the installation put right from its package.
  kRepairAsk,                // %1: product, %2: the scenery folder, %3: the package folder
  kRepairAskConfirm,         //
  kRepairAskChanged,         //
  kRepairAskChangedConfirm,  //
  kRepairLeftNoPackage,      // %1: the package folder
  kRepairLeftNotOurs,        //
  kRepairLeftKept,           //
  kRepairDone,               // %1: product, %2: the scenery folder
  kRepairDonePartly,         // %1: product, %2: the scenery folder
  kRepairNothingToDo,        // %1: product, %2: the scenery folder
  kRepairUndone,             // %1: what stopped it
  kRepairNotUndone,          // %1: what stopped it, %2: the lines
  kRepairListNotTaken,       // %1: list file
  kChangeRepair,
  kRecoveredRepair,
  kRecoveredRepairLogGone,  // %1: the log

  kCount
};

inline constexpr int kProgramTextLanguages = 7;

// A name filled into a text (a path, a value from the registry or from a
// log) longer than this many characters is shortened in its middle, so that
// a message box always has its text and its buttons on the screen: the
// start and the end of a path say the most.
inline constexpr std::size_t kLongestShownName = 160;

// `text` with its middle taken out and an ellipsis in its place, when it
// has more than `most` characters (UTF-8, whole characters kept).
std::string ShortenedInMiddle(std::string_view text, std::size_t most);

// The text in `language` (an index of the language table); English for an
// index outside it.
std::string ProgramText(Text text, int language);
std::string ProgramText(Text text, int language, std::initializer_list<std::string_view> args);

// The table's own form of a text (UTF-8, places unfilled), for checks of the
// table itself; null where a translation is missing.
const char* ProgramTextSource(Text text, int language);

// The places of `text` that hold a name ("13" for %1 and %3), for checks of
// the table itself; "" for none.
const char* NamePlaces(Text text);

}  // namespace tolmarin::texts
