#include "log/unfinished_work.h"

#include "files/failure_reason.h"
#include "files/file_helpers.h"
#include "registry/product.h"
#include "registry/registry_access.h"
#include "texts/program_texts.h"

namespace tolmarin::log {

namespace {

namespace st = platform::status;
using platform::kHkeyLocalMachine;
using platform::Status;

constexpr int kLogNameAttempts = 8;

bool Write(platform::Registry& registry, const char* name, const std::string& text) {
  return registry::RegWriteString(registry, kHkeyLocalMachine, product::kUnfinishedKey, name, text);
}

bool Read(platform::Registry& registry, const char* name, std::string& text) {
  return registry::RegReadString(registry, kHkeyLocalMachine, product::kUnfinishedKey, name, text);
}

// The folder goes when the work made it and nothing is left in it. One that
// still holds something, or is a link, is not the work's to remove.
Status RemoveFolderIfEmpty(platform::FileSystem& files, const std::string& folder) {
  if (folder.empty() || !files::FolderExists(files, folder)) return st::kOk;
  std::string link;
  if (Status status = files.FindLink(folder, link); status != st::kOk) return status;
  if (!link.empty()) return st::kOk;
  const Status removed = files.RemoveFolder(folder);
  const bool gone = removed == st::kFileNotFound || removed == st::kPathNotFound;
  return gone || removed == st::kDirNotEmpty ? Status{st::kOk} : removed;
}

Status ReadLog(platform::FileSystem& files, const std::string& path,
               std::vector<LogEntry>& entries) {
  std::string contents;
  std::uint32_t length = 0;
  if (Status status = files::ReadWholeFile(files, path, contents, length); status != st::kOk) {
    return status;
  }
  // A log the program stopped in the middle of making holds no work yet.
  if (!ParseLog(contents, entries)) entries.clear();
  return st::kOk;
}

Status DeleteLog(platform::FileSystem& files, const std::string& path) {
  const Status deleted = files.DeleteFile(path);
  return deleted == st::kFileNotFound || deleted == st::kPathNotFound ? st::kOk : deleted;
}

}  // namespace

bool MarkUnfinished(platform::Registry& registry, const UnfinishedWork& work) {
  return Write(registry, "Language", std::to_string(work.language)) &&
         Write(registry, "Work", WorkName(work.work)) && Write(registry, "Folder", work.folder) &&
         (work.log.empty() || NameUnfinishedLog(registry, work.log));
}

bool NameUnfinishedLog(platform::Registry& registry, const std::string& log) {
  return Write(registry, "Log", log);
}

bool ReadUnfinished(platform::Registry& registry, UnfinishedWork& work) {
  if (!registry::RegKeyExists(registry, kHkeyLocalMachine, product::kUnfinishedKey)) return false;
  UnfinishedWork read;
  std::string language;
  std::string kind;
  Read(registry, "Language", language);
  read.language =
      language.size() == 1 && language[0] >= '0' && language[0] <= '6' ? language[0] - '0' : 0;
  if (!Read(registry, "Work", kind) || !WorkFromName(kind, read.work)) {
    read.work = WorkKind::kInstall;
  }
  Read(registry, "Folder", read.folder);
  Read(registry, "Log", read.log);
  work = read;
  return true;
}

void ClearUnfinished(platform::Registry& registry) {
  registry::RegDeleteTree(registry, kHkeyLocalMachine, product::kUnfinishedKey);
  registry::RegDeleteEmptyKey(registry, kHkeyLocalMachine, product::kVendorKey);
}

Status BeginInstall(platform::Platform& platform, const InstallBegin& begin,
                    std::unique_ptr<LoggedWork>& work, UnfinishedWork& unfinished) {
  platform::FileSystem& files = platform.files;
  const bool folderThere = files::EntryExists(files, begin.installFolder);
  unfinished = UnfinishedWork{
      WorkKind::kInstall, begin.language, folderThere ? std::string() : begin.installFolder, {}};
  if (!MarkUnfinished(platform.registry, unfinished)) return kPointerNotWritten;
  if (!folderThere) {
    if (Status status = files.CreateFolder(begin.installFolder); status != st::kOk) return status;
  }
  // The log's name is recorded before the log is made, so that a start
  // after a crash finds it whatever it holds.
  std::unique_ptr<LogWriter> log;
  Status made = st::kFileExists;
  for (int attempt = 0; attempt < kLogNameAttempts && made == st::kFileExists; ++attempt) {
    unfinished.log =
        begin.installFolder + "\\" + files::UnguessableName(platform.random, "tolmarin-", ".log");
    if (!NameUnfinishedLog(platform.registry, unfinished.log)) return kPointerNotWritten;
    made = LogWriter::Create(files, unfinished.log, log);
  }
  if (made != st::kOk) return made;
  if (Status status = log->Append(LogEntry{
          LogKind::kBegin,
          {WorkName(WorkKind::kInstall), std::to_string(begin.language), begin.installFolder,
           begin.simFolder, begin.sourceFolder, folderThere ? "there" : "made"}});
      status != st::kOk) {
    return status;
  }
  work = std::make_unique<LoggedWork>(platform, std::move(log), begin.installFolder);
  return st::kOk;
}

Status BeginSeasonChange(platform::Platform& platform, int language,
                         const std::string& installFolder, const std::string& logPath, int season,
                         std::unique_ptr<LoggedWork>& work, UnfinishedWork& unfinished) {
  platform::FileSystem& files = platform.files;
  unfinished = UnfinishedWork{WorkKind::kSeason, language, {}, {}};
  if (!MarkUnfinished(platform.registry, unfinished)) return kPointerNotWritten;
  std::unique_ptr<LogWriter> log;
  if (!logPath.empty() && files::PlainFileExists(files, logPath)) {
    unfinished.log = logPath;
    if (!NameUnfinishedLog(platform.registry, logPath)) return kPointerNotWritten;
    if (Status status = LogWriter::Reopen(files, logPath, log); status != st::kOk) return status;
  } else {
    // An installation without a log of its own gets one now.
    Status made = st::kFileExists;
    for (int attempt = 0; attempt < kLogNameAttempts && made == st::kFileExists; ++attempt) {
      unfinished.log =
          installFolder + "\\" + files::UnguessableName(platform.random, "tolmarin-", ".log");
      if (!NameUnfinishedLog(platform.registry, unfinished.log)) return kPointerNotWritten;
      made = LogWriter::Create(files, unfinished.log, log);
    }
    if (made != st::kOk) return made;
  }
  if (Status status = log->Append(LogEntry{
          LogKind::kBegin,
          {WorkName(WorkKind::kSeason), std::to_string(language), std::to_string(season)}});
      status != st::kOk) {
    return status;
  }
  work = std::make_unique<LoggedWork>(platform, std::move(log), installFolder);
  return st::kOk;
}

// After a commit: the record learns the log's new digest, and the backups the
// work no longer needs go. False when the digest could not be written: the
// pointer then stays, for the next start to write it.
bool CompleteCommittedWork(platform::Platform& platform, WorkKind kind,
                           const std::string& logPath) {
  std::string contents;
  std::uint32_t length = 0;
  std::vector<LogEntry> entries;
  if (files::ReadWholeFile(platform.files, logPath, contents, length) != st::kOk ||
      !ParseLog(contents, entries)) {
    return false;
  }
  if (!registry::RegWriteString(platform.registry, kHkeyLocalMachine, product::kRecordKey,
                                "InstallLogDigest", CommittedDigest(contents))) {
    return false;
  }
  return DropBackups(platform, entries, LastWorkBegins(entries), kind == WorkKind::kInstall);
}

Status FinishWork(platform::Platform& platform, WorkKind kind, LoggedWork& work) {
  if (Status status = work.Commit(); status != st::kOk) return status;
  // The work is complete from here on; what is left of its end the next
  // start finishes if it cannot be done now.
  if (CompleteCommittedWork(platform, kind, work.LogPath())) ClearUnfinished(platform.registry);
  return st::kOk;
}

void AbandonWork(platform::Platform& platform, const UnfinishedWork& unfinished,
                 UndoReport& report) {
  platform::FileSystem& files = platform.files;
  std::vector<LogEntry> entries;
  const Status read =
      unfinished.log.empty() ? st::kFileNotFound : ReadLog(files, unfinished.log, entries);
  if (read == st::kOk) {
    const std::size_t begin = LastWorkBegins(entries);
    const bool ours = begin < entries.size() && !entries[begin].fields.empty() &&
                      entries[begin].fields[0] == WorkName(unfinished.work);
    if (ours && !WorkUndone(entries, begin)) {
      UndoWork(platform, unfinished.language, entries, begin, report);
    }
    if (!report.Complete()) return;
    // An install's log goes with it; so does a log that a season change of an
    // installation without one made for itself.
    bool committed = false;
    for (const LogEntry& entry : entries) committed = committed || entry.kind == LogKind::kCommit;
    if (unfinished.work == WorkKind::kInstall || !committed) {
      if (DeleteLog(files, unfinished.log) != st::kOk) return;
    } else if (ours) {
      std::unique_ptr<LogWriter> log;
      if (LogWriter::Reopen(files, unfinished.log, log) != st::kOk ||
          log->Append(LogEntry{LogKind::kUndone, {}}) != st::kOk || log->Flush() != st::kOk) {
        return;
      }
      platform::IgnoreResult(log->Close());  // flushed already: nothing is left to lose
    }
  } else if (read != st::kFileNotFound && read != st::kPathNotFound) {
    // The log is there but cannot be read now: the next start tries again.
    report.lines.push_back(
        texts::ProgramText(texts::Text::kUndoLogUnreadable, unfinished.language,
                           {unfinished.log, files::FailureReason(read, unfinished.language)}));
    return;
  }
  // A folder that cannot be removed now is told, and the next start tries again.
  if (const Status removed = RemoveFolderIfEmpty(files, unfinished.folder); removed != st::kOk) {
    report.lines.push_back(texts::ProgramText(
        texts::Text::kUndoFolderNotRemoved, unfinished.language,
        {unfinished.folder, files::FailureReason(removed, unfinished.language)}));
    return;
  }
  ClearUnfinished(platform.registry);
}

Recovery RecoverUnfinishedWork(platform::Platform& platform, UnfinishedWork& found,
                               UndoReport& report) {
  if (!ReadUnfinished(platform.registry, found)) {
    // The program's vendor key, when a run could not remove it at its end.
    registry::RegDeleteEmptyKey(platform.registry, kHkeyLocalMachine, product::kVendorKey);
    return Recovery::kNothing;
  }
  if (found.work == WorkKind::kUninstall) return Recovery::kUninstall;
  std::vector<LogEntry> entries;
  if (!found.log.empty() && ReadLog(platform.files, found.log, entries) == st::kOk) {
    const std::size_t begin = LastWorkBegins(entries);
    const bool ours = begin < entries.size() && !entries[begin].fields.empty() &&
                      entries[begin].fields[0] == WorkName(found.work);
    if (ours && WorkCommitted(entries, begin)) {
      if (!CompleteCommittedWork(platform, found.work, found.log)) return Recovery::kPartly;
      ClearUnfinished(platform.registry);
      return Recovery::kFinished;
    }
  }
  AbandonWork(platform, found, report);
  return report.Complete() ? Recovery::kUndone : Recovery::kPartly;
}

}  // namespace tolmarin::log
