// Logged work from its start to its end, and what the next start does when
// the program ended in the middle of it.
//
// Before the first change, a pointer to the work's log is recorded under a
// registry key of the program's own (not the installation record), where
// every start looks first; the work removes it last. A start that finds it
// undoes an install or a season change that did not commit, or finishes
// one that did.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "log/logged_work.h"
#include "log/undo.h"
#include "platform/system.h"
#include "work/failure_question.h"

namespace tolmarin::log {

struct UnfinishedWork {
  WorkKind work = WorkKind::kInstall;
  int language = 0;    // of the user who started it, for what the next start tells
  std::string folder;  // the scenery folder the work makes, if it makes it
  std::string log;     // the log's path; empty while it is not made yet
  std::string id;      // the installation the log belongs to; empty with no log yet
};

// The pointer, written before the first change. The log's path and its
// installation come last, in values of their own, once the log exists.
bool MarkUnfinished(platform::Registry& registry, const UnfinishedWork& work);
bool NameUnfinishedLog(platform::Registry& registry, const std::string& log, const std::string& id);
// kFileNotFound when no work was left unfinished; another failure when the
// pointer is there but could not be read whole.
platform::Status ReadUnfinished(platform::Registry& registry, UnfinishedWork& work);
// Removes the pointer, and the program's vendor key HKLM\SOFTWARE\Ostrel
// when nothing else is left in it.
void ClearUnfinished(platform::Registry& registry);

// The record's digest of the log at `logPath`, of the whole file as it is
// now: an uninstall acts only on a log nobody changed since. False when it
// could not be written.
bool RecordLogDigest(platform::System& platform, const std::string& logPath);

// The fields of an install's "begin" line.
struct InstallBegin {
  int language = 0;
  std::string installFolder;
  std::string simFolder;
  std::string sourceFolder;
};

// ERROR_REGISTRY_IO_FAILED: the pointer could not be written to the registry.
inline constexpr platform::Status kPointerNotWritten = 1016;

// Starts an install: the pointer, a new key for the installation's log, the
// scenery folder when it is missing, a new log in it with its "begin" line. `unfinished` says what
// was recorded, also after a failure: what is left of it is what `AbandonWork` (or the next start)
// takes away. kPointerNotWritten when the registry refused the pointer.
platform::Status BeginInstall(platform::System& platform, const InstallBegin& begin,
                              std::unique_ptr<LoggedWork>& work, UnfinishedWork& unfinished);

// Starts a season change, added to the installation's log at `logPath`; an
// installation without one (made before there was a log) gets a new log in
// its folder, which the caller records. Lines someone else wrote after the
// log's own are cut off, never acted on; `untrustedLine` gets the first of
// them, for the user to be told (0 when there were none).
platform::Status BeginSeasonChange(platform::System& platform, int language,
                                   const std::string& installFolder, const std::string& logPath,
                                   int season, std::unique_ptr<LoggedWork>& work,
                                   UnfinishedWork& unfinished, int& untrustedLine);

// Starts a repair of the installation, added to its log at `logPath` as a
// season change is; undone, finished and recovered as one.
platform::Status BeginRepair(platform::System& platform, int language,
                             const std::string& installFolder, const std::string& logPath,
                             std::unique_ptr<LoggedWork>& work, UnfinishedWork& unfinished,
                             int& untrustedLine);

// The work is complete: its commit line, the backups it no longer needs
// dropped, and the pointer removed.
platform::Status FinishWork(platform::System& platform, WorkKind kind, LoggedWork& work);

// Undoes the work begun last in the log at `logPath` (a failed or stopped
// one): everything it changed is put back. An install that is undone leaves
// no log and, when it made the scenery folder, no folder. The pointer goes
// when everything was put back; otherwise it stays, for the next start to
// try again, and `report` names what stays. A log that is gone, while the
// folder the work made still holds something or the work did not make it,
// leaves nothing to go by: `report` says so (logGone) and what the folder
// holds, once; the pointer and the log's key go, and what the work made
// stays for the user. A log without even its first line goes with its key,
// and the folder the work made with it, without a word: the work changed
// nothing before that line was flushed (unless someone wrote over the log,
// which the folder then shows, and which is told as of a log that is gone).
void AbandonWork(platform::System& platform, work::FailureQuestion& question,
                 const UnfinishedWork& unfinished, UndoReport& report);

// The note for a log whose lines stop being the program's part-way, or none.
std::optional<UndoNote> UntrustedTail(const TrustedLog& log, const std::string& path);

// What `folder` holds: nothing when it holds nothing or is not there.
FolderContents FolderContentsOf(platform::FileSystem& files, const std::string& folder);

// What a start found and did.
enum class Recovery {
  kNothing,    // no work was left unfinished
  kUndone,     // an install or season change was undone
  kFinished,   // the work had committed; what was left of its end was done
  kPartly,     // not everything could be put back: the report names what stays
  kLogGone,    // an install or season change whose log was gone: nothing was put back
  kUninstall,  // an uninstall was cut short: the caller finishes it
};

Recovery RecoverUnfinishedWork(platform::System& platform, work::FailureQuestion& question,
                               UnfinishedWork& found, UndoReport& report);

}  // namespace tolmarin::log
