// A backup comes back only while it holds what was kept in it: the digest
// its line names is checked first. Lines of an earlier build name none,
// and their backups come back as they always did.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/digest.h"
#include "log/installation_log.h"
#include "log/undo.h"
#include "support/fake_platform.h"
#include "ui/log_words.h"

namespace tolmarin::log {
namespace {

constexpr char kBackups[] = "C:\\FS95\\Orvanne\\tolmarin-0123456789abcdef.bak";

std::string Backup(int n) { return std::string(kBackups) + "\\" + std::to_string(n); }

// An undone season change that had put four files of the user's aside:
// three moved, one copied before it was changed.
struct PutAsideWorld {
  PutAsideWorld() {
    for (const char* name : {"A", "B", "C"}) {
      fake.files.WriteFile(std::string("C:\\FS95\\PILOTS\\") + name + ".STN", "the package's");
    }
    fake.files.WriteFile("C:\\FS95\\scenery\\world.vis", "the list as changed");
    fake.files.WriteFile(Backup(1), "someone else's A");  // kept as "A's own"
    fake.files.WriteFile(Backup(2), "B's own");           // an earlier build's line
    fake.files.WriteFile(Backup(3), "C's own");
    fake.files.WriteFile(Backup(4), "someone else's list");  // kept as "the list"
    // Made by the program, as only administrators may change it.
    fake.files.SetAccess(kBackups, platform::memory::Owner::kAdministrators, true);
  }

  static std::string Digest(const std::string& bytes) { return files::Sha256Hex(bytes); }

  std::vector<LogEntry> Entries() const {
    return {
        {LogKind::kBegin, {"season", "0", "1"}},
        {LogKind::kFolder, {kBackups}},
        {LogKind::kMove, {"C:\\FS95\\PILOTS\\A.STN", Backup(1), "20", Digest("A's own")}},
        {LogKind::kMove, {"C:\\FS95\\PILOTS\\B.STN", Backup(2), "20"}},
        {LogKind::kMove, {"C:\\FS95\\PILOTS\\C.STN", Backup(3), "20", Digest("C's own")}},
        {LogKind::kCopy, {"C:\\FS95\\scenery\\world.vis", Backup(4), "20"}},
        {LogKind::kCopied, {"C:\\FS95\\scenery\\world.vis", Backup(4), Digest("the list")}},
    };
  }

  testing::FakePlatform fake;
};

TEST(BackupDigest, AChangedBackupStaysAndIsNamedTheOthersComeBack) {
  PutAsideWorld w;
  // The package's files are taken away first, as their own lines would.
  for (const char* name : {"A", "B", "C"}) {
    platform::IgnoreResult(
        w.fake.files.DeleteFile(std::string("C:\\FS95\\PILOTS\\") + name + ".STN"));
  }
  UndoReport report;
  UndoWork(w.fake.platform, w.fake.diskErrors, w.Entries(), 0, report);

  EXPECT_EQ(w.fake.files.ReadFile("C:\\FS95\\PILOTS\\B.STN"), "B's own") << "an earlier build's";
  EXPECT_EQ(w.fake.files.ReadFile("C:\\FS95\\PILOTS\\C.STN"), "C's own");
  EXPECT_FALSE(w.fake.files.FileExists("C:\\FS95\\PILOTS\\A.STN"));
  EXPECT_EQ(w.fake.files.ReadFile(Backup(1)), "someone else's A") << "it stays";
  EXPECT_EQ(w.fake.files.ReadFile("C:\\FS95\\scenery\\world.vis"), "the list as changed");
  EXPECT_EQ(w.fake.files.ReadFile(Backup(4)), "someone else's list");
  // Named without a "Disk Error" question first (a retry cannot help); the
  // backups that stay keep their folder, which is told as before.
  ASSERT_EQ(report.lines.size(), 3u);
  EXPECT_EQ(report.lines[0].trouble, UndoTrouble::kBackupChanged);
  EXPECT_EQ(report.lines[0].path, "C:\\FS95\\scenery\\world.vis");
  EXPECT_EQ(report.lines[0].other, Backup(4));
  EXPECT_EQ(report.lines[1].trouble, UndoTrouble::kBackupChanged);
  EXPECT_EQ(report.lines[2].trouble, UndoTrouble::kFolderNotRemoved);
  EXPECT_EQ(report.lines[2].path, kBackups);
  // As the user reads them.
  EXPECT_EQ(ui::UndoLineText(report.lines[0], 0),
            "C:\\FS95\\scenery\\world.vis was not put back: its backup " + Backup(4) +
                " was changed since it was made, so it was left where it is.");
  EXPECT_EQ(ui::UndoLineText(report.lines[1], 0),
            "C:\\FS95\\PILOTS\\A.STN was not put back: its backup " + Backup(1) +
                " was changed since it was made, so it was left where it is.");
  EXPECT_EQ(ui::UndoLineText(report.lines[2], 0)
                .rfind(std::string("The folder ") + kBackups + " could not be removed", 0),
            0u);
  EXPECT_TRUE(w.fake.messageBoxes.Shown().empty())
      << "nobody is asked: trying again changes neither a backup nor the folder that keeps it";
}

// Backups named in the log with their digests, as the work now writes
// them: a move's line names the bytes before the move, a copy's the bytes
// the copy got, and the line is read back as written.
TEST(BackupDigest, TheLinesCarryTheDigestAndEarlierLinesStillRead) {
  const std::string key(32, 'k');
  const std::string id = "00112233445566ff";
  const std::vector<LogEntry> entries = PutAsideWorld().Entries();
  std::string text = FormatLogHeader(id, key);
  int number = 1;
  for (const LogEntry& entry : entries) text += FormatLogLine(entry, number++, id, key);
  const ParsedLog parsed = ParseLog(text, [&](const std::string&, std::string& found) {
    found = key;
    return platform::status::kOk;
  });
  EXPECT_EQ(parsed.untrustedLine, 0);
  EXPECT_EQ(parsed.entries, entries);
}

}  // namespace
}  // namespace tolmarin::log
