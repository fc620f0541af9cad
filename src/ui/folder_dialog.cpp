/*
 * Builds the folder-picking dialog and keeps its drive list and folder list in step with path_,
 * the open folder. OpenFolder lists a folder, rebuilds lines_ as the ancestors from the root
 * followed by the sorted subfolders, and fills dir1. FillDrives refills drive1 with the drive of
 * path_ selected, and OpenFolder calls it whenever the drive changes. Double-clicking a line opens
 * that line's path, picking a drive opens that drive, and OK copies path_ into directory.
 */
#include "ui/folder_dialog.h"

#include <algorithm>

#include "platform/letter_case.h"
#include "ui/window_placement.h"

namespace tolmarin::ui {

namespace {

using platform::ControlKind;
using platform::ControlLayout;

platform::WindowLayout FolderDialogLayout() {
  platform::WindowLayout layout;
  layout.clientWidth = 4860;
  layout.clientHeight = 4125;
  layout.border = platform::Border::kFixedDialog;
  return layout;
}

ControlLayout Make(ControlKind kind, const char* name, double left, double top, double width,
                   double height, const char* caption, int tabIndex, bool isDefault = false) {
  ControlLayout layout;
  layout.kind = kind;
  layout.name = name;
  layout.left = left;
  layout.top = top;
  layout.width = width;
  layout.height = height;
  layout.caption = caption;
  layout.tabIndex = tabIndex;
  layout.isDefault = isDefault;
  return layout;
}

// Gives the drive part of a path, as "C:" for "c:\fs95"; a shorter path gives what there is, and
// an empty path gives "".
std::string UpperDrive(const std::string& path) { return platform::AsciiUpper(path.substr(0, 2)); }

bool LessIgnoringCase(const std::string& a, const std::string& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return platform::AsciiLower(x) < platform::AsciiLower(y);
  });
}

}  // namespace

// Controls are added in tab order: dir1, btnOK, btnCancel, drive1.
FolderDialog::FolderDialog(platform::Windowing& windowing, platform::FileSystem& files)
    : form(windowing, FolderDialogLayout(), *this),
      dir1(form.AddControl(Make(ControlKind::kFolderList, "dir1", 135, 585, 4635, 2505, "", 0))),
      btnOK(form.AddControl(
          Make(ControlKind::kButton, "btnOK", 3285, 3495, 1455, 480, "&OK", 1, true))),
      btnCancel(form.AddControl(
          Make(ControlKind::kButton, "btnCancel", 120, 3495, 1365, 495, "&Cancel", 2))),
      drive1(form.AddControl(Make(ControlKind::kDriveList, "drive1", 135, 135, 4650, 315, "", 3))),
      windowing_(windowing),
      files_(files) {
  FillDrives();
  // path_ is still empty at the first FillDrives, so no drive is selected then. The first folder
  // that opens changes the drive, and FillDrives runs again to select it. When the current folder
  // cannot be listed, the first drive's root is tried instead.
  if (!OpenFolder(files.CurrentFolder()) && !drives_.empty()) {
    OpenFolder(drives_.front());
  }
}

void FolderDialog::FillDrives() {
  drives_ = files_.Drives();
  std::vector<std::string> items;
  for (const std::string& drive : drives_) items.push_back(drive.substr(0, 2));
  int selected = -1;
  for (std::size_t i = 0; i < drives_.size(); ++i) {
    if (UpperDrive(drives_[i]) == UpperDrive(path_)) selected = static_cast<int>(i);
  }
  windowing_.SetListItems(form.Id(), drive1.Id(), items, selected);
}

