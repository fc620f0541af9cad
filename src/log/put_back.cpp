#include "log/put_back.h"

#include <memory>

#include "files/checked_files.h"
#include "files/digest.h"
#include "files/file_helpers.h"
#include "platform/letter_case.h"

namespace tolmarin::log {

namespace {

namespace st = platform::status;
using platform::Status;

}  // namespace

Status CheckBackupFolder(platform::FileSystem& files, const std::string& backup) {
  std::unique_ptr<platform::FileEntry> folder;
  if (Status status = files::OpenWhereNamed(files, files::FolderOf(backup), folder);
      status != st::kOk) {
    return status;
  }
  return files::CheckProtected(*folder);
}

Status CheckBackupDigest(platform::FileSystem& files, const std::string& backup,
                         const std::string& digest) {
  if (digest.empty()) return st::kOk;
  std::string found;
  if (Status status = files::DigestOfFileAt(files, backup, found); status != st::kOk) {
    return status;
  }
  return files::SameMark(found, digest) ? Status{st::kOk} : files::kBackupChanged;
}

Status MoveBack(platform::FileSystem& files, const std::string& path, const std::string& backup,
                std::uint32_t attributes, const std::string& digest) {
  if (Status status = CheckBackupFolder(files, backup); status != st::kOk) return status;
  if (Status status = CheckBackupDigest(files, backup, digest); status != st::kOk) return status;
  std::unique_ptr<platform::FileEntry> kept;
  if (Status status = files::OpenWhereNamed(files, backup, kept); status != st::kOk) return status;
  if (Status status = files::MoveEntryTo(files, *kept, path, false); status != st::kOk) {
    return status;
  }
  return kept->SetAttributes(attributes);
}

Status CopyBack(platform::System& platform, const std::string& path, const std::string& backup,
                std::uint32_t attributes, const std::string& digest) {
  platform::FileSystem& files = platform.files;
  if (Status status = CheckBackupFolder(files, backup); status != st::kOk) return status;
  // The copy's name follows from the backup's, so that a put back tried
  // again after a crash finds what the first try left there: no log line
  // names it. What is at that name, not a link, is such a leftover.
  const std::string beside = files::FolderOf(path) + "\\tolmarin-" +
                             files::Sha256Hex(platform::AsciiUpper(backup)).substr(0, 16) + ".new";
  if (Status status = files::DeleteFileAt(files, beside);
      status != st::kOk && status != st::kFileNotFound && status != st::kPathNotFound) {
    return status;
  }
  std::unique_ptr<platform::BinaryFile> fresh;
  std::string copied;
  if (Status status = files::CopyToNewFile(files, backup, beside, platform::attr::kNormal, true,
                                           platform::Access::kInherited, &fresh, &copied);
      status != st::kOk) {
    return status;
  }
  // The bytes the copy got are checked, not the backup's at some other
  // moment: what takes the file's place is what was kept.
  Status status =
      digest.empty() || files::SameMark(copied, digest) ? Status{st::kOk} : files::kBackupChanged;
  // A read-only file cannot be replaced: it is made writable first.
  if (status == st::kOk) {
    std::uint32_t now = 0;
    const Status looked = files.GetAttributes(path, now);
    if (looked == st::kOk && (now & platform::attr::kReadOnly) != 0) {
      status = files::SetAttributesAt(files, path, platform::attr::kNormal);
    } else if (looked != st::kOk && looked != st::kFileNotFound) {
      status = looked;
    }
  }
  if (status == st::kOk) status = files::MoveEntryTo(files, *fresh, path, true);
  if (status == st::kOk) status = fresh->SetAttributes(attributes);
  if (status != st::kOk) {
    // Nothing took the file's place: the copy goes.
    platform::IgnoreResult(files::DeleteIfStillAt(files, *fresh, beside));  // a stray copy at worst
  }
  return status;
}

}  // namespace tolmarin::log
