// Acting on files and folders in places that other users can change (the
// scenery folder, the simulator's folders): never by name alone. What is
// there is opened, the handle says where it really is, and only when that is
// where its name says (no link on the way or at the name) is the change made,
// through that same handle. A folder swapped for a link between two steps
// is then found at the next step, and nothing lands where the link leads.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace tolmarin::files {

// The entry, or the folder it would be in, is not there.
inline bool IsMissing(platform::Status status) {
  return status == platform::status::kFileNotFound || status == platform::status::kPathNotFound;
}

// Whether `final`, a path as FileEntry::FinalPath gives it, is `path`.
bool SamePlace(platform::FileSystem& files, const std::string& final, const std::string& path);

// kThroughLink unless `entry` is where `path` says.
platform::Status CheckWhereNamed(platform::FileSystem& files, platform::FileEntry& entry,
                                 const std::string& path);

// Opens what is at `path`, checked to be there.
platform::Status OpenWhereNamed(platform::FileSystem& files, const std::string& path,
                                std::unique_ptr<platform::FileEntry>& entry);

// Opens the file at `path` to read it, checked to be there.
platform::Status OpenToRead(platform::FileSystem& files, const std::string& path,
                            std::unique_ptr<platform::BinaryFile>& file);

// ERROR_FILE_TOO_LARGE: a file larger than the reader takes whole.
inline constexpr platform::Status kFileTooLarge = 223;

// Reads the whole file at `path`, checked to be there, into `contents`; a
// file of more than `limit` bytes is not read (kFileTooLarge), so that a
// file another user put there cannot take the memory.
platform::Status ReadCheckedFile(platform::FileSystem& files, const std::string& path,
                                 std::string& contents, std::uint32_t limit);

// A new file at `path` (nothing may be there, a link included), checked to
// have landed there; one that landed elsewhere is deleted at once.
platform::Status CreateNewFileAt(platform::FileSystem& files, const std::string& path,
                                 platform::Access access,
                                 std::unique_ptr<platform::BinaryFile>& file);

// A new folder at `path`: made inside its parent folder, opened and checked
// to be where its name says, so that nothing on the way is looked up by
// name again, and checked to be at `path` itself. Kept open in `made` when
// given. One that is not at `path` (the parent moved since) goes again at
// once through its own handle: kThroughLink.
platform::Status CreateFolderAt(platform::FileSystem& files, const std::string& path,
                                platform::Access access,
                                std::unique_ptr<platform::FileEntry>* made = nullptr);

// Deletes the file at `path`, read-only or not. kFileNotFound when nothing
// is there; kAccessDenied for a folder. With `unchanged`, only while the
// file still has that size and last-write time (kChangedSince otherwise):
// the check and the delete go through the same handle.
platform::Status DeleteFileAt(platform::FileSystem& files, const std::string& path,
                              const platform::FileStamp* unchanged = nullptr);

// The size and last-write time of the file at `path`, checked to be there.
platform::Status StampAt(platform::FileSystem& files, const std::string& path,
                         platform::FileStamp& stamp);

// DeleteFileAt for a file of `folder`, an open folder checked to be where
// its name says (OpenWhereNamed): the file is opened inside that folder
// object, and nothing on the way to it is looked at again.
platform::Status DeleteFileIn(platform::FileSystem& files, platform::FileEntry& folder,
                              const std::string& path,
                              const platform::FileStamp* unchanged = nullptr);

// Removes the empty folder at `path`.
platform::Status RemoveFolderAt(platform::FileSystem& files, const std::string& path);

// Hands the file at `path`, opened where its name says, to `flush`, which
// pushes it to the disk while the caller goes on.
platform::Status FlushSoonAt(platform::FileSystem& files, platform::BackgroundFlush& flush,
                             const std::string& path);

// Pushes each file of `paths` to the disk, opened where its name says, the
// flushes side by side (FileSystem::StartBackgroundFlush). Stops at the
// first file that cannot be opened; returns the first failure.
platform::Status FlushFilesAt(platform::FileSystem& files, const std::vector<std::string>& paths);

