// An uninstall that cannot go by the installation's log says what it found:
// a changed log, lines the program did not write, a record value it cannot
// use; and its last words name the folders where the installed files stay.
// Nothing is deleted either way.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/commands.h"
#include "app/startup.h"
#include "files/digest.h"
#include "registry/product.h"
#include "support/expect_ok.h"
#include "support/snapshots.h"
#include "unit/install/install_fixture.h"
#include "unit/scenerylist/sample_lists.h"

namespace tolmarin::uninstall::refusal_words_test {
namespace {

namespace mb = platform::mb;
using platform::memory::FileSnapshot;
using platform::memory::ProgramEnded;
using platform::memory::SimulatedCrash;

// Matches the list path the installed world uses, so the expected snapshot can replace that one
// file.
constexpr char kList[] = "C:\\FS95\\scenery\\world.vis";
// The record's full path, as it appears in the expected message texts.
constexpr char kRecord[] = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Ostrel\\Durirezo Orvanne";

struct World : testing::PackageWorld {
  World() {
    // Any box with no queued answer gets Ok by default, so the final report never waits for an
    // answer.
    fake.registry.SetQuerySizeCountsZero(false);
    fake.messageBoxes.SetDefaultAnswer(
        [](const platform::memory::ShownBox&) { return mb::kAnswerOk; });
  }

  // Reads the record's InstallLog value, the path of the log file; it is empty when the value is
  // absent.
  std::string Log() { return Record("InstallLog").value_or(""); }
  // The line a line added to the log is, as the user counts them (from 1).
  int NextLine() {
    // Counting starts at 1 and adds one per '\n', so a log of three CR LF ended lines gives 4, the
    // number a line appended now gets.
    int lines = 1;
    for (char c : LogText()) lines += c == '\n' ? 1 : 0;
    return lines;
  }
  std::string LogText() { return fake.files.ReadFile(Log()).value_or(""); }
  // Changes the byte `at` of line `line` of the log (0: the first; -1: the
  // last).
  void EditLine(int line, std::size_t at) {
    std::string text = LogText();
    std::size_t start = 0;
    // For the last line, the backward search starts at size-3, which skips the final CR LF; +2
    // then steps past the CR LF before it. With "ab\r\ncd\r\n" the search finds 2, so start is 4,
    // the 'c'.
    if (line < 0) start = text.rfind("\r\n", text.size() - 3) + 2;
    for (int i = 0; i < line; ++i) start = text.find("\r\n", start) + 2;
    // The byte flips between 'x' and 'y', so the text always changes, even where the byte was
    // already 'x'.
    text[start + at] = text[start + at] == 'x' ? 'y' : 'x';
    fake.files.WriteFile(Log(), text);
  }

  // The uninstall from a fresh start, as the trash can runs it, Yes to each
  // question; what it said.
  std::vector<std::string> Uninstall() {
    testing::AnswerLanguageDialog(fake);
    // A fresh App on the same fake platform, kept as a member so it lives on after the call.
    again = std::make_unique<app::App>(fake.platform);
    // Boxes shown before this run are skipped, so `told` holds only this run's words.
    const std::size_t first = Boxes().size();
    fake.messageBoxes.QueueAnswer(mb::kAnswerYes);
    fake.messageBoxes.QueueAnswer(mb::kAnswerYes);
    // ProgramEnded is caught because the run may end the program on its own; any other exception
    // escapes and fails the test.
    try {
      app::StartUp(*again);
      app::UninstallScenery(*again);
    } catch (const ProgramEnded&) {
    }
    std::vector<std::string> told;
    for (std::size_t i = first; i < Boxes().size(); ++i) told.push_back(Boxes()[i].text);
    return told;
  }

