/*
 * Small file-system helpers built on platform::FileSystem: joining paths, existence tests that
 * tell files from folders, whole-file reads, and a write that leaves either a full new file or
 * none. Every read goes through ReadFromHere, which gathers short reads until the count is reached
 * or a read returns nothing. ReadAll rewinds an open handle first, while ReadWholeFile opens,
 * sizes, reads and closes a file by path.
 */
#include "files/file_helpers.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "files/checked_files.h"

namespace tolmarin::files {

namespace st = platform::status;

std::string AddBackslash(const std::string& path) {
  // An empty path becomes "\" alone, "C:\Sim" becomes "C:\Sim\", and "C:\Sim\" is returned as it
  // is.
  return !path.empty() && path.back() == '\\' ? path : path + "\\";
}

std::string InCurrentFolder(platform::FileSystem& files, const std::string& name) {
  return AddBackslash(files.CurrentFolder()) + name;
}

bool EntryExists(platform::FileSystem& files, const std::string& path) {
  std::uint32_t attributes = 0;
  return files.GetAttributes(path, attributes) == st::kOk;
}

platform::Status LookUp(platform::FileSystem& files, const std::string& path, bool& there,
                        std::uint32_t& attributes) {
  const platform::Status status = files.GetAttributes(path, attributes);
  there = status == st::kOk;
  // Both not-found statuses count as absence: a path whose parent folder is gone gives
  // kPathNotFound and still just means "not there". Anything else, such as access denied, is
  // passed back unchanged.
  return status == st::kFileNotFound || status == st::kPathNotFound ? st::kOk : status;
}

bool PlainFileExists(platform::FileSystem& files, const std::string& path) {
  std::uint32_t attributes = 0;
  // Any failure to look, not only absence, gives false here, as it does in FolderExists.
  return files.GetAttributes(path, attributes) == st::kOk &&
         (attributes & platform::attr::kDirectory) == 0;
}

bool FolderExists(platform::FileSystem& files, const std::string& path) {
  std::uint32_t attributes = 0;
  return files.GetAttributes(path, attributes) == st::kOk &&
         (attributes & platform::attr::kDirectory) != 0;
}

namespace {

// Reads `count` bytes from where the file stands into `contents`, fewer if
// it ends sooner. On a failure `contents` holds what was read before it.
platform::Status ReadFromHere(platform::BinaryFile& file, std::uint32_t count,
                              std::string& contents) {
  // The string is sized once and filled in place at the offset reached so far.
  contents.resize(count);
  std::uint32_t total = 0;
  while (total < contents.size()) {
    std::uint32_t done = 0;
    const auto wanted = static_cast<std::uint32_t>(contents.size()) - total;
    if (platform::Status status = file.Read(contents.data() + total, wanted, done);
        status != st::kOk) {
      contents.resize(total);
      return status;
    }
    // A read of zero bytes is taken as the end of the file, so a file shorter than `count` ends
    // the loop instead of spinning. The string then shrinks to what came.
    if (done == 0) break;
    total += done;
  }
  contents.resize(total);
  return st::kOk;
}

}  // namespace

platform::Status ReadWholeFile(platform::FileSystem& files, const std::string& path,
                               std::string& contents, std::uint32_t& length, std::uint32_t limit) {
  contents.clear();
  length = 0;
  std::unique_ptr<platform::BinaryFile> file;
  if (platform::Status status = files.Open(path, platform::OpenMode::kRead, file);
      status != st::kOk) {
    return status;
  }
  if (platform::Status status = file->Length(length); status != st::kOk) return status;
  // For example, a 5000-byte file with a limit of 4096 gives 4096 bytes in `contents`, 5000 in
  // `length` and kOk.
  if (platform::Status status = ReadFromHere(*file, std::min(length, limit), contents);
      status != st::kOk) {
    return status;
  }
  // Everything is in memory and a read-only handle has nothing to flush, so
  // a failing close cannot change what was read.
  platform::IgnoreResult(file->Close());
  return st::kOk;
}

platform::Status ReadAll(platform::BinaryFile& file, std::string& contents) {
  contents.clear();
  std::uint32_t length = 0;
  if (platform::Status status = file.Length(length); status != st::kOk) return status;
  // The handle may stand anywhere after earlier reads or writes, so it is rewound. The length
  // taken just before is the count read.
  if (platform::Status status = file.Seek(0); status != st::kOk) return status;
  return ReadFromHere(file, length, contents);
}

platform::Status WriteNewFile(platform::FileSystem& files, const std::string& path,
                              const std::string& bytes,
                              std::unique_ptr<platform::BinaryFile>* keep) {
  std::unique_ptr<platform::BinaryFile> file;
  if (platform::Status status = CreateNewFileAt(files, path, platform::Access::kInherited, file);
      status != st::kOk) {
    return status;
  }
  const auto size = static_cast<std::uint32_t>(bytes.size());
  std::uint32_t done = 0;
  platform::Status status = file->Write(bytes.data(), size, done);
  // A write that reports success but wrote fewer bytes than asked is treated as a full disk.
  if (status == st::kOk && done != size) status = st::kHandleDiskFull;
  if (status == st::kOk) status = file->Flush();
  // With `keep`, Close is skipped because the open handle is handed to the caller.
  if (status == st::kOk && keep == nullptr) status = file->Close();
  if (status != st::kOk) {
    // The write's failure is what counts; a file left behind carries its
    // name in the log, which the undo removes.
    platform::IgnoreResult(file->Delete());
    return status;
  }
  if (keep != nullptr) *keep = std::move(file);
  return st::kOk;
}

std::string UnguessableName(platform::Random& random, const std::string& prefix,
                            const std::string& suffix) {
  // 17 bytes hold 16 digits and the terminating null. Zero padding keeps short values at full
  // width, so 255 gives "00000000000000ff".
  char digits[17];
  std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(random.Next()));
  return prefix + digits + suffix;
}

}  // namespace tolmarin::files
