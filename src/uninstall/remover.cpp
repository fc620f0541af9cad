#include "uninstall/remover.h"

#include "files/checked_files.h"
#include "files/digest.h"
#include "files/file_helpers.h"
#include "log/put_back.h"
#include "platform/letter_case.h"
#include "uninstall/path_checks.h"
#include "work/file_step.h"

namespace tolmarin::uninstall {

namespace st = platform::status;
using platform::Status;

bool Remover::DeleteMade(const std::string& path, const platform::FileStamp* unchanged) {
  bool changed = false;
  Step(
      [&] {
        // The folder's link check is made once for all its files. Whatever
        // else than a delete comes of that, the file is looked at again by
        // its path, with a folder that may have changed since let go.
        platform::FileEntry* folder = CheckedFolder(files::FolderOf(path));
        Status deleted = folder != nullptr ? files::DeleteFileIn(files_, *folder, path, unchanged)
                                           : files::DeleteFileAt(files_, path, unchanged);
        if (folder != nullptr && deleted != st::kOk && deleted != files::kChangedSince) {
          LetGoOfFolder();
          deleted = files::DeleteFileAt(files_, path, unchanged);
        }
        changed = deleted == files::kChangedSince;
        if (IsMissing(deleted) || changed) return Status{st::kOk};
        // A folder by that name is not the file that was made: it stays.
        std::uint32_t attributes = 0;
        if (deleted == st::kAccessDenied && files_.GetAttributes(path, attributes) == st::kOk &&
            (attributes & platform::attr::kDirectory) != 0) {
          return Status{st::kOk};
        }
        return deleted;
      },
      [&](Status status) {
        if (!LinkOnTheWay(path, status)) report_.FileNotDeleted(path, status);
      });
  if (changed) report_.Note({RemovalLine::Kind::kChangedLeft, path});
  return !changed;
}

platform::FileEntry* Remover::CheckedFolder(const std::string& folder) {
  if (held_ != nullptr && Upper(heldPath_) == Upper(folder)) return held_.get();
  LetGoOfFolder();
  std::unique_ptr<platform::FileEntry> opened;
  if (files::OpenWhereNamed(files_, folder, opened) != st::kOk) return nullptr;
  held_ = std::move(opened);
  heldPath_ = folder;
  return held_.get();
}

void Remover::LetGoOfFolder() {
  held_.reset();
  heldPath_.clear();
}

bool Remover::PutBack(const InstalledParts::Replaced& file, const platform::FileStamp* unchanged) {
  LetGoOfFolder();
  if (!BackupThere(file.path, file.backup)) return true;
  if (unchanged != nullptr) {
    // The package's file as the installation left it, or gone already (a
    // put-back cut short): anything else is the user's now.
    platform::FileStamp now;
    const Status looked = files::StampAt(files_, file.path, now);
    if (looked == st::kOk && now != *unchanged) {
      report_.Note({RemovalLine::Kind::kChangedLeftBackupKept, file.path, file.backup});
      return false;
    }
  }
  // Tried again after a failure, the step goes on from where it stopped:
  // a backup that is gone has come back already.
  Step(
      [&] {
        bool backupThere = false;
        std::uint32_t attributes = 0;
        if (Status status = files::LookUp(files_, file.backup, backupThere, attributes);
            status != st::kOk) {
          return status;
        }
        if (!backupThere) return files::SetAttributesAt(files_, file.path, file.attributes);
        if (file.moved) {
          // The package's file goes only for a backup that can come back.
          if (Status status = log::CheckBackupDigest(files_, file.backup, file.backupDigest);
              status != st::kOk) {
            return status;
          }
          if (Status status = DeleteOurs(file.path); status != st::kOk) return status;
          return log::MoveBack(files_, file.path, file.backup, file.attributes, file.backupDigest);
        }
        // The user's bytes take the package's place in one step; the
        // backup goes once they are there.
        if (Status status = log::CopyBack(platform_, file.path, file.backup, file.attributes,
                                          file.backupDigest);
            status != st::kOk) {
          return status;
        }
        return files::DeleteFileAt(files_, file.backup);
      },
      [&](Status status) { NotPutBack(file.path, file.backup, status); });
  return true;
}

void Remover::RestorePatched(const InstalledParts::Patched& patched) {
  LetGoOfFolder();
  if (!BackupThere(patched.path, patched.backup)) return;
  std::string kept;
  std::uint32_t length = 0;
  if (const Status status = files::ReadWholeFile(files_, patched.backup, kept, length);
      status != st::kOk) {
    NotPutBack(patched.path, patched.backup, status);
    return;
  }
  // A backup that no longer holds what was kept is not the file's own.
  if (!patched.backupDigest.empty() &&
      !files::SameMark(files::Sha256Hex(kept), patched.backupDigest)) {
    NotPutBack(patched.path, patched.backup, files::kBackupChanged);
    return;
  }
  std::string bytes;
  const Status read = files::ReadWholeFile(files_, patched.path, bytes, length);
  if (read != st::kOk && !IsMissing(read)) {
    NotPutBack(patched.path, patched.backup, read);
    return;
  }
  if (read == st::kOk && bytes == kept) {  // back, but for its backup
    DeleteMade(patched.backup);
    return;
  }
  // Missing, it was taken away to be put back, and the put-back cut short.
  const bool holdsPatch =
      IsMissing(read) || (bytes.size() >= std::size_t{patched.offset} + patched.length &&
                          files::Sha256Hex(std::string_view(bytes).substr(
                              patched.offset, patched.length)) == patched.digest);
  if (!holdsPatch) {
    report_.Note({RemovalLine::Kind::kPatchChanged, patched.path, patched.backup});
    return;
  }
  PutBack(InstalledParts::Replaced{patched.path, patched.backup, patched.attributes, false,
                                   patched.backupDigest});
}

void Remover::RemoveMadeFolder(const std::string& folder,
                               const std::vector<std::string>& stillToGo) {
  // A folder held open could not go, nor the folder it is in.
  LetGoOfFolder();
  bool there = false;
  std::uint32_t attributes = 0;
  if (const Status status = files::LookUp(files_, folder, there, attributes); status != st::kOk) {
    report_.FolderNotRemoved(folder, status);
    return;
  }
  if (!there || (attributes & platform::attr::kDirectory) == 0) return;
  // A folder is looked into only where its name says it is.
  std::unique_ptr<platform::FileEntry> where;
  if (const Status status = files::OpenWhereNamed(files_, folder, where); status != st::kOk) {
    if (!IsMissing(status) && !LinkOnTheWay(folder, status))
      report_.FolderNotRemoved(folder, status);
    return;
  }
  std::vector<platform::DirEntry> entries;
  if (const Status status = files_.FindEntries(folder + "\\*", entries);
      status != st::kOk && !IsMissing(status)) {
    report_.FolderNotSearched(folder + "\\*", status);
    return;
  }
  bool others = false;
  for (const platform::DirEntry& entry : entries) {
    const std::string path = folder + "\\" + entry.name;
    bool ours = false;
    for (const std::string& going : stillToGo) ours = ours || Upper(going) == Upper(path);
    if (!ours) {
      others = true;
      report_.LeftInPlace({RemovalLine::Kind::kNotMadeByInstall, path});
    }
  }
  if (others || !entries.empty()) return;
  Step(
      [&] {
        const Status removed = files::RemoveFolderAt(files_, folder);
        return IsMissing(removed) ? st::kOk : removed;
      },
      [&](Status status) {
        if (!LinkOnTheWay(folder, status)) report_.FolderNotRemoved(folder, status);
      });
}

Status Remover::DeleteOurs(const std::string& path) {
  bool there = false;
  std::uint32_t attributes = 0;
  if (Status status = files::LookUp(files_, path, there, attributes); status != st::kOk || !there) {
    return status;
  }
  const Status deleted = files::DeleteFileAt(files_, path);
  return IsMissing(deleted) ? st::kOk : deleted;
}

bool Remover::BackupThere(const std::string& path, const std::string& backup) {
  bool there = false;
  std::uint32_t attributes = 0;
  if (const Status status = files::LookUp(files_, backup, there, attributes); status != st::kOk) {
    NotPutBack(path, backup, status);
    return false;
  }
  return there;
}

bool Remover::LinkOnTheWay(const std::string& path, Status status) {
  if (status != files::kThroughLink) return false;
  std::string link;
  if (files_.FindLink(path, link) != st::kOk || link.empty()) return false;
  if (links_.insert(Upper(link)).second) {
    report_.LeftInPlace({RemovalLine::Kind::kLinkLeft, link});
  }
  return true;
}

void Remover::NotPutBack(const std::string& path, const std::string& backup, Status status) {
  if (status == files::kBackupChanged) {
    report_.LeftInPlace({RemovalLine::Kind::kBackupChangedNotPutBack, path, backup});
    return;
  }
  report_.LeftInPlace({RemovalLine::Kind::kNotPutBack, path, backup, status});
}

void Remover::Step(const std::function<Status()>& step, const std::function<void(Status)>& failed) {
  const work::StepResult result = work::RunFileStep(question_, step);
  if (result.end != work::StepEnd::kDone) failed(result.status);
}

}  // namespace tolmarin::uninstall
