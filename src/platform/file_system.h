// The file system, as the kernel32 operations the program uses.
//
// Paths are Windows paths ("C:\FS95\scenery\world.vis") in UTF-8, compared
// without regard to letter case; a path that is not well-formed UTF-8 fails
// with kInvalidName. Every call returns a Windows error code (status.h).
//
// Links are followed as Wine 8 follows the host's symbolic links it shows as
// links: a path through a link to a folder reaches the target's contents,
// and opening, copying onto, setting attributes of, deleting, removing or
// moving away a link acts on what it leads to (Windows would delete, remove
// or move the link itself); only ReplaceFile onto a link replaces the link.
// So no write or delete may be aimed at a path by its name in a folder that
// others can change: what is there is opened (OpenEntry, Open, CreateNew),
// the handle says where it really is (FinalPath), and the change is made
// through that handle.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/access.h"
#include "platform/status.h"

namespace tolmarin::platform {

namespace attr {
inline constexpr std::uint32_t kReadOnly = 0x01;
inline constexpr std::uint32_t kHidden = 0x02;
inline constexpr std::uint32_t kSystem = 0x04;
inline constexpr std::uint32_t kDirectory = 0x10;
inline constexpr std::uint32_t kArchive = 0x20;
inline constexpr std::uint32_t kNormal = 0x80;
// A link, junction or mount point. Wine marks links to folders with it, not
// links to files (they show the target's attributes).
inline constexpr std::uint32_t kReparsePoint = 0x400;
}  // namespace attr

// One entry of a folder listing: the bare name and its attributes.
struct DirEntry {
  std::string name;
  std::uint32_t attributes = 0;
  std::uint64_t size = 0;  // of a file, in bytes
};

// GetDiskFreeSpaceA's four numbers.
struct DiskFreeSpace {
  std::uint32_t sectorsPerCluster = 0;
  std::uint32_t bytesPerSector = 0;
  std::uint32_t freeClusters = 0;
  std::uint32_t totalClusters = 0;
};

// A file's size and the time it was last written (in 100-nanosecond units
// since 1601, as the system keeps it): what tells whether someone changed
// it since the program looked.
struct FileStamp {
  std::uint64_t size = 0;
  std::uint64_t lastWrite = 0;

