// Undoing a piece of logged work, and dropping its backups once they are no
// longer needed. Both can run again after being cut short: each step looks
// at what is there before it acts.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "log/installation_log.h"
#include "log/trusted_log.h"
#include "platform/system.h"
#include "work/failure_question.h"

namespace tolmarin::log {

// Where the last piece of work in `entries` begins; entries.size() when
// there is none.
std::size_t LastWorkBegins(const std::vector<LogEntry>& entries);

// Whether the work that begins at `begin` ended with a commit or was undone.
bool WorkCommitted(const std::vector<LogEntry>& entries, std::size_t begin);
bool WorkUndone(const std::vector<LogEntry>& entries, std::size_t begin);

// Something the undo could not put back, and what it names.
enum class UndoTrouble {
  kNotDeleted,        // a file the work made, `path`, could not be deleted (`status`)
  kNotPutBack,        // the file `path` did not get its backup `other` back (`status`)
  kBackupChanged,     // the file `path` was not put back: its backup `other` changed
  kValueNotPutBack,   // the registry value `path` of the key `other` did not get its old contents
  kFolderNotRemoved,  // the folder `path` could not be removed (`status`)
  kNotOnDisk,         // what the undo did in the folder `path` may not be on the disk (`status`)
  kKeyNotRead,        // the key `path` could not be read (`status`)
  kLogRefused,        // the log `path` is not acted on; `refusal` says why
};

struct UndoLine {
  UndoTrouble trouble;
  std::string path;
  platform::Status status = platform::status::kOk;
  std::string other = {};
  LogRefusal refusal = {};
};

// What a folder holds: its first names, and how many there are in all.
struct FolderContents {
  std::string folder;
  std::vector<std::string> names = {};
  std::size_t count = 0;
};

// What the user should know that is no failure.
enum class UndoNoteKind {
  kTailNotTrusted,  // the log `path` holds lines the program did not write from line `line` on
  kFolderHolds,     // a folder still holds something (`holds`)
};

struct UndoNote {
  UndoNoteKind kind;
  std::string path = {};
  int line = 0;
  FolderContents holds = {};
};

// What could not be put back, one line each.
struct UndoReport {
  std::vector<UndoLine> lines;
  // What the user should know that is no failure (lines of a log that were
  // not acted on, what a folder still holds).
  std::vector<UndoNote> notes;
  // The log of the work was gone: nothing it names could be put back, and
  // `notes` says what its folder still holds.
  bool logGone = false;
  bool Complete() const { return lines.empty() && !logGone; }
};

// Undoes the work that begins at `begin`, its last change first: files it
// made are deleted, files it put aside come back with their attributes,
// registry values get their old contents (or go), keys and folders it made
// go when they are empty, and backups that are no longer needed are deleted.
// A step that fails is put to `question` and tried again; one that still
// fails is named in `report`, and its backup stays.
void UndoWork(platform::System& platform, work::FailureQuestion& question,
              const std::vector<LogEntry>& entries, std::size_t begin, UndoReport& report);

// After a commit: deletes the backups of the work that begins at `begin`
// and, when none of them is kept, its backup folder. The install keeps the
// backups of the files it replaced (`keepReplaced`), for the uninstall to
// put back; a season change keeps none.
// False when some of them could not be dropped now (the next start tries
// again).
bool DropBackups(platform::System& platform, const std::vector<LogEntry>& entries,
                 std::size_t begin, bool keepReplaced);

}  // namespace tolmarin::log
