#include "log/unfinished_work.h"

#include "files/checked_files.h"
#include "files/digest.h"
#include "files/file_helpers.h"
#include "log/log_keys.h"
#include "log/trusted_log.h"
#include "registry/product.h"
#include "registry/registry_access.h"

namespace tolmarin::log {

namespace {

namespace st = platform::status;
using files::IsMissing;
using platform::kHkeyLocalMachine;
using platform::Status;

constexpr int kLogNameAttempts = 8;

bool Write(platform::Registry& registry, const char* name, const std::string& text) {
  return registry::RegWriteString(registry, kHkeyLocalMachine, product::kUnfinishedKey, name, text);
}

// The registry reaches the disk on its own schedule; the pointer to
// unfinished work must be there before the work it names begins.
bool FlushRegistry(platform::Registry& registry) {
  return registry.FlushKey(kHkeyLocalMachine) == st::kOk;
}

// The folder goes when the work made it and nothing is left in it. One that
// still holds something, or is a link, is not the work's to remove.
// A folder its log says the work made goes whole: everything in it came
// after it, and a file made there may have reached the disk before the line
// that named it.
Status RemoveFolderIfEmpty(platform::FileSystem& files, const std::string& folder, bool whole) {
  if (folder.empty() || !files::FolderExists(files, folder)) return st::kOk;
  const Status removed =
      whole ? files::RemoveFolderTree(files, folder) : files::RemoveFolderAt(files, folder);
  if (removed == st::kOk) return files::FlushFolderOf(files, folder);
  return IsMissing(removed) || removed == st::kDirNotEmpty || removed == files::kThroughLink
             ? Status{st::kOk}
             : removed;
}

// Whether the install that `entries` begin with made its scenery folder.
bool InstallMadeFolder(const std::vector<LogEntry>& entries) {
  return !entries.empty() && entries[0].kind == LogKind::kBegin && entries[0].fields.size() > 5 &&
         entries[0].fields[0] == WorkName(WorkKind::kInstall) && entries[0].fields[5] == "made";
}

// A new log of the installation `id` in `folder`, under a name nobody can
// prepare in advance; recorded in the pointer before it is made, so that a
// start after a crash finds it whatever it holds.
Status MakeLog(platform::System& platform, const std::string& folder, const std::string& id,
               const std::string& key, UnfinishedWork& unfinished,
               std::unique_ptr<LogWriter>& log) {
  Status made = st::kFileExists;
  for (int attempt = 0; attempt < kLogNameAttempts && made == st::kFileExists; ++attempt) {
    unfinished.log = folder + "\\" + files::UnguessableName(platform.random, "tolmarin-", ".log");
    unfinished.id = id;
    if (!NameUnfinishedLog(platform.registry, unfinished.log, id)) return kPointerNotWritten;
    made = LogWriter::Create(platform.files, unfinished.log, id, key, log);
  }
  return made;
}

// The lines of the work that began last, if it is `work`.
bool LastWorkIs(const std::vector<LogEntry>& entries, WorkKind work, std::size_t& begin) {
  begin = LastWorkBegins(entries);
  return begin < entries.size() && !entries[begin].fields.empty() &&
         entries[begin].fields[0] == WorkName(work);
}

// The log of work that was undone; one that cannot be deleted now is told,
// and the next start tries again.
bool DeleteLog(platform::FileSystem& files, const std::string& path, UndoReport& report) {
  Status deleted = files::DeleteFileAt(files, path);
  // Gone from the disk before its key is: a log left without its key could
  // never be trusted again.
  if (deleted == st::kOk || IsMissing(deleted)) deleted = files::FlushFolderOf(files, path);
  if (deleted == st::kOk) return true;
  report.lines.push_back({UndoTrouble::kNotDeleted, path, deleted});
  return false;
}

// The key of a log that is gone; one that cannot be deleted now is told,
// and the next start tries again.
bool DropKey(platform::Registry& registry, const std::string& id, UndoReport& report) {
  if (DropLogKey(registry, id)) return true;
  report.lines.push_back({UndoTrouble::kValueNotPutBack, id, st::kOk, product::kLogKeysKey});
  return false;
}

}  // namespace

bool MarkUnfinished(platform::Registry& registry, const UnfinishedWork& work) {
  return Write(registry, "Language", std::to_string(work.language)) &&
         Write(registry, "Work", WorkName(work.work)) && Write(registry, "Folder", work.folder) &&
         (work.id.empty() || Write(registry, "Id", work.id)) &&
         (work.log.empty() || Write(registry, "Log", work.log)) && FlushRegistry(registry);
}

bool NameUnfinishedLog(platform::Registry& registry, const std::string& log,
                       const std::string& id) {
  // The log first: an id without a log names a key that work made and no
  // log holds yet, which a start after a crash takes away.
  return Write(registry, "Log", log) && Write(registry, "Id", id) && FlushRegistry(registry);
}

Status ReadUnfinished(platform::Registry& registry, UnfinishedWork& work) {
  UnfinishedWork read;
  if (!registry::RegKeyExists(registry, kHkeyLocalMachine, product::kUnfinishedKey)) {
    return st::kFileNotFound;
  }
  std::string kind;
  std::string language;
  for (const auto& [name, text] : {std::pair{"Work", &kind}, std::pair{"Language", &language},
                                   std::pair{"Folder", &read.folder}, std::pair{"Log", &read.log},
                                   std::pair{"Id", &read.id}}) {
    // A value that is there but cannot be read is not taken for a missing one.
    if (Status status = registry::RegReadOptionalString(registry, kHkeyLocalMachine,
                                                        product::kUnfinishedKey, name, *text);
        status != st::kOk) {
      return status;
    }
  }
  if (!WorkFromName(kind, read.work)) read.work = WorkKind::kInstall;
  read.language =
      language.size() == 1 && language[0] >= '0' && language[0] <= '6' ? language[0] - '0' : 0;
  work = read;
  return st::kOk;
}

void ClearUnfinished(platform::Registry& registry) {
  registry::RegDeleteTree(registry, kHkeyLocalMachine, product::kUnfinishedKey);
  // The store of the logs' keys, when work that was to make one stopped.
  registry::RegDeleteEmptyKey(registry, kHkeyLocalMachine, product::kLogKeysKey);
  registry::RegDeleteEmptyKey(registry, kHkeyLocalMachine, product::kVendorKey);
  // A pointer that a power cut brings back finds its work finished: the
  // next start clears it again, so a failed flush loses nothing.
  platform::IgnoreResult(registry.FlushKey(kHkeyLocalMachine));
}

bool RecordLogDigest(platform::System& platform, const std::string& logPath) {
  std::unique_ptr<platform::BinaryFile> file;
  std::string contents;
  if (files::OpenToRead(platform.files, logPath, file) != st::kOk ||
      files::ReadAll(*file, contents) != st::kOk) {
    return false;
  }
  return registry::RegWriteString(platform.registry, kHkeyLocalMachine, product::kRecordKey,
                                  "InstallLogDigest", files::Sha256Hex(contents));
}

Status BeginInstall(platform::System& platform, const InstallBegin& begin,
                    std::unique_ptr<LoggedWork>& work, UnfinishedWork& unfinished) {
  platform::FileSystem& files = platform.files;
  const bool folderThere = files::EntryExists(files, begin.installFolder);
  // The pointer names the installation before its key is made, so that
  // whatever stops the install takes the key away again.
  const std::string id = NewLogId(platform.random);
  unfinished = UnfinishedWork{WorkKind::kInstall,
                              begin.language,
                              folderThere ? std::string() : begin.installFolder,
                              {},
                              id};
  if (!MarkUnfinished(platform.registry, unfinished)) return kPointerNotWritten;
  std::string key;
  if (Status status = MakeLogKey(platform, id, key); status != st::kOk) return status;
  if (!folderThere) {
    if (Status status =
            files::CreateFolderAt(files, begin.installFolder, platform::Access::kInherited);
        status != st::kOk) {
      return status;
    }
  }
  std::unique_ptr<LogWriter> log;
  if (Status status = MakeLog(platform, begin.installFolder, id, key, unfinished, log);
      status != st::kOk) {
    return status;
  }
  if (Status status = log->Append(LogEntry{
          LogKind::kBegin,
          {WorkName(WorkKind::kInstall), std::to_string(begin.language), begin.installFolder,
           begin.simFolder, begin.sourceFolder, folderThere ? "there" : "made"}});
      status != st::kOk) {
    return status;
  }
  // On the disk before anything is put in the folder.
  if (Status status = log->Flush(); status != st::kOk) return status;
  work = std::make_unique<LoggedWork>(platform, std::move(log), begin.installFolder);
  if (!folderThere) work->FolderMadeByWork(begin.installFolder);
  return st::kOk;
}

namespace {

// A piece of work added to the installation's log: a season change or a
// repair, whose "begin" line holds `fields` after the work's name.
Status BeginAddedWork(platform::System& platform, WorkKind kind, int language,
                      const std::string& installFolder, const std::string& logPath,
                      std::vector<std::string> fields, std::unique_ptr<LoggedWork>& work,
                      UnfinishedWork& unfinished, int& untrustedLine) {
  platform::FileSystem& files = platform.files;
  unfinished = UnfinishedWork{kind, language, {}, {}, {}};
  if (!MarkUnfinished(platform.registry, unfinished)) return kPointerNotWritten;
  std::unique_ptr<LogWriter> log;
  // Only the installation's own log, as the program wrote it, is added to;
  // lines another wrote after its own are named as they go.
  untrustedLine = 0;
  const Status reopened =
      logPath.empty()
          ? Status{st::kFileNotFound}
          : LogWriter::Reopen(files, logPath, KeysOf(platform.registry), log, &untrustedLine);
  if (reopened != st::kOk && !IsMissing(reopened)) return reopened;
  if (reopened == st::kOk) {
    unfinished.log = logPath;
    unfinished.id = log->Id();
    if (!NameUnfinishedLog(platform.registry, logPath, log->Id())) return kPointerNotWritten;
  } else {
    // An installation without a log of its own gets one now.
    const std::string id = NewLogId(platform.random);
    unfinished.id = id;
    if (!MarkUnfinished(platform.registry, unfinished)) return kPointerNotWritten;
    std::string key;
    if (Status status = MakeLogKey(platform, id, key); status != st::kOk) return status;
    if (Status status = MakeLog(platform, installFolder, id, key, unfinished, log);
        status != st::kOk) {
      return status;
    }
  }
  fields.insert(fields.begin(), {WorkName(kind), std::to_string(language)});
  if (Status status = log->Append(LogEntry{LogKind::kBegin, std::move(fields)});
      status != st::kOk) {
    return status;
  }
  if (Status status = log->Flush(); status != st::kOk) return status;
  work = std::make_unique<LoggedWork>(platform, std::move(log), installFolder);
  return st::kOk;
}

}  // namespace

Status BeginSeasonChange(platform::System& platform, int language, const std::string& installFolder,
                         const std::string& logPath, int season, std::unique_ptr<LoggedWork>& work,
                         UnfinishedWork& unfinished, int& untrustedLine) {
  return BeginAddedWork(platform, WorkKind::kSeason, language, installFolder, logPath,
                        {std::to_string(season)}, work, unfinished, untrustedLine);
}

Status BeginRepair(platform::System& platform, int language, const std::string& installFolder,
                   const std::string& logPath, std::unique_ptr<LoggedWork>& work,
                   UnfinishedWork& unfinished, int& untrustedLine) {
  return BeginAddedWork(platform, WorkKind::kRepair, language, installFolder, logPath, {}, work,
                        unfinished, untrustedLine);
}

// Cuts the log at `logPath` back to its last trusted line, on the disk.
Status CutToTrustedLines(platform::System& platform, const std::string& logPath) {
  std::unique_ptr<LogWriter> writer;
  if (Status status = LogWriter::Reopen(platform.files, logPath, KeysOf(platform.registry), writer);
      status != st::kOk) {
    return status;
  }
  if (Status status = writer->Flush(); status != st::kOk) return status;
  return writer->Close();
}

// After a commit: the record learns the log's new digest, and the backups
// the work no longer needs go. False when that could not be done: the
// pointer then stays, for the next start to do it.
bool CompleteCommittedWork(platform::System& platform, WorkKind kind, const std::string& logPath,
                           const std::string& id) {
  TrustedLog log;
  if (ReadTrustedLog(platform, logPath, id, log).Refused()) return false;
  // The record's digest is of the trusted lines alone.
  if (log.parsed.trustedEnd != log.contents.size() &&
      CutToTrustedLines(platform, logPath) != st::kOk) {
    return false;
  }
  if (!RecordLogDigest(platform, logPath)) return false;
  std::size_t begin = 0;
  if (!LastWorkIs(log.parsed.entries, kind, begin)) return false;
  // The backups are gone from the disk before the pointer is.
  return DropBackups(platform, log.parsed.entries, begin, kind == WorkKind::kInstall) &&
         files::FlushFolderOf(platform.files, logPath) == st::kOk;
}

Status FinishWork(platform::System& platform, WorkKind kind, LoggedWork& work) {
  const std::string id = work.LogId();
  if (Status status = work.Commit(); status != st::kOk) return status;
  // The work is complete from here on; what is left of its end the next
  // start finishes if it cannot be done now.
  if (CompleteCommittedWork(platform, kind, work.LogPath(), id)) ClearUnfinished(platform.registry);
  return st::kOk;
}

namespace {

// A committed season change's log stays: the work is marked undone, and
// what follows its last trusted line goes; the record then learns the log
// as it is now. False while the pointer must stay for the next start.
bool MarkLogUndone(platform::System& platform, const UnfinishedWork& unfinished,
                   const TrustedLog& log, bool markUndone, bool ours) {
  const bool cut = log.parsed.trustedEnd != log.contents.size();
  if (markUndone || cut) {
    std::unique_ptr<LogWriter> writer;
    if (LogWriter::Reopen(platform.files, unfinished.log, KeysOf(platform.registry), writer) !=
            st::kOk ||
        (markUndone && writer->Append(LogEntry{LogKind::kUndone, {}}) != st::kOk) ||
        writer->Flush() != st::kOk) {
      return false;
    }
    platform::IgnoreResult(writer->Close());  // flushed already: nothing is left to lose
  }
  return !(ours || cut) || RecordLogDigest(platform, unfinished.log);
}

// The work undone through its trusted log, and the log then dropped, or
// kept and marked undone. False when something stays for the next start.
bool UndoThroughLog(platform::System& platform, work::FailureQuestion& question,
                    const UnfinishedWork& unfinished, const TrustedLog& log, UndoReport& report) {
  const std::vector<LogEntry>& entries = log.parsed.entries;
  if (std::optional<UndoNote> tail = UntrustedTail(log, unfinished.log)) {
    report.notes.push_back(*tail);
  }
  std::size_t begin = 0;
  const bool ours = LastWorkIs(entries, unfinished.work, begin);
  const bool undone = ours && WorkUndone(entries, begin);
  if (ours && !undone) UndoWork(platform, question, entries, begin, report);
  if (!report.Complete()) return false;
  // An install's log goes with it, and its key; so does a log that a
  // season change of an installation without one made for itself.
  bool committed = false;
  for (const LogEntry& entry : entries) committed = committed || entry.kind == LogKind::kCommit;
  if (unfinished.work == WorkKind::kInstall || !committed) {
    return DeleteLog(platform.files, unfinished.log, report) &&
           DropKey(platform.registry, log.parsed.id, report);
  }
  return MarkLogUndone(platform, unfinished, log, ours && !undone, ours);
}

// What a folder the work made still holds, as of a log that is gone.
void NoteFolderStillHolds(platform::FileSystem& files, const std::string& folder,
                          UndoReport& report) {
  const FolderContents holds = FolderContentsOf(files, folder);
  if (holds.count == 0) return;
  report.logGone = true;
  report.notes.push_back({UndoNoteKind::kFolderHolds, {}, 0, holds});
}

// A log that was named and is gone took with it what the work had done,
// unless the folder it made is empty: then it had done nothing there yet,
// or all of it was put back before the log went. Nothing is left to try
// again with; the user is told once.
void NoteLogGone(platform::FileSystem& files, const UnfinishedWork& unfinished,
                 UndoReport& report) {
  const std::string folder =
      unfinished.folder.empty() ? files::FolderOf(unfinished.log) : unfinished.folder;
  NoteFolderStillHolds(files, folder, report);
  if (unfinished.folder.empty()) report.logGone = true;
}

}  // namespace

void AbandonWork(platform::System& platform, work::FailureQuestion& question,
                 const UnfinishedWork& unfinished, UndoReport& report) {
  platform::FileSystem& files = platform.files;
  bool folderWhole = false;
  TrustedLog log;
  const LogRefusal refusal = unfinished.log.empty()
                                 ? LogRefusal{st::kFileNotFound}
                                 : ReadTrustedLog(platform, unfinished.log, unfinished.id, log);
  if (refusal.status == kLogNotTrusted && !BeginsWithHeaderLine(log.contents)) {
    // Not even its first line reached the disk (what a cut leaves of bytes
    // never flushed: nothing, zeros, junk, a line cut short). The work
    // flushes that line with its "begin" line before its first change, so
    // nothing was done under it: the log goes without a word.
    if (!DeleteLog(files, unfinished.log, report)) return;
    if (!DropKey(platform.registry, unfinished.id, report)) return;
    // Unless someone wrote over the log: the folder the work made then holds
    // what the work did, and the user is told as of a log that is gone.
    NoteFolderStillHolds(files, unfinished.folder, report);
  } else if (!refusal.Refused()) {
    folderWhole = unfinished.work == WorkKind::kInstall && InstallMadeFolder(log.parsed.entries);
    if (!UndoThroughLog(platform, question, unfinished, log, report)) return;
  } else if (!IsMissing(refusal.status)) {
    // The log is there but cannot be acted on now: nothing is changed, the
    // user is told why, and the next start tries again.
    report.lines.push_back({UndoTrouble::kLogRefused, unfinished.log, refusal.status, {}, refusal});
    return;
  } else if (!unfinished.id.empty()) {
    // Work stopped before its log was made, or after it went, leaves its
    // key; a log that is gone needs none.
    if (!DropKey(platform.registry, unfinished.id, report)) return;
  }
  // A folder that cannot be removed now is told, and the next start tries again.
  if (const Status removed = RemoveFolderIfEmpty(files, unfinished.folder, folderWhole);
      removed != st::kOk) {
    report.lines.push_back({UndoTrouble::kFolderNotRemoved, unfinished.folder, removed});
    return;
  }
  if (IsMissing(refusal.status) && !unfinished.log.empty()) NoteLogGone(files, unfinished, report);
  ClearUnfinished(platform.registry);
}

std::optional<UndoNote> UntrustedTail(const TrustedLog& log, const std::string& path) {
  if (log.parsed.untrustedLine == 0) return std::nullopt;
  return UndoNote{UndoNoteKind::kTailNotTrusted, path, log.parsed.untrustedLine};
}

FolderContents FolderContentsOf(platform::FileSystem& files, const std::string& folder) {
  constexpr std::size_t kNamesShown = 8;
  FolderContents contents{folder};
  std::vector<platform::DirEntry> entries;
  if (folder.empty() || !files::FolderExists(files, folder) ||
      files.FindEntries(folder + "\\*", entries) != st::kOk) {
    return contents;
  }
  for (std::size_t i = 0; i < entries.size() && i < kNamesShown; ++i) {
    contents.names.push_back(entries[i].name);
  }
  contents.count = entries.size();
  return contents;
}

Recovery RecoverUnfinishedWork(platform::System& platform, work::FailureQuestion& question,
                               UnfinishedWork& found, UndoReport& report) {
  if (Status read = ReadUnfinished(platform.registry, found); read != st::kOk) {
    if (!IsMissing(read)) {
      // Nothing is done before the pointer can be read whole.
      report.lines.push_back({UndoTrouble::kKeyNotRead, product::kUnfinishedKey, read});
      return Recovery::kPartly;
    }
    // The program's vendor key, when a run could not remove it at its end.
    registry::RegDeleteEmptyKey(platform.registry, kHkeyLocalMachine, product::kVendorKey);
    return Recovery::kNothing;
  }
  if (found.work == WorkKind::kUninstall) return Recovery::kUninstall;
  TrustedLog log;
  if (!found.log.empty() && !ReadTrustedLog(platform, found.log, found.id, log).Refused()) {
    std::size_t begin = 0;
    if (LastWorkIs(log.parsed.entries, found.work, begin) &&
        WorkCommitted(log.parsed.entries, begin)) {
      if (std::optional<UndoNote> tail = UntrustedTail(log, found.log)) {
        report.notes.push_back(*tail);
      }
      if (!CompleteCommittedWork(platform, found.work, found.log, found.id))
        return Recovery::kPartly;
      ClearUnfinished(platform.registry);
      return Recovery::kFinished;
    }
  }
  AbandonWork(platform, question, found, report);
  if (report.logGone && report.lines.empty()) return Recovery::kLogGone;
  return report.Complete() ? Recovery::kUndone : Recovery::kPartly;
}

}  // namespace tolmarin::log