bool FolderDialog::OpenFolder(const std::string& path) {
  if (path.size() < 2) return false;
  std::vector<platform::DirEntry> entries;
  const std::string base = path.back() == '\\' ? path : path + "\\";
  const platform::Status listed = files_.FindEntries(base + "*", entries);
  // kFileNotFound is taken as an empty listing, so the folder still opens. Any other failure
  // returns before path_ or the lists are touched.
  if (listed != platform::status::kOk && listed != platform::status::kFileNotFound) {
    return false;
  }

  const bool driveChanged = UpperDrive(path) != UpperDrive(path_);
  // A root keeps its backslash and a deeper folder loses it: "C:\FS95\" becomes "C:\FS95", and
  // "C:" becomes "C:\".
  path_ = base.size() == 3 ? base : base.substr(0, base.size() - 1);

  // The open folder's ancestors from the root down, then its subfolders.
  lines_.clear();
  std::string walked = path_.substr(0, 2) + "\\";
  lines_.push_back({walked, walked});
  std::size_t depth = 1;
  // Each name after the root adds a line indented two more spaces. For "C:\FS95\Scenery" the lines
  // are "C:\", "  FS95" and "    Scenery", and depth ends at 3, so the subfolders get six spaces.
  for (std::size_t at = 3; at < path_.size();) {
    const std::size_t end = std::min(path_.find('\\', at), path_.size());
    const std::string name = path_.substr(at, end - at);
    if (walked.back() != '\\') walked += '\\';
    walked += name;
    lines_.push_back({walked, std::string(2 * depth++, ' ') + name});
    at = end + 1;
  }
  // The open folder is the last ancestor line, and it is the line selected in dir1.
  const int open = static_cast<int>(lines_.size()) - 1;
  std::vector<std::string> subfolders;
  for (const platform::DirEntry& entry : entries) {
    if ((entry.attributes & platform::attr::kDirectory) != 0 && entry.name != "." &&
        entry.name != "..") {
      subfolders.push_back(entry.name);
    }
  }
  std::sort(subfolders.begin(), subfolders.end(), LessIgnoringCase);
  for (const std::string& name : subfolders) {
    // A subfolder's path is base plus its name, so it has a single backslash even directly below a
    // root.
    lines_.push_back({base + name, std::string(2 * depth, ' ') + name});
  }

  std::vector<std::string> items;
  for (const FolderLine& line : lines_) items.push_back(line.text);
  windowing_.SetListItems(form.Id(), dir1.Id(), items, open);
  if (driveChanged) FillDrives();
  return true;
}

void FolderDialog::ShowModal() {
  // The scaling and centring happen only on the first show, because later shows reuse the dialog
  // just as it was hidden.
  if (!sized_) {
    const platform::ScreenMetrics screen = windowing_.Screen();
    for (Control* control : {&btnCancel, &btnOK, &dir1, &drive1}) {
      ScaleControlPosition(*control, screen);
    }
    CenterOnScreen(form, screen);
    sized_ = true;
  }
  form.ShowModal();
}

void FolderDialog::OnClick(platform::ControlId control) {
  if (control == btnOK.Id()) {
    // The folder that is open, not one merely highlighted.
    directory = path_;
    // The root "C:\" therefore comes back as "C:".
    if (!directory.empty() && directory.back() == '\\') directory.pop_back();
    form.Hide();
  } else if (control == btnCancel.Id()) {
    directory.clear();
    form.Hide();
  }
}

void FolderDialog::OnDoubleClick(platform::ControlId control) {
  if (control != dir1.Id()) return;
  const int line = windowing_.ListSelection(form.Id(), dir1.Id());
  if (line >= 0 && static_cast<std::size_t>(line) < lines_.size()) {
    // Opening a line rebuilds lines_, so ancestor lines let the user climb back up and subfolder
    // lines let the user go down.
    OpenFolder(lines_[static_cast<std::size_t>(line)].path);
  }
}

void FolderDialog::OnChange(platform::ControlId control) {
  if (control != drive1.Id()) return;
  const int index = windowing_.ListSelection(form.Id(), drive1.Id());
  if (index < 0 || static_cast<std::size_t>(index) >= drives_.size()) return;
  const std::string& drive = drives_[static_cast<std::size_t>(index)];
  // The drive's own current folder when it is the current drive, else its root.
  const std::string current = files_.CurrentFolder();
  // If the current folder is "C:\Work" and the user picks C, "C:\Work" opens, or "C:\" when it
  // cannot be listed; any other drive opens at its root.
  const bool opened = UpperDrive(current) == UpperDrive(drive)
                          ? OpenFolder(current) || OpenFolder(drive)
                          : OpenFolder(drive);
  if (!opened) {
    // No readable medium: stay where the list was, with its drive shown.
    FillDrives();
  }
}

// The close box acts as Cancel.
void FolderDialog::OnClose() {
  // path_ is left as it is, so the next ShowModal opens where the user left off.
  directory.clear();
  form.Hide();
}

}  // namespace tolmarin::ui
