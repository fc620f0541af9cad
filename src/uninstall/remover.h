// Removing what the install made and putting back what it replaced, one
// step at a time; every step first looks at what is there, so that it can
// run again after being cut short, and acts through a handle checked to be
// where its name says: nothing is deleted through a link, and a file that
// is not where its name says is named as not deleted. A step that fails is
// asked about with the "Disk Error" dialog, then named in the report.
#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/system.h"
#include "uninstall/installed_parts.h"
#include "uninstall/removal_report.h"
#include "work/failure_question.h"

namespace tolmarin::uninstall {

class Remover {
 public:
  Remover(platform::System& platform, work::FailureQuestion& question, RemovalReport& report)
      : platform_(platform), question_(question), files_(platform.files), report_(report) {}

  // A file the installation made goes; one already gone, or a folder by
  // that name, is left as it is. With `unchanged`, the size and last-write
  // time the installation left it with: a file written to since is the
  // user's now, and stays, named. False when it stays for that reason.
  bool DeleteMade(const std::string& path, const platform::FileStamp* unchanged = nullptr);

  // A file of the user's comes back from the backup folder, attributes and
  // all, in place of the package's. Once it is back its backup is gone, so
  // a second uninstall leaves it alone. With `unchanged`, as for
  // DeleteMade: a package file written to since stays, and so does the
  // backup, both named. False when they stay for that reason.
  bool PutBack(const InstalledParts::Replaced& file,
               const platform::FileStamp* unchanged = nullptr);

  // The simulator's file gets its own bytes back while the patch is still
  // what the install wrote; changed since, it is left and the user told
  // where its own bytes are kept.
  void RestorePatched(const InstalledParts::Patched& patched);

  // A backup that held only what the program's own work needed goes.
  void DropBackup(const std::string& backup) { DeleteMade(backup); }

  // A folder the installation made goes once nothing is left in it; what
  // is left was not made by it and is named.
  void RemoveMadeFolder(const std::string& folder, const std::vector<std::string>& stillToGo);

 private:
  // The package's file where the user's comes back, if it is there.
  platform::Status DeleteOurs(const std::string& path);

  // Whether the user's bytes are still in `backup`; a backup that cannot be
  // looked at is taken to hold them, and named.
  bool BackupThere(const std::string& path, const std::string& backup);

  void NotPutBack(const std::string& path, const std::string& backup, platform::Status status);

  // A step that `status` says met a link: the link is named to the user,
  // once, in place of every file behind it. False for any other failure.
  bool LinkOnTheWay(const std::string& path, platform::Status status);

  // The folder `folder`, opened and checked to be where its name says,
  // held for the next file in it; null when it cannot be opened so (the
  // file is then deleted by its path, and the failure told as such).
  platform::FileEntry* CheckedFolder(const std::string& folder);
  void LetGoOfFolder();

  void Step(const std::function<platform::Status()>& step,
            const std::function<void(platform::Status)>& failed);

  platform::System& platform_;
  work::FailureQuestion& question_;
  platform::FileSystem& files_;
  RemovalReport& report_;
  std::set<std::string> links_;                // links named to the user, upper case
  std::unique_ptr<platform::FileEntry> held_;  // see CheckedFolder
  std::string heldPath_;
};

}  // namespace tolmarin::uninstall
