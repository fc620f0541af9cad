// An in-memory file system that answers the kernel32 calls the way Wine
// (Windows NT) does, with drives, free space, links, fault injection and a
// simulated crash for tests.
//
// Names compare without regard to case and keep the case they were created
// with; listings come back in the order Wine gives (names compared in upper
// case). As under Wine, a plain file always carries kArchive: setting its
// attributes to kNormal leaves kArchive, and a folder never keeps
// kReadOnly. Copying over an existing file keeps that file's attributes
// (Wine's CopyFileA does; a new copy takes the source's). Open files are shared for reading only: a
// second open for writing, a delete or a copy over them fails with kSharingViolation.
//
// Links are followed as Wine 8 follows the links it shows (file_system.h):
// a link to a folder is listed and reported with the target's attributes,
// kDirectory and kReparsePoint; a link to a file with the target file's
// attributes only; a link that leads nowhere (or into a loop) is neither
// listed nor found, yet creating a folder or a new file on it fails because
// its name is taken.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"
#include "platform/memory/call_sequence.h"
#include "platform/memory/fault_plan.h"
#include "platform/memory/power_cut.h"
#include "platform/memory/windows_path.h"
#include "platform/unicode.h"

namespace tolmarin::platform::memory {

enum class FsOp {
  kCurrentFolder,
  kSetCurrentFolder,
  kSetCurrentDrive,
  kGetAttributes,
  kSetAttributes,
  kFindEntries,
  kCreateFolder,
  kRemoveFolder,
  kDeleteFile,
  kCopyFile,
  kCopyFileNew,
  kReplaceFile,
  kMoveFile,
  kFindLink,
  kOpen,
  kCreateNew,
  kOpenEntry,
  kEntryAttributes,
  kFinalPath,
  kEntrySetAttributes,
  kEntryDelete,
  kEntryMove,
  kReadProtection,
  kStamp,
  kTruncate,
  kLongPath,
  kRead,
  kWrite,
  kSeek,
  kLength,
  kFlush,
  kClose,
  kDiskFree,
  kFlushFolder,
  kFlushVolume,
  kAny
};

// Every folder, file and link below the drive roots, by full path: a folder
// as "folder 0x10", a file as "file 0x20 " and its bytes, a link as "link "
// and its target (attributes in hex, as GetAttributes would show the entry
// if it were no link). Equal snapshots mean equal trees, down to the letter
// case of names; gtest prints the difference.
using FileSnapshot = std::map<std::string, std::string>;

// Who owns a file or folder: the program, running as an administrator, or
// another user (everything the test helpers make).
enum class Owner { kAdministrators, kUser };

inline constexpr Status kNotSameDevice = 17;  // ERROR_NOT_SAME_DEVICE
inline constexpr Status kNotAFolder = 267;    // ERROR_DIRECTORY
inline constexpr Status kLinkLoop = 1921;     // ERROR_CANT_RESOLVE_FILENAME

class MemoryFileSystem : public FileSystem {
 public:
  // Drive C: exists, empty, and "C:\" is the current folder.
  MemoryFileSystem();
  ~MemoryFileSystem() override;
  MemoryFileSystem(const MemoryFileSystem&) = delete;
  MemoryFileSystem& operator=(const MemoryFileSystem&) = delete;

  std::string CurrentFolder() override;
  Status SetCurrentFolder(const std::string& path) override;
  Status SetCurrentDrive(const std::string& drive) override;
  Status GetAttributes(const std::string& path, std::uint32_t& attributes) override;
  Status SetAttributes(const std::string& path, std::uint32_t attributes) override;
  Status FindEntries(const std::string& pattern, std::vector<DirEntry>& entries) override;
  Status CreateFolder(const std::string& path) override;
  Status RemoveFolder(const std::string& path) override;
  Status DeleteFile(const std::string& path) override;
  Status CopyFile(const std::string& from, const std::string& to) override;
  Status CopyFileNew(const std::string& from, const std::string& to) override;
  Status ReplaceFile(const std::string& from, const std::string& to) override;
  Status MoveFile(const std::string& from, const std::string& to) override;
  Status Open(const std::string& path, OpenMode mode, std::unique_ptr<BinaryFile>& file) override;
  Status CreateNew(const std::string& path, platform::Access access,
                   std::unique_ptr<BinaryFile>& file) override;
  Status CreateFolderIn(FileEntry& parent, const std::string& name, platform::Access access,
                        std::unique_ptr<FileEntry>& made) override;
  Status OpenEntry(const std::string& path, std::unique_ptr<FileEntry>& entry) override;
  Status OpenEntryIn(FileEntry& folder, const std::string& name,
                     std::unique_ptr<FileEntry>& entry) override;
  std::string LongPath(const std::string& path) override;
  Status FindLink(const std::string& path, std::string& link) override;
  std::vector<std::string> Drives() override;
  Status GetDiskFreeSpace(const std::string& root, DiskFreeSpace& space) override;
  Status FlushFolder(const std::string& path) override;
  Status FlushVolume(const std::string& path) override;
  // One after another, in their order: each Flush is a call of its own.
  std::unique_ptr<BackgroundFlush> StartBackgroundFlush() override;
  // Into the code page SetAnsiCodePage gave, 1252 (Western) unless told.
  // Neither counted nor failed: the real call touches no file.
  Status ToAnsiCodePage(const std::string& text, std::string& bytes) override;