// Removes the folder at `path` with everything in it, the inner entries
// first, each through a checked handle. A link inside is neither followed
// nor removed: the folder then stays (kDirNotEmpty).
platform::Status RemoveFolderTree(platform::FileSystem& files, const std::string& path);

// Pushes to the disk what was changed in the folder of `path` (the
// folder's entries: names made, moved or deleted there). A folder that is
// gone has nothing left to push (kOk).
platform::Status FlushFolderOf(platform::FileSystem& files, const std::string& path);
// The same for the folders of all of `paths`. By the journal rule
// (platform/file_system.h) one folder's flush puts every earlier change of
// names on its volume on the disk: one folder is flushed a volume, the last
// named that is still there. The first failure is returned.
platform::Status FlushFoldersOf(platform::FileSystem& files, const std::vector<std::string>& paths);

platform::Status SetAttributesAt(platform::FileSystem& files, const std::string& path,
                                 std::uint32_t attributes);

// Moves `entry` to `to` (a full path, on the same drive): into the folder
// there, opened and checked first.
platform::Status MoveEntryTo(platform::FileSystem& files, platform::FileEntry& entry,
                             const std::string& to, bool replace);

// Deletes `entry`, a file of the program's, only while it is still at
// `path`: one that has taken another file's place since stays.
platform::Status DeleteIfStillAt(platform::FileSystem& files, platform::FileEntry& entry,
                                 const std::string& path);

// Moves the file at `from` to `to`, both checked.
platform::Status MoveFileTo(platform::FileSystem& files, const std::string& from,
                            const std::string& to, bool replace);

// Copies the bytes of the file at `from` into `file` from its start; with
// `digest`, the SHA-256 (lower-case hex) of exactly the bytes written.
platform::Status CopyBytes(platform::FileSystem& files, const std::string& from,
                           platform::BinaryFile& file, std::string* digest = nullptr);

// The SHA-256 (lower-case hex) of the file at `path`, read through a handle
// checked to be where its name says.
platform::Status DigestOfFileAt(platform::FileSystem& files, const std::string& path,
                                std::string& digest);

// A new file at `to` with the bytes of `from` and the attributes `attributes`
// (set through its handle); with `flush` it is on the disk before this
// returns. Open: `file` stays open for what comes next (null: closed). With
// `digest`, the SHA-256 of the bytes the new file got.
platform::Status CopyToNewFile(platform::FileSystem& files, const std::string& from,
                               const std::string& to, std::uint32_t attributes, bool flush,
                               platform::Access access = platform::Access::kInherited,
                               std::unique_ptr<platform::BinaryFile>* file = nullptr,
                               std::string* digest = nullptr);

// A code of the program's own (the customer range of Windows codes): what
// the program made so that only administrators may change it can now be
// changed by others, or is no longer theirs.
inline constexpr platform::Status kNotProtected = 0x20000001;

// Another code of the program's own: a file was written to since the
// program made it, and is left as it is.
inline constexpr platform::Status kChangedSince = 0x20000002;

// Another: the system's generator of secure random numbers did not answer,
// and no secret is ever made from anything weaker.
inline constexpr platform::Status kNoSecretNumbers = 0x20000003;

// Another: a backup no longer holds the bytes that were kept in it (its
// SHA-256 is not the one written down when it was made); it is not put
// back, and stays where it is.
inline constexpr platform::Status kBackupChanged = 0x20000004;

// kNotProtected unless `protection` says that only administrators may
// change it, or that the system keeps no access lists there to say so.
platform::Status CheckProtected(const platform::Protection& protection);
// The same for an open file or folder.
platform::Status CheckProtected(platform::FileEntry& entry);

// The parts of a path: its folder and its name.
std::string FolderOf(const std::string& path);
std::string NameOf(const std::string& path);

}  // namespace tolmarin::files