  bool operator==(const FileStamp&) const = default;
};

enum class OpenMode {
  kRead,          // existing file, read only
  kReadWrite,     // existing file, read and write, never truncated
  kCreateAlways,  // new empty file (an existing one is truncated), read and write
  kCreateNew      // new empty file, read and write; kFileExists when anything is
                  // at the path, a link that leads nowhere included
};

// A file or folder opened by its name, and from then on the object the
// system found there, whatever becomes of the name: a change made through
// it cannot land anywhere else.
class FileEntry {
 public:
  virtual ~FileEntry() = default;
  // Its attributes as the handle sees them; kReparsePoint when it is a
  // link itself.
  virtual Status Attributes(std::uint32_t& attributes) = 0;
  // Where it is, every link on the way resolved, every part in its long
  // form ("C:\FS95\Orvanne\SCENERY\A.BGL"). kFileNotFound once it is gone.
  virtual Status FinalPath(std::string& path) = 0;
  virtual Status SetAttributes(std::uint32_t attributes) = 0;
  // Deletes it (a folder only when empty), read-only or not.
  virtual Status Delete() = 0;
  // Moves it into `folder` (an entry of a folder on the same drive) as
  // `name`: into that folder object, whatever became of its name; a system
  // that can only move by name has the backend check where it landed
  // (ERROR_STOPPED_ON_SYMLINK, 681, when elsewhere). With `replace` a plain
  // file of that name is replaced in one step, else anything there gives
  // kAlreadyExists.
  virtual Status MoveInto(FileEntry& folder, const std::string& name, bool replace) = 0;
  virtual Status ReadProtection(Protection& protection) = 0;
  // Its size and last-write time, as GetFileInformationByHandle gives them.
  virtual Status Stamp(FileStamp& stamp) = 0;
  // Attributes and Stamp at once, for a backend that reads both in fewer
  // calls than the two make; the first failure of the two.
  virtual Status AttributesAndStamp(std::uint32_t& attributes, FileStamp& stamp) {
    const Status looked = Attributes(attributes);
    return looked != status::kOk ? looked : Stamp(stamp);
  }
};

// An open binary file with a byte position. Closing happens on destruction
// too; Close() exists so that a failure of the final flush can be seen.
class BinaryFile : public FileEntry {
 public:
  // Reads up to `size` bytes at the position; `done` is what was read
  // (less than asked only at the end of the file).
  virtual Status Read(void* buffer, std::uint32_t size, std::uint32_t& done) = 0;
  // Writes `size` bytes at the position, growing the file as needed.
  virtual Status Write(const void* buffer, std::uint32_t size, std::uint32_t& done) = 0;
  virtual Status Seek(std::uint32_t position) = 0;
  virtual Status Length(std::uint32_t& length) = 0;
  // Cuts the file at `length` (a write that failed part-way is taken back).
  virtual Status Truncate(std::uint32_t length) = 0;
  // Pushes written bytes to the disk (FlushFileBuffers).
  virtual Status Flush() = 0;
  virtual Status Close() = 0;
};

// Flushes that go on while the caller works: each file handed over is
// pushed to the disk as its own Flush would, side by side with the others
// (a disk takes many waiting writes in one pass), and closed. Wait returns
// once every file handed over so far is flushed and closed, with the first
// failure in the order they were handed over; dropping the flusher waits
// too. A file handed over is no longer the caller's, and stays open, with
// whatever sharing it was opened with, until its flush is done.
class BackgroundFlush {
 public:
  virtual ~BackgroundFlush() = default;
  // May wait for earlier flushes first, so that only a few dozen files are
  // held open at a time.
  virtual void Add(std::unique_ptr<BinaryFile> file) = 0;
  virtual Status Wait() = 0;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // The current folder with its drive, e.g. "C:\PKG" or "C:\".
  virtual std::string CurrentFolder() = 0;
  // SetCurrentDirectoryA with a folder path.
  virtual Status SetCurrentFolder(const std::string& path) = 0;
  // Makes a drive ("D:") current, at that drive's own current folder.
  virtual Status SetCurrentDrive(const std::string& drive) = 0;

  // GetFileAttributesA: the attributes of a file or folder.
  virtual Status GetAttributes(const std::string& path, std::uint32_t& attributes) = 0;
  // SetFileAttributesA.
  virtual Status SetAttributes(const std::string& path, std::uint32_t attributes) = 0;

  // FindFirstFileA / FindNextFileA: every entry matching the pattern (the
  // last path element may hold * and ?), folders included, "." and ".."
  // left out. No match, or a missing folder, gives an empty list and
  // kFileNotFound or kPathNotFound.
  virtual Status FindEntries(const std::string& pattern, std::vector<DirEntry>& entries) = 0;

  virtual Status CreateFolder(const std::string& path) = 0;  // CreateDirectoryA
  virtual Status RemoveFolder(const std::string& path) = 0;  // RemoveDirectoryA
  virtual Status DeleteFile(const std::string& path) = 0;    // DeleteFileA
  // CopyFileA with overwriting allowed. A link at `to` is written through.
  virtual Status CopyFile(const std::string& from, const std::string& to) = 0;
  // CopyFileA failing if `to` exists: kFileExists when anything is there (a
  // file, a folder, a link, a link that leads nowhere). The copy takes the
  // source's attributes.
  virtual Status CopyFileNew(const std::string& from, const std::string& to) = 0;
  // MoveFileExA(from, to, REPLACE_EXISTING | WRITE_THROUGH): puts a complete
  // new file in place of an old one in a single step.
  virtual Status ReplaceFile(const std::string& from, const std::string& to) = 0;
  // MoveFileExA(from, to, 0): moves or renames a file; nothing may be at
  // `to` (kAlreadyExists), and `to` must be on the same drive
  // (ERROR_NOT_SAME_DEVICE, 17). Attributes and bytes go with the file.
  virtual Status MoveFile(const std::string& from, const std::string& to) = 0;