  // The system's ANSI code page.
  void SetAnsiCodePage(const SingleByteCodePage& codePage) { ansiCodePage_ = &codePage; }

  // Drives. Writes and copies that would need more than the free bytes fail
  // with kDiskFull and write nothing; deleting gives the bytes back. Every
  // call on a drive that is not ready fails with kNotReady. Free clusters
  // are the free bytes over the cluster size, at most 0xFFFFFFFF.
  void AddDrive(char letter, std::uint64_t freeBytes = 1ull << 36);
  void SetFreeBytes(char letter, std::uint64_t freeBytes);
  std::uint64_t FreeBytes(char letter) const;
  void SetDriveReady(char letter, bool ready);
  void SetDiskGeometry(char letter, std::uint32_t sectorsPerCluster, std::uint32_t bytesPerSector);
  // A volume without access lists (FAT): Protection says nothing is kept.
  void SetKeepsAccessLists(char letter, bool keeps);

  // Test helpers. They take absolute or relative paths, need the drive to
  // exist, ignore faults and free space, and throw std::invalid_argument on
  // a path they cannot use. Reading ones follow links as the calls do;
  // writing ones make missing folders and go through links to folders only.
  void WriteFile(const std::string& path, std::string_view bytes,
                 std::uint32_t attributes = attr::kArchive);
  void MakeFolders(const std::string& path);
  // A symbolic link at `path` to `target`, a full path ("D:\Real") that
  // need not exist. Nothing may be at `path` yet.
  void MakeLink(const std::string& path, const std::string& target);
  // Moves whatever is at `from` (a link itself, not what it leads to) to
  // `to` in the same folder, as another program renaming it would: open
  // handles keep their objects. False when nothing is at `from` or
  // something is at `to`.
  bool Rename(const std::string& from, const std::string& to);
  std::optional<std::string> ReadFile(const std::string& path) const;
  std::optional<std::uint32_t> Attributes(const std::string& path) const;  // as GetAttributes
  // Who owns the entry at `path`, and whether it has a private access list;
  // SetAccess changes both, as another user with the rights would.
  std::optional<std::pair<Owner, bool>> AccessOf(const std::string& path) const;
  void SetAccess(const std::string& path, Owner owner, bool privateAccess);
  bool FileExists(const std::string& path) const;
  bool FolderExists(const std::string& path) const;
  // Every file, folder and link (drive roots left out), full paths in the
  // case they were created with, sorted. Links are not followed.
  std::vector<std::string> AllPaths() const;
  // Everything below every drive root (FileSnapshot).
  FileSnapshot Snapshot() const;
  int OpenFileCount() const;

  // The nth call of `op` on a matching path fails with `error` and changes
  // nothing (1-based; with `persistent` every matching call from the nth
  // on). The pattern is "" for any path, else a case-insensitive wildcard
  // over the full path ("C:\FS95\*.vis"); a copy or replace matches through
  // either path, an operation on an open file through that file's path.
  // CurrentFolder cannot fail; it is only counted.
  void FailOn(FsOp op, std::string pathPattern, Status error, int nth = 1, bool persistent = false);
  void ClearFaults();
  // A user without administrator rights: every write (a mutating call) to a
  // path that matches one of the patterns is refused with kAccessDenied; a
  // copy is refused by its target only. An empty list lifts it.
  void RefuseWrites(const std::vector<std::string>& pathPatterns);
  int WritesRefused() const { return writesRefused_; }
  // Calls of `op` so far, failed ones included; kAny counts every call.
  int CallCount(FsOp op) const;

  // The sequence every call is counted in (call_sequence.h): the file
  // system's own, or one shared with the registry fake. Mutating calls are
  // attribute changes, folder creation and removal, delete, copy, replace,
  // opens that create and writes.
  CallSequence& Calls();
  void UseCallSequence(std::shared_ptr<CallSequence> sequence);
  // Calls().CrashAfter(calls): after `calls` further mutating calls, every
  // call throws SimulatedCrash, so a test can look at what a crash half-way
  // leaves behind (through the helpers, which keep working).
  void CrashAfter(int calls);

