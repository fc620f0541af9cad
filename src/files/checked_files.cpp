/*
 * Each checked operation opens what is at a path, asks the handle for its final path
 * (CheckWhereNamed, through SamePlace with a long-path retry), and only then reads, writes, moves,
 * deletes or flushes through that same handle. OpenWhereNamed and OpenToRead are the openings most
 * other routines build on. CreateNewFileAt and CreateFolderAt delete what they just made when the
 * check fails. The copy and digest routines stream through OpenToRead in 64 KiB blocks. Failures
 * come back as the first Status met, with the program's own codes for a link, a change since, or
 * lost protection.
 */
#include "files/checked_files.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "files/digest.h"
#include "files/file_helpers.h"
#include "platform/letter_case.h"

namespace tolmarin::files {

namespace {

namespace st = platform::status;
using platform::Status;

// ERROR_DIRECTORY: a folder was expected.
constexpr Status kNotAFolder = 267;
// The buffer size for CopyBytes and DigestOfFileAt: each read asks for up to this many bytes.
constexpr std::uint32_t kCopyBlock = 64 * 1024;

// "C:\A\" and "C:\A" name the same folder; "C:\" keeps its backslash.
std::string WithoutTrailingBackslash(std::string path) {
  while (path.size() > 3 && path.back() == '\\') path.pop_back();
  return path;
}

}  // namespace

Status CheckProtected(const platform::Protection& protection) {
  // Where no access list is kept there is nothing to check, and the entry passes.
  if (!protection.kept) return st::kOk;
  // Both must hold, owned by administrators and not changeable by others; either one failing gives
  // kNotProtected.
  return protection.ownedByAdministrators && !protection.othersMayChange ? Status{st::kOk}
                                                                         : kNotProtected;
}

Status CheckProtected(platform::FileEntry& entry) {
  platform::Protection protection;
  // A failure to read the protection is returned as it is, not turned into kNotProtected.
  if (Status status = entry.ReadProtection(protection); status != st::kOk) return status;
  return CheckProtected(protection);
}

std::string FolderOf(const std::string& path) {
  // Only the last backslash counts: "C:\A\B.txt" gives the folder "C:\A" and the name "B.txt".
  const std::size_t slash = path.find_last_of('\\');
  // A bare name has no folder, and the result is then the empty string.
  if (slash == std::string::npos) return {};
  // The folder of "C:\x" is the drive's root, "C:\".
  return slash == 2 && path.size() > 1 && path[1] == ':' ? path.substr(0, 3)
                                                         : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('\\');
  // With no backslash the whole path is the name.
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool SamePlace(platform::FileSystem& files, const std::string& final, const std::string& path) {
  const std::string found = WithoutTrailingBackslash(final);
  // Compared first without the long-path lookup; trailing backslashes are dropped on both sides,
  // so "C:\A\" matches "C:\A".
  if (platform::EqualIgnoringCase(found, WithoutTrailingBackslash(path))) return true;
  // A path given with short names, or in another letter case than the
  // names on the disk, in their long form. Asked only then: it lists every
  // folder on the way.
  return platform::EqualIgnoringCase(found, WithoutTrailingBackslash(files.LongPath(path)));
}

Status CheckWhereNamed(platform::FileSystem& files, platform::FileEntry& entry,
                       const std::string& path) {
  std::string final;
  // A handle whose final path cannot be read fails with that status instead of passing unchecked.
  if (Status status = entry.FinalPath(final); status != st::kOk) return status;
  return SamePlace(files, final, path) ? Status{st::kOk} : kThroughLink;
}

Status OpenWhereNamed(platform::FileSystem& files, const std::string& path,
                      std::unique_ptr<platform::FileEntry>& entry) {
  std::unique_ptr<platform::FileEntry> opened;
  // The entry is handed to the caller only after the check, so on any failure `entry` stays as it
  // was and the opened handle is released here.
  if (Status status = files.OpenEntry(path, opened); status != st::kOk) return status;
  if (Status status = CheckWhereNamed(files, *opened, path); status != st::kOk) return status;
  entry = std::move(opened);
  return st::kOk;
}

Status OpenToRead(platform::FileSystem& files, const std::string& path,
                  std::unique_ptr<platform::BinaryFile>& file) {
  std::unique_ptr<platform::BinaryFile> opened;
  // The same pattern as OpenWhereNamed, but opened for reading as a BinaryFile.
  if (Status status = files.Open(path, platform::OpenMode::kRead, opened); status != st::kOk) {
    return status;
  }
  if (Status status = CheckWhereNamed(files, *opened, path); status != st::kOk) return status;
  file = std::move(opened);
  return st::kOk;
}

Status ReadCheckedFile(platform::FileSystem& files, const std::string& path, std::string& contents,
                       std::uint32_t limit) {
  // Cleared first, so a failing call never leaves older contents behind.
  contents.clear();
  std::unique_ptr<platform::BinaryFile> file;
  if (Status status = OpenToRead(files, path, file); status != st::kOk) return status;
  std::uint32_t length = 0;
  if (Status status = file->Length(length); status != st::kOk) return status;
  // The length is checked before any reading; a file of exactly `limit` bytes is still read.
  if (length > limit) return kFileTooLarge;
  if (Status status = ReadAll(*file, contents); status != st::kOk) return status;
  // A read-only handle has nothing to flush: a failing close changes
  // nothing that was read.
  platform::IgnoreResult(file->Close());
  return st::kOk;
}

Status FlushSoonAt(platform::FileSystem& files, platform::BackgroundFlush& flush,
                   const std::string& path) {
  std::unique_ptr<platform::BinaryFile> file;
  // Opened read-write rather than read-only, and checked, before the handle is handed to `flush`
  // with std::move.
  if (Status status = files.Open(path, platform::OpenMode::kReadWrite, file); status != st::kOk) {
    return status;
  }
  if (Status status = CheckWhereNamed(files, *file, path); status != st::kOk) return status;
  flush.Add(std::move(file));
  return st::kOk;
}

Status FlushFilesAt(platform::FileSystem& files, const std::vector<std::string>& paths) {
  // With nothing to flush, no background flush is started.
  if (paths.empty()) return st::kOk;
  const std::unique_ptr<platform::BackgroundFlush> flush = files.StartBackgroundFlush();
  for (const std::string& path : paths) {
    if (Status status = FlushSoonAt(files, *flush, path); status != st::kOk) {
      // Waiting before the return lets the flushes already added finish; their result is dropped,
      // so the caller sees the open failure.
      platform::IgnoreResult(flush->Wait());  // the first failure is this one
      return status;
    }
  }
  // Every file was added, and Wait's status is the result.
  return flush->Wait();
}

Status CreateNewFileAt(platform::FileSystem& files, const std::string& path,
                       platform::Access access, std::unique_ptr<platform::BinaryFile>& file) {
  std::unique_ptr<platform::BinaryFile> made;
  if (Status status = files.CreateNew(path, access, made); status != st::kOk) return status;
  if (Status status = CheckWhereNamed(files, *made, path); status != st::kOk) {
    // It is ours, made just now, wherever it landed.
    platform::IgnoreResult(made->Delete());  // a new empty file: nothing lost if it stays
    // A not-found from the final-path lookup is reported as kThroughLink, like a file found
    // somewhere else.
    return status == st::kFileNotFound ? kThroughLink : status;
  }
  file = std::move(made);
  return st::kOk;
}

Status CreateFolderAt(platform::FileSystem& files, const std::string& path, platform::Access access,
                      std::unique_ptr<platform::FileEntry>* made) {
  // The name is split off so that the folder is made inside the opened parent, and the full path
  // is not looked up again.
  const std::string name = NameOf(path);
  std::unique_ptr<platform::FileEntry> parent;
  if (Status status = OpenWhereNamed(files, FolderOf(path), parent); status != st::kOk) {
    // A missing parent is always reported as kPathNotFound, whichever of the two missing codes
    // came back.
    return IsMissing(status) ? st::kPathNotFound : status;
  }
  std::unique_ptr<platform::FileEntry> folder;
  if (Status status = files.CreateFolderIn(*parent, name, access, folder); status != st::kOk) {
    return status;
  }
  // Checked against the full path, which catches a parent moved between its own check and the
  // creation.
  if (const Status checked = CheckWhereNamed(files, *folder, path); checked != st::kOk) {
    // Made just now in the parent object, which is no longer where its name
    // says, and empty: it goes again.
    platform::IgnoreResult(folder->Delete());
    return checked == st::kFileNotFound ? kThroughLink : checked;
  }
  // Without `made`, the folder's handle is released at the return.
  if (made != nullptr) *made = std::move(folder);
  return st::kOk;
}

namespace {

// Deletes `entry`, checked to be where its name says; with `unchanged`,
// only while it still has that size and last-write time.
Status DeleteCheckedFile(platform::FileEntry& entry, const platform::FileStamp* unchanged) {
  std::uint32_t attributes = 0;
  platform::FileStamp now;
  // The stamp is read only when a comparison is asked for; otherwise the attributes alone are
  // enough.
  const Status looked = unchanged != nullptr ? entry.AttributesAndStamp(attributes, now)
                                             : entry.Attributes(attributes);
  if (looked != st::kOk) return looked;
  // A link at the name is never deleted, whatever it points to.
  if ((attributes & platform::attr::kReparsePoint) != 0) return kThroughLink;
  // Folders are refused here; RemoveFolderAt and RemoveFolderTree handle them.
  if ((attributes & platform::attr::kDirectory) != 0) return st::kAccessDenied;
  // A size or last-write time that differs from the caller's stamp means the file was written to,
  // and it stays.
  if (unchanged != nullptr && now != *unchanged) return kChangedSince;
  // The read-only bit is cleared through the same handle first, since Windows does not delete a
  // read-only file; if clearing fails, no delete is tried.
  if ((attributes & platform::attr::kReadOnly) != 0) {
    if (Status status = entry.SetAttributes(attributes & ~platform::attr::kReadOnly);
        status != st::kOk) {
      return status;
    }
  }
  return entry.Delete();
}

}  // namespace

Status DeleteFileAt(platform::FileSystem& files, const std::string& path,
                    const platform::FileStamp* unchanged) {
  std::unique_ptr<platform::FileEntry> entry;
  // Only the checked open stands between the name and the handle; every later step uses the
  // handle.
  if (Status status = OpenWhereNamed(files, path, entry); status != st::kOk) return status;
  return DeleteCheckedFile(*entry, unchanged);
}

Status DeleteFileIn(platform::FileSystem& files, platform::FileEntry& folder,
                    const std::string& path, const platform::FileStamp* unchanged) {
  std::unique_ptr<platform::FileEntry> entry;
  // Opened by name inside the folder object, so the folders on the path are not resolved again.
  if (Status status = files.OpenEntryIn(folder, NameOf(path), entry); status != st::kOk) {
    return status;
  }
  // The folder was where its name says when it was opened; the file's own
  // final path shows a link at its name, or the folder moved since.
  if (Status status = CheckWhereNamed(files, *entry, path); status != st::kOk) return status;
  return DeleteCheckedFile(*entry, unchanged);
}

Status StampAt(platform::FileSystem& files, const std::string& path, platform::FileStamp& stamp) {
  std::unique_ptr<platform::FileEntry> entry;
  if (Status status = OpenWhereNamed(files, path, entry); status != st::kOk) return status;
  // The stamp comes from the same checked handle, so it describes the file that is at `path`.
  return entry->Stamp(stamp);
}

Status RemoveFolderAt(platform::FileSystem& files, const std::string& path) {
  std::unique_ptr<platform::FileEntry> entry;
  if (Status status = OpenWhereNamed(files, path, entry); status != st::kOk) return status;
  std::uint32_t attributes = 0;
  if (Status status = entry->Attributes(attributes); status != st::kOk) return status;
  // A link is refused before the folder test, so a link to a folder is not removed either.
  if ((attributes & platform::attr::kReparsePoint) != 0) return kThroughLink;
  if ((attributes & platform::attr::kDirectory) == 0) return kNotAFolder;
  return entry->Delete();
}

Status RemoveFolderTree(platform::FileSystem& files, const std::string& path) {
  std::unique_ptr<platform::FileEntry> folder;
  if (Status status = OpenWhereNamed(files, path, folder); status != st::kOk) return status;
  std::uint32_t attributes = 0;
  if (Status status = folder->Attributes(attributes); status != st::kOk) return status;
  if ((attributes & platform::attr::kReparsePoint) != 0) return kThroughLink;
  if ((attributes & platform::attr::kDirectory) == 0) return kNotAFolder;
  std::vector<platform::DirEntry> entries;
  const Status listed = files.FindEntries(path + "\\*", entries);
  // A folder emptied or removed meanwhile, or one with nothing to list, counts as empty and not as
  // an error.
  if (listed != st::kOk && !IsMissing(listed) && listed != st::kNoMoreFiles) return listed;
  Status result = st::kOk;
  for (const platform::DirEntry& entry : entries) {
    // The listing's entries for the folder itself and for its parent are skipped, or the walk
    // would climb out or loop.
    if (entry.name == "." || entry.name == "..") continue;
    const std::string inner = path + "\\" + entry.name;
    Status status = st::kOk;
    if ((entry.attributes & platform::attr::kReparsePoint) != 0) {
      status = st::kDirNotEmpty;  // not the work's to remove
    } else if ((entry.attributes & platform::attr::kDirectory) != 0) {
      // The recursion goes one level deeper for each nested folder, and each inner folder is
      // checked again by its own OpenWhereNamed.
      status = RemoveFolderTree(files, inner);
    } else {
      status = DeleteFileAt(files, inner);
    }
    // Entries that are already gone are ignored; only the first real failure is kept, and the walk
    // goes on so that as much as possible is removed.
    if (status != st::kOk && !IsMissing(status) && result == st::kOk) result = status;
  }
  // Any failure inside leaves this folder in place, since it may still hold entries.
  if (result != st::kOk) return result;
  // Deleted through the handle opened and checked at the start.
  return folder->Delete();
}

Status FlushFolderOf(platform::FileSystem& files, const std::string& path) {
  // Example: for "C:\A\b.txt" the folder "C:\A" is flushed.
  const Status flushed = files.FlushFolder(FolderOf(path));
  // A folder that is gone, or a file in its place, holds nothing to flush.
  return IsMissing(flushed) || flushed == kNotAFolder ? Status{st::kOk} : flushed;
}

Status FlushFoldersOf(platform::FileSystem& files, const std::vector<std::string>& paths) {
  // A drive's folders in the order their paths came; a path without a
  // drive letter is a volume of its own.
  std::map<std::string, std::vector<std::string>> byVolume;
  for (const std::string& path : paths) {
    // Example: "d:\x\y" and "D:\z" share the key "D:"; "\\srv\s\f" has no drive letter and is
    // keyed by its folder "\\srv\s", upper-cased.
    const bool onDrive = path.size() >= 2 && path[1] == ':';
    byVolume[platform::AsciiUpper(onDrive ? path.substr(0, 2) : FolderOf(path))].push_back(
        FolderOf(path));
  }
  Status result = st::kOk;
  for (const auto& [volume, folders] : byVolume) {
    // Walked from the last path back, so that for each volume the latest folder that still exists
    // is the one flushed.
    for (auto folder = folders.rbegin(); folder != folders.rend(); ++folder) {
      const Status flushed = files.FlushFolder(*folder);
      // A folder that is gone, or replaced by a file, is passed over for the one named before it.
      if (IsMissing(flushed) || flushed == kNotAFolder) continue;  // gone: an earlier one
      // A real failure ends that volume's walk; every volume is still tried, but only the first
      // failure is returned.
      if (result == st::kOk) result = flushed;
      break;
    }
  }
  return result;
}

Status SetAttributesAt(platform::FileSystem& files, const std::string& path,
                       std::uint32_t attributes) {
  std::unique_ptr<platform::FileEntry> entry;
  if (Status status = OpenWhereNamed(files, path, entry); status != st::kOk) return status;
  // The attributes are set on the checked handle, not by name.
  return entry->SetAttributes(attributes);
}

Status MoveEntryTo(platform::FileSystem& files, platform::FileEntry& entry, const std::string& to,
                   bool replace) {
  std::unique_ptr<platform::FileEntry> folder;
  // The target's folder is opened and checked; the entry is then moved by name into that folder
  // object.
  if (Status status = OpenWhereNamed(files, FolderOf(to), folder); status != st::kOk) {
    return IsMissing(status) ? st::kPathNotFound : status;
  }
  return entry.MoveInto(*folder, NameOf(to), replace);
}

Status DeleteIfStillAt(platform::FileSystem& files, platform::FileEntry& entry,
                       const std::string& path) {
  std::string final;
  if (Status status = entry.FinalPath(final); status != st::kOk) return status;
  // An entry that is no longer at `path` is left alone, and this counts as success.
  if (!SamePlace(files, final, path)) return st::kOk;
  return entry.Delete();
}

Status MoveFileTo(platform::FileSystem& files, const std::string& from, const std::string& to,
                  bool replace) {
  std::unique_ptr<platform::FileEntry> entry;
  // The source is held by a checked handle before the target folder is opened.
  if (Status status = OpenWhereNamed(files, from, entry); status != st::kOk) return status;
  return MoveEntryTo(files, *entry, to, replace);
}

Status CopyBytes(platform::FileSystem& files, const std::string& from, platform::BinaryFile& file,
                 std::string* digest) {
  std::unique_ptr<platform::BinaryFile> source;
  if (Status status = OpenToRead(files, from, source); status != st::kOk) return status;
  // Rewinds `file`, so the copy lands from its first byte.
  if (Status status = file.Seek(0); status != st::kOk) return status;
  Sha256Stream hash;
  std::vector<char> block(kCopyBlock);
  for (;;) {
    std::uint32_t read = 0;
    if (Status status = source->Read(block.data(), kCopyBlock, read); status != st::kOk)
      return status;
    // A read of zero bytes marks the end of the source.
    if (read == 0) break;
    std::uint32_t written = 0;
    if (Status status = file.Write(block.data(), read, written); status != st::kOk) return status;
    // A short write is reported as a full disk.
    if (written != read) return st::kHandleDiskFull;
    // The block is hashed after it was written, so the digest covers exactly the bytes the target
    // got.
    if (digest != nullptr) hash.Add(std::string_view(block.data(), read));
  }
  // Nothing was written to the source: its close cannot lose anything.
  platform::IgnoreResult(source->Close());
  // The digest is set only on success; on any failure `*digest` is left as it was.
  if (digest != nullptr) *digest = Hex(hash.Digest());
  return st::kOk;
}

Status DigestOfFileAt(platform::FileSystem& files, const std::string& path, std::string& digest) {
  std::unique_ptr<platform::BinaryFile> file;
  if (Status status = OpenToRead(files, path, file); status != st::kOk) return status;
  Sha256Stream hash;
  std::vector<char> block(kCopyBlock);
  for (;;) {
    std::uint32_t read = 0;
    if (Status status = file->Read(block.data(), kCopyBlock, read); status != st::kOk) {
      return status;
    }
    if (read == 0) break;
    hash.Add(std::string_view(block.data(), read));
  }
  platform::IgnoreResult(file->Close());  // only read: nothing to lose
  digest = Hex(hash.Digest());
  return st::kOk;
}

Status CopyToNewFile(platform::FileSystem& files, const std::string& from, const std::string& to,
                     std::uint32_t attributes, bool flush, platform::Access access,
                     std::unique_ptr<platform::BinaryFile>* file, std::string* digest) {
  std::unique_ptr<platform::BinaryFile> made;
  // Creation fails when anything already has the name, so the copy never overwrites.
  if (Status status = CreateNewFileAt(files, to, access, made); status != st::kOk) return status;
  Status status = CopyBytes(files, from, *made, digest);
  // Each step runs only while every step before it succeeded: the attributes, then the flush, then
  // the close.
  if (status == st::kOk) status = made->SetAttributes(attributes);
  if (status == st::kOk && flush) status = made->Flush();
  bool closed = false;
  // Closed here only when the caller did not ask for the open handle; `closed` records which way
  // the cleanup has to go.
  if (status == st::kOk && file == nullptr) {
    closed = true;
    status = made->Close();
  }
  if (status != st::kOk) {
    // Made here a moment ago: a copy cut short goes at once, so that a try
    // again finds nothing in its way. Its name is in the log for the undo
    // should it stay.
    platform::IgnoreResult(closed ? DeleteFileAt(files, to) : made->Delete());
    return status;
  }
  // Handed over only on success; with `file` given, the caller owns the new file, still open.
  if (file != nullptr) *file = std::move(made);
  return st::kOk;
}

}  // namespace tolmarin::files
