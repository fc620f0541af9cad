// Changes made with the installation log: each is written into the log
// before it is made, and a file that was there before is kept aside first,
// attributes included, so that the work can be undone to the byte. Every
// change is made through a handle checked to be where its name says
// (files/checked_files.h), and the backups go into a folder of the work's
// own that only administrators may change.
//
// Written ahead on the disk, not only in the cache: a power cut keeps only
// what was flushed. The log is flushed before every change that could
// outlive a cut without it: a folder made outside the folders the work
// made, a file moved aside or made in the simulator's folders, a file
// replaced, a registry value written, and the commit. A file made inside a
// folder the work made needs no flush of its line: that folder's own line
// reached the disk before anything was put in it, and the undo removes it
// whole. Backups, replacements and the files copied in are flushed before
// the line that relies on them.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "files/file_helpers.h"
#include "log/installation_log.h"
#include "platform/system.h"

namespace tolmarin::log {

// A value to write under HKEY_LOCAL_MACHINE.
struct RegistryValue {
  std::string key;
  std::string name;
  std::uint32_t type = 0;
  std::string bytes;
};

class LoggedWork {
 public:
  // `log` is open and its "begin" line written; backups go into a folder
  // made below `backupParent` when the first one is needed.
  LoggedWork(platform::System& platform, std::unique_ptr<LogWriter> log, std::string backupParent);

  // Makes the folder when nothing of that name exists, with the access list
  // `access`; a folder that is there is used as it is (a file in the way
  // fails when it is used), but never through a link.
  platform::Status MakeFolder(const std::string& path,
                              platform::Access access = platform::Access::kInherited);

  // Copies `from` to `to` and sets the copy's attributes to normal. A file
  // this work made is copied over; one that was there before is put aside
  // first (moved into the backup folder, or copied there when it is on
  // another drive). `existing` says whether a file was at `to` when the
  // folder was last looked at; a file that came since is found all the same.
  platform::Status CopyIn(const std::string& from, const std::string& to, bool existing);

  // Puts `bytes` in place of the file `target`, which must exist: a copy of
  // it is kept first, the new contents are written whole beside it and then
  // take its place in one step, and it keeps its attributes.
  platform::Status ReplaceContents(const std::string& target, const std::string& bytes);

  // Writes `patch` over `target` from byte `offset` on, on a copy beside it
  // that then takes its place, after a copy of it was kept. Does nothing
  // (kOk) when either is not a plain file.
  platform::Status PatchInPlace(const std::string& target, const std::string& patch,
                                std::uint32_t offset);

  // Sets a registry value under HKEY_LOCAL_MACHINE, making the key and any
  // missing level above it. The old value, or its absence, is logged.
  platform::Status SetValue(const std::string& key, const std::string& name, std::uint32_t type,
                            const std::string& bytes);
  platform::Status SetString(const std::string& key, const std::string& name,
                             const std::string& text);
  // The same for several values, their lines on the disk with one flush
  // before the first is written. `failed` names the value that could not
  // be written.
  platform::Status SetValues(const std::vector<RegistryValue>& values, std::size_t& failed);

  // A folder this work made before the log could name it (the scenery
  // folder of an install, recorded in the pointer to unfinished work):
  // what is made in it needs no line on the disk first.
  void FolderMadeByWork(const std::string& folder);

  // Pushes the log to the disk: the end of a phase of the work.
  platform::Status Flush();
  // The work is complete: the last line, and the log is closed.
  platform::Status Commit();

  const std::string& LogPath() const { return log_->Path(); }
  const std::string& LogId() const { return log_->Id(); }
  // The backups this work has named in the log so far.
  const std::vector<std::string>& Backups() const { return backups_; }
  // Every backup folder this work logged, made or not.
  const std::vector<std::string>& BackupFolders() const { return backupFolders_; }

 private:
  platform::Status Log(LogKind kind, std::vector<std::string> fields);
  // The size and last-write time of a file this work has just made.
  platform::Status LogStamp(const std::string& path, platform::FileStamp& stamp);
  // The line, on the disk before the change it announces.
  platform::Status LogAhead(LogKind kind, std::vector<std::string> fields);
  // Whether `path` lies in a folder this work made.
  bool InMadeFolder(const std::string& path) const;
  // A file this work has just copied in: its stamp logged, its flush begun.
  platform::Status Copied(const std::string& path);
  void StartFlushOf(const std::string& path, std::uint64_t size);
  // The copies' flushes begun so far, done; a failure is kept for the commit.
  void WaitForCopiesFlush();
  // The data of the files copied in, on the disk: one flush of each volume
  // they are on, or where the system cannot flush a volume, each file's own.
  platform::Status FlushCopies();
  platform::Status BackupFolder(std::string& folder);
  platform::Status NextBackup(std::string& backup);
  platform::Status PutAside(const std::string& path, std::uint32_t attributes);
  platform::Status CopyAside(const std::string& path, std::uint32_t attributes);
  // Before `target` is replaced: never through a link, a copy kept aside,
  // and the name of the file that will take its place written into the log.
  platform::Status PrepareReplacement(const std::string& target, std::uint32_t attributes,
                                      std::string& name);
  // The complete new file takes the target's place and its attributes.
  platform::Status TakePlace(platform::BinaryFile& fresh, const std::string& target,
                             std::uint32_t attributes);
  // The new file is left open in `fresh`, made under `name`.
  platform::Status ReplaceContentsVia(const std::string& target, const std::string& bytes,
                                      std::unique_ptr<platform::BinaryFile>& fresh,
                                      std::string& name);
  platform::Status PatchVia(const std::string& target, const std::string& patch,
                            std::uint32_t offset, std::unique_ptr<platform::BinaryFile>& fresh,
                            std::string& name);

  platform::System& platform_;
  std::unique_ptr<LogWriter> log_;
  std::string backupParent_;
  std::string backupFolder_;
  std::unique_ptr<platform::FileEntry> backupFolderEntry_;  // open while the work lasts
  std::vector<std::string> backups_;
  std::vector<std::string> backupFolders_;
  std::set<std::string> made_;          // files this work made, upper case
  std::set<std::string> madeFolders_;   // folders this work made, upper case
  std::vector<std::string> unflushed_;  // copies for the commit to flush
  std::map<char, bool> volumeFlushes_;  // drive: whether its volume can be flushed
  std::unique_ptr<platform::BackgroundFlush> copiesFlush_;  // copies being flushed
  platform::Status copiesFlushFailure_ = platform::status::kOk;
  std::map<std::string, std::string> copiedAside_;        // file, upper case: its backup
  std::map<std::string, std::uint32_t> firstAttributes_;  // file, upper case: as first seen
  std::uint32_t FirstAttributes(const std::string& path, std::uint32_t now);
};

}  // namespace tolmarin::log