  // A power cut. Once durability is tracked, a change lands in a volatile
  // cache first, as it does in the system's:
  // - a file's bytes are on the disk once the file, or its drive, is
  //   flushed;
  // - the changes of names (create, rename, move, delete) and attributes go
  //   into a journal of their drive's, in the order they were made; a
  //   file's flush, a folder's or a drive's flush and a write-through
  //   replace put that drive's journal up to that moment on the disk, and
  //   no other drive's;
  // - what else a cut leaves is `kind`'s (power_cut.h), chosen by `seed`
  //   where it is seeded.
  // Open handles are gone after a cut; test helpers' changes are durable.
  void TrackDurability();
  void PowerCut(PowerCutKind kind, std::uint64_t seed = 0);

  struct Node;
  class Handle;
  class Entry;
  struct Drive;
  struct Place;
  class File;

 private:
  friend class Handle;
  friend class Entry;
  friend class File;

  // One walk's state: links followed so far (a loop ends it), whether a
  // test helper walks (drives that are not ready are walked too), and
  // whether the walk last failed on a file in the middle of a path.
  struct WalkState {
    int linksFollowed = 0;
    bool helper = false;
    bool fileOnTheWay = false;
  };

  Status Begin(FsOp op, bool mutating, std::initializer_list<std::string> paths);
  Status Resolve(const std::string& path, bool wildcards, WindowsPath& resolved) const;
  // The entry a resolved path names, through links to folders on the way;
  // a link in the last place is left for Follow.
  Status Walk(const WindowsPath& path, Place& place, WalkState& state) const;
  // Replaces a link at `place` by what it leads to, link after link. A link
  // that leads nowhere leaves the place where its target would be, with no
  // node.
  Status Follow(Place& place, WalkState& state) const;
  // Resolve (no wildcards) and Walk, then Follow when `follow`.
  Status Locate(const std::string& path, bool follow, WindowsPath& resolved, Place& place,
                bool helper = false) const;
  // The file a copy or a move reads: Locate, following a link at `path` as
  // Wine does; a folder or a drive root is refused.
  Status LocateSourceFile(const std::string& path, Place& place) const;
  // What a copy, a replace and a move start with: the fault `op` may bring,
  // the file read (LocateSourceFile) and the place written, a link there
  // followed when `followTarget`.
  Status BeginFromTo(FsOp op, const std::string& from, const std::string& to, bool followTarget,
                     Place& source, Place& target);
  Drive* FindDrive(char letter) const;
  Drive& DriveOf(char letter);
  Status ChangeFolder(const std::string& path);
  Node& AddFile(const Place& place, std::string bytes, std::uint32_t attributes);
  // A file's bytes changed now: its last-write time moves on, one second
  // after the last change anywhere, so that no two changes share a time.
  void Written(Node& file);
  Node& AddFolder(const Place& place);
  // The open of Open and CreateNew, once the call is counted.
  Status OpenFile(const std::string& path, OpenMode mode, platform::Access access,
                  std::unique_ptr<BinaryFile>& file);
  // Where a node in the tree is, as a full path; false once it is out of it.
  bool PathOf(const Node& node, std::string& path) const;
  // The drive a node in the tree is on; null once it is out of it.
  Drive* DriveOfNode(const Node& node) const;
  Node* HelperNode(const std::string& path) const;
  Node& HelperFolders(const std::string& path);
  // The folder that is to hold a new entry at `path`, made as needed, and
  // the entry's name.
  Node& HelperParent(const std::string& path, std::string& name);

  // Everything so far on `drive` is on the disk: its journal, and the
  // bytes of `flushed` (a file) when given.
  void Commit(Drive& drive, Node* flushed = nullptr);
  void CommitAll();
  std::shared_ptr<Node> Materialize(const Node& copy, PowerCutKind kind, std::size_t sector,
                                    std::uint64_t& random) const;

  bool tracking_ = false;
  std::map<char, std::unique_ptr<Drive>> drives_;
  std::string currentFolder_ = "C:\\";
  FaultPlan<FsOp> faults_;
  FaultPlan<FsOp> refusedWrites_;
  int writesRefused_ = 0;
  std::map<FsOp, int> callCounts_;
  std::set<Handle*> openHandles_;
  Owner programOwner_ = Owner::kAdministrators;
  std::shared_ptr<CallSequence> calls_ = std::make_shared<CallSequence>();
  std::uint64_t lastWrite_ = 134'000'000'000'000'000;  // in 2025, as FileStamp counts
  const SingleByteCodePage* ansiCodePage_ = &kCodePage1252;
};

// Cyrillic, a code page in which a Western European accent is missing, for
// tests of a system set up for another script.
extern const SingleByteCodePage kCodePage1251;

}  // namespace tolmarin::platform::memory