  // Opens a file. Writers may also delete, move and set the attributes of
  // it through the handle.
  virtual Status Open(const std::string& path, OpenMode mode,
                      std::unique_ptr<BinaryFile>& file) = 0;
  // Opens(kCreateNew) with the access list `access` set in the same call.
  virtual Status CreateNew(const std::string& path, Access access,
                           std::unique_ptr<BinaryFile>& file) = 0;
  // A new folder `name` inside `parent`, an open folder, with the access list
  // `access` set in the same call: made in that folder object, wherever it
  // is now, with nothing on the way looked up by name, and opened as it is
  // made (`made`, as OpenEntry opens). kAlreadyExists when anything has the
  // name, a link that leads nowhere included; kInvalidName for a name that
  // is not a single part.
  virtual Status CreateFolderIn(FileEntry& parent, const std::string& name, Access access,
                                std::unique_ptr<FileEntry>& made) = 0;
  // Opens the file or folder at `path` to look at it and to change it
  // through the handle: attributes, delete, move. Others may still open it.
  virtual Status OpenEntry(const std::string& path, std::unique_ptr<FileEntry>& entry) = 0;
  // OpenEntry of the entry `name` inside `folder`, an open folder: looked
  // up in that folder object, wherever it is now, with nothing on the way
  // to it looked at again. A link at the name is handled as OpenEntry
  // handles it. kInvalidName for a name that is not a single part.
  virtual Status OpenEntryIn(FileEntry& folder, const std::string& name,
                             std::unique_ptr<FileEntry>& entry) = 0;
  // The long form of `path`'s parts that exist (GetLongPathNameA), the
  // path itself when it cannot be had: what FinalPath says of an object at
  // that path when no link is on the way.
  virtual std::string LongPath(const std::string& path) = 0;

  // Walks `path` from its drive root down to itself and sets `link` to the
  // first existing part that is a link, junction or mount point (the path
  // itself included), or to "" when there is none. A part that does not
  // exist ends the walk without error. A link that leads nowhere cannot be
  // told from a missing part under Wine; creating anything new on it fails
  // with kFileExists all the same.
  virtual Status FindLink(const std::string& path, std::string& link) = 0;

  // GetLogicalDriveStringsA: the roots of the drives there are ("C:\", ...).
  virtual std::vector<std::string> Drives() = 0;

  // GetDiskFreeSpaceA for a drive root such as "C:\".
  virtual Status GetDiskFreeSpace(const std::string& root, DiskFreeSpace& space) = 0;

  // FlushFileBuffers on the folder: what was created, renamed or deleted
  // in it (and, as the volume's journal goes in order, every such change
  // before it) is on the disk before it returns.
  virtual Status FlushFolder(const std::string& path) = 0;
  // FlushFileBuffers on the volume that holds `path`: the data of every
  // file written on it, and its journal, are on the disk before it
  // returns. Needs administrator rights (kAccessDenied without).
  virtual Status FlushVolume(const std::string& path) = 0;
  // A flusher for files whose flush may run while the caller goes on.
  virtual std::unique_ptr<BackgroundFlush> StartBackgroundFlush() = 0;

  // `text` in the system's ANSI code page, as a program that uses the -A
  // calls reads and writes it (the simulator's scenery list holds such
  // paths): WideCharToMultiByte(CP_ACP) exactly, with no look-alike standing
  // in for a character the code page lacks. kNoUnicodeTranslation when one
  // is missing there, or the text is not well-formed UTF-8.
  virtual Status ToAnsiCodePage(const std::string& text, std::string& bytes) = 0;
};

}  // namespace tolmarin::platform