  std::unique_ptr<app::App> again;
  int appended = 0;  // the first line someone else added to the log
};

// How the words end: what stays, and where.
const std::string kFilesStayIn =
    "No file was deleted or put back: the folder \"C:\\FS95\\Orvanne\" and whatever the "
    "installation copied into the simulator's folder \"C:\\FS95\" or changed there stay as they "
    "are.";
// The ending for cases where the record's scenery folder cannot be used or holds no log, so only
// the simulator's folder is named.
const std::string kFilesStayInSimulator =
    "No file was deleted or put back: whatever the installation copied into the simulator's "
    "folder \"C:\\FS95\" or changed there stays as it is.";

TEST(RefusalWords, AnUninstallWithoutATrustworthyLogSaysWhyAndDeletesNothing) {
  struct Case {
    const char* what;
    std::function<void(World&)> change;
    std::function<std::string(World&)> why;  // the question's first sentence
    std::string stay;                        // the last words
  };
  // The log's name is read when `why` runs, after the change has been made.
  const auto changed = [](World& w) {
    return "The installation log " + w.Log() +
           " was changed since the installation, so nothing it names was deleted.";
  };
  // Returns one expected sentence per value name and registry type.
  const auto notText = [](const char* value, const char* type) {
    return [=](World&) {
      return "The value \"" + std::string(value) + "\" of the installation record " + kRecord +
             " is of type " + type +
             ", not a text of type REG_SZ, so nothing it would name was "
             "deleted.";
    };
  };
  const Case cases[] = {
      {"a line of the log edited", [](World& w) { w.EditLine(5, 3); }, changed, kFilesStayIn},
      {"the log's first line edited", [](World& w) { w.EditLine(0, 16); }, changed, kFilesStayIn},
      {"the log's last line edited", [](World& w) { w.EditLine(-1, 0); }, changed, kFilesStayIn},
      {"the log cut short",
       [](World& w) {
         // Keeps the first half of the log's bytes, which cuts it in the middle of a line.
         const std::string text = w.LogText();
         w.fake.files.WriteFile(w.Log(), text.substr(0, text.size() / 2));
       },
       changed, kFilesStayIn},
      {"lines appended, and a digest taken since",
       [](World& w) {
         // The count is taken before the append, so it is the number of the added line that the
         // message must name.
         w.appended = w.NextLine();
         const std::string text = w.LogText() + "1000\tfile\tC:\\FS95\\FS95.CFG\r\n";
         w.fake.files.WriteFile(w.Log(), text);
         // The digest is recomputed over the new text, so the log matches its digest. The refusal
         // then rests on the added line alone.
         w.fake.registry.SetString(product::kRecordKey, "InstallLogDigest", files::Sha256Hex(text));
       },
       [](World& w) {
         return "The program does not act on the installation log " + w.Log() + ": from its line " +
                std::to_string(w.appended) +
                " on it holds lines the program did not write. Nothing it names was changed.";
       },
       kFilesStayIn},
      {"the scenery folder a number",
       [](World& w) {
         // A four-byte number stored in place of the folder's text.
         w.fake.registry.SetRaw(product::kRecordKey, "InstalledTo", platform::kRegDword,
                                std::string("\1\0\0\0", 4));
       },
       notText("InstalledTo", "REG_DWORD"), kFilesStayInSimulator},
      {"the log's name binary",
       [](World& w) {
         // The same characters as the log's path, but stored as REG_BINARY.
         w.fake.registry.SetRaw(product::kRecordKey, "InstallLog", platform::kRegBinary, w.Log());
       },
       notText("InstallLog", "REG_BINARY"), kFilesStayIn},
      {"the scenery folder empty",
       [](World& w) {
         // As the system stores an empty text: its terminating zero alone.
         w.fake.registry.SetRaw(product::kRecordKey, "InstalledTo", platform::kRegSz,
                                std::string(1, '\0'));
       },
       [](World&) {
         return "The value \"InstalledTo\" of the installation record " + std::string(kRecord) +
                " is empty: it names no scenery folder, so no file was deleted.";
       },
       kFilesStayInSimulator},
      {"the scenery folder deleted by hand",
       [](World& w) {
         // Attributes are reset first on every file under the scenery folder, so no attribute
         // stands in the way of the deletion below.
         for (const std::string& path : w.fake.files.AllPaths()) {
           if (path.rfind("C:\\FS95\\Orvanne\\", 0) == 0 && !w.fake.files.FolderExists(path)) {
             testing::ExpectOk(w.fake.files.SetAttributes(path, platform::attr::kNormal));
           }
         }
         std::vector<std::string> paths = w.fake.files.AllPaths();
         // Walks the paths backwards so that each folder is removed after the entries listed
         // behind it. The prefix has no trailing backslash, so the folder itself goes too.
         for (auto it = paths.rbegin(); it != paths.rend(); ++it) {
           if (it->rfind("C:\\FS95\\Orvanne", 0) != 0) continue;
           testing::ExpectOk(w.fake.files.FolderExists(*it) ? w.fake.files.RemoveFolder(*it)
                                                            : w.fake.files.DeleteFile(*it));
         }
       },
       [](World&) {
         return std::string(
             "The folder \"C:\\FS95\\Orvanne\", named as the scenery's folder, holds no "
             "installation log of this program, so nothing in it was deleted.");
       },
       kFilesStayInSimulator},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    World w;
    w.StartInstalled();
    // The change is made before the expected sentence is built, because that sentence reads the
    // changed world.
    const std::string why = [&] {
      c.change(w);
      return c.why(w);
    }();
    // Every file is expected to stay exactly as the change left it, except the list, which loses
    // our entry.
    FileSnapshot expected = w.fake.files.Snapshot();
    expected[kList] = "file 0x20 " + testing::PackageWorld::ListBytes();
    const std::vector<std::string> told = w.Uninstall();
    // Three boxes are shown; the second is the question and the third is the report, whose text
    // after its first "\r\r" is checked.
    ASSERT_EQ(told.size(), 3u) << ::testing::PrintToString(told);
    EXPECT_EQ(told[1],
              why +
                  "\r\rRemove the installation record, the entry in the system's list of "
                  "removable programs and the scenery's entry in the simulator's scenery list "
                  "all the same?");
    EXPECT_EQ(told[2].substr(told[2].find("\r\r") + 2),
              c.stay + " Remove by hand what you no longer need.");
    EXPECT_SAME_SNAPSHOT(w.fake.files.Snapshot(), expected);
    // The Yes queued in Uninstall still removes the record and the entry in the system's list.
    EXPECT_FALSE(w.fake.registry.KeyExists(product::kRecordKey));
    EXPECT_FALSE(w.fake.registry.KeyExists(product::kUninstallKey));
  }
}

// An uninstall cut short whose log someone added to meanwhile is finished
// by the program's own lines alone: the added line is named once, and
// nothing it names is touched.
TEST(RefusalWords, AnUninstallCutShortIsFinishedByItsOwnLinesAlone) {
  World w;
  w.StartInstalled();
  const std::string log = w.Log();
  w.fake.files.WriteFile("C:\\FS95\\FS95.CFG", "the user's settings");
  // One Yes is queued for the uninstall's question, and the crash ends the uninstall before it
  // finishes.
  w.fake.calls->CrashAfter(8);
  w.fake.messageBoxes.QueueAnswer(mb::kAnswerYes);
  EXPECT_THROW(app::UninstallScenery(w.app), SimulatedCrash);
  w.fake.calls->Restart();
  // After the restart, the unfinished marker must still name the uninstall, or the next start
  // would have nothing to finish.
  ASSERT_EQ(w.fake.registry.GetString(product::kUnfinishedKey, "Work"), "uninstall");
  // The count is taken before the append, so it is the added line's number. Unlike the case above,
  // no digest is written here.
  const int lines = w.NextLine();
  // The added line names FS95.CFG, which holds the user's content, so a check further on can show
  // it was never touched.
  w.fake.files.WriteFile(log, w.LogText() + "1000\tfile\tC:\\FS95\\FS95.CFG\r\n");
  const std::size_t first = w.Boxes().size();

  testing::AnswerLanguageDialog(w.fake);
  app::App again(w.fake.platform);
  try {
    // StartUp alone finishes the interrupted work; no uninstall is asked for here.
    app::StartUp(again);
  } catch (const ProgramEnded&) {
  }
  // On failure, the last box's text is printed to show where the run stopped.
  ASSERT_GE(w.Boxes().size(), first + 2) << w.Boxes().back().text;
  EXPECT_EQ(w.Boxes()[first].text, "From line " + std::to_string(lines) +
                                       " on, the installation log " + log +
                                       " holds lines the program did not write; they were not "
                                       "acted on.");
  EXPECT_EQ(w.Boxes()[first + 1].text,
            "An uninstall of Durirezo Orvanne was interrupted. It has been finished now.");
  EXPECT_EQ(w.fake.files.ReadFile("C:\\FS95\\FS95.CFG"), "the user's settings");
  EXPECT_FALSE(w.fake.registry.KeyExists(product::kUnfinishedKey));
  EXPECT_FALSE(w.fake.registry.KeyExists(product::kRecordKey));
}

}  // namespace
}  // namespace tolmarin::uninstall::refusal_words_test
