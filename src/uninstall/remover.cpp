#include "uninstall/remover.h"

#include "files/digest.h"
#include "files/failure_reason.h"
#include "files/file_helpers.h"
#include "platform/letter_case.h"
#include "texts/program_texts.h"
#include "ui/file_step.h"
#include "uninstall/path_checks.h"

namespace tolmarin::uninstall {

namespace st = platform::status;
using platform::Status;
using texts::ProgramText;
using texts::Text;

bool Remover::ThroughLink(const std::string& path) {
  std::string link;
  if (const Status status = files_.FindLink(path, link); status != st::kOk) {
    report_.FileNotDeleted(path, status);
    return true;
  }
  if (link.empty()) return false;
  if (links_.insert(Upper(link)).second) {
    report_.LeftInPlace(ProgramText(Text::kLinkLeft, report_.Language(), {link}));
  }
  return true;
}

void Remover::DeleteMade(const std::string& path) {
  std::uint32_t attributes = 0;
  const Status looked = files_.GetAttributes(path, attributes);
  if (IsMissing(looked) || (looked == st::kOk && (attributes & platform::attr::kDirectory) != 0)) {
    return;
  }
  if (ThroughLink(path)) return;
  Step(
      [&] {
        Status status = st::kOk;
        if ((attributes & platform::attr::kReadOnly) != 0) {
          status = files_.SetAttributes(path, platform::attr::kNormal);
        }
        if (status == st::kOk) status = files_.DeleteFile(path);
        return IsMissing(status) ? st::kOk : status;
      },
      [&](Status status) { report_.FileNotDeleted(path, status); });
}

void Remover::PutBack(const InstalledParts::Replaced& file) {
  if (!BackupThere(file.path, file.backup)) return;
  if (ThroughLink(file.path)) {
    return;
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
        if (backupThere) {
          if (Status status = DeleteOurs(file.path); status != st::kOk) return status;
          if (file.moved) {
            if (Status status = files_.MoveFile(file.backup, file.path); status != st::kOk) {
              return status;
            }
          } else {
            if (Status status = files_.CopyFile(file.backup, file.path); status != st::kOk) {
              return status;
            }
            // A read-only backup that stays so is told by the delete.
            platform::IgnoreResult(files_.SetAttributes(file.backup, platform::attr::kNormal));
            if (Status status = files_.DeleteFile(file.backup); status != st::kOk) return status;
          }
        }
        return files_.SetAttributes(file.path, file.attributes);
      },
      [&](Status status) { NotPutBack(file.path, file.backup, status); });
}

void Remover::RestorePatched(const InstalledParts::Patched& patched) {
  if (!BackupThere(patched.path, patched.backup)) return;
  std::string kept;
  std::uint32_t length = 0;
  if (const Status status = files::ReadWholeFile(files_, patched.backup, kept, length);
      status != st::kOk) {
    NotPutBack(patched.path, patched.backup, status);
    return;
  }
  if (ThroughLink(patched.path)) {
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
    report_.Note(
        ProgramText(Text::kPatchChanged, report_.Language(), {patched.path, patched.backup}));
    return;
  }
  PutBack(InstalledParts::Replaced{patched.path, patched.backup, patched.attributes, false});
}

void Remover::RemoveMadeFolder(const std::string& folder,
                               const std::vector<std::string>& stillToGo) {
  bool there = false;
  std::uint32_t attributes = 0;
  if (const Status status = files::LookUp(files_, folder, there, attributes); status != st::kOk) {
    report_.FolderNotRemoved(folder, status);
    return;
  }
  if (!there || (attributes & platform::attr::kDirectory) == 0) return;
  std::string link;
  if (const Status status = files_.FindLink(folder, link); status != st::kOk) {
    report_.FolderNotRemoved(folder, status);
    return;
  }
  if (!link.empty()) {
    if (links_.insert(Upper(link)).second) {
      report_.LeftInPlace(ProgramText(Text::kLinkLeft, report_.Language(), {link}));
    }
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
      report_.LeftInPlace(ProgramText(Text::kNotMadeByInstall, report_.Language(), {path}));
    }
  }
  if (others || !entries.empty()) return;
  Step(
      [&] {
        const Status removed = files_.RemoveFolder(folder);
        return IsMissing(removed) ? st::kOk : removed;
      },
      [&](Status status) { report_.FolderNotRemoved(folder, status); });
}

Status Remover::DeleteOurs(const std::string& path) {
  bool there = false;
  std::uint32_t attributes = 0;
  if (Status status = files::LookUp(files_, path, there, attributes); status != st::kOk || !there) {
    return status;
  }
  if ((attributes & platform::attr::kReadOnly) != 0) {
    if (Status status = files_.SetAttributes(path, platform::attr::kNormal); status != st::kOk) {
      return status;
    }
  }
  const Status deleted = files_.DeleteFile(path);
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

void Remover::NotPutBack(const std::string& path, const std::string& backup, Status status) {
  report_.LeftInPlace(
      ProgramText(Text::kUndoNotPutBack, report_.Language(),
                  {path, files::FailureReason(status, report_.Language()), backup}));
}

void Remover::Step(const std::function<Status()>& step, const std::function<void(Status)>& failed) {
  const ui::StepResult result = ui::RunFileStep(platform_.messageBoxes, step);
  if (result.end != ui::StepEnd::kDone) failed(result.status);
}

}  // namespace tolmarin::uninstall
