// A log that someone else changed: the next start's recovery and the
// uninstall act only on what the program wrote and on the places the
// installation can have changed, and say what they left alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/commands.h"
#include "app/main_window_behaviour.h"
#include "app/startup.h"
#include "log/installation_log.h"
#include "log/log_keys.h"
#include "registry/product.h"
#include "support/expect_ok.h"
#include "unit/install/install_fixture.h"

namespace tolmarin::uninstall::tampered_log_test {
namespace {

namespace mb = platform::mb;
using platform::memory::ProgramEnded;
using platform::memory::SimulatedCrash;

constexpr char kVictim[] = "C:\\Windows\\win.ini";
constexpr char kVictimBytes[] = "the system's own";

struct World : testing::PackageWorld {
  World() {
    fake.registry.SetQuerySizeCountsZero(false);
    fake.files.WriteFile(kVictim, kVictimBytes);
    fake.files.WriteFile("C:\\FS95\\VIDEOS\\TOUR.VID", "the user's tour");
  }

  std::string LogOf(const char* key, const char* value) {
    return fake.registry.GetString(key, value).value_or("");
  }

  // The log's installation and its key, as someone who could read the key
  // store would have them.
  std::string KeyOf(const std::string& log, std::string& id) {
    const std::string text = *fake.files.ReadFile(log);
    id = text.substr(text.find('\t') + 1, 16);
    std::string key;
    testing::ExpectOk(log::FindLogKey(fake.registry, id, key));
    return key;
  }

  int LineCount(const std::string& log) {
    const std::string text = *fake.files.ReadFile(log);
    int lines = 0;
    for (char c : text) lines += c == '\n';
    return lines;
  }

  void Append(const std::string& log, const std::string& text) {
    fake.files.WriteFile(log, *fake.files.ReadFile(log) + text);
  }

  void StartAgain() {
    testing::AnswerLanguageDialog(fake);
    again = std::make_unique<app::App>(fake.platform);
    try {
      app::StartUp(*again);
    } catch (const ProgramEnded&) {
    }
  }

  bool VictimUntouched() { return fake.files.ReadFile(kVictim) == kVictimBytes; }
  std::string AllBoxes() {
    std::string all;
    for (const std::string& text : BoxTexts()) all += text + "\n";
    return all;
  }

  std::unique_ptr<app::App> again;
};

// What someone does to the log, and what the program then says.
struct Tampering {
  const char* what;
  std::function<void(World&, const std::string& log)> change;
  const char* told;  // a part of what the user is told
  bool refused;      // the whole log is left alone (else only the changed tail)
};

std::vector<Tampering> Tamperings() {
  const auto marked = [](World& w, const std::string& log, const std::string& path) {
    std::string id;
    const std::string key = w.KeyOf(log, id);
    w.Append(log, log::FormatLogLine(log::LogEntry{log::LogKind::kFile, {path}}, w.LineCount(log),
                                     id, key));
  };
  return {
      {"a line appended without a mark",
       [](World& w, const std::string& log) {
         w.Append(log, std::to_string(w.LineCount(log)) + "\tfile\t" + kVictim + "\r\n");
       },
       "holds lines the program did not write", false},
      {"a marked line naming a place outside",
       [=](World& w, const std::string& log) { marked(w, log, kVictim); },
       "names C:\\Windows\\win.ini", true},
      {"a marked line climbing out of the scenery folder",
       [=](World& w, const std::string& log) {
         marked(w, log, "C:\\FS95\\Orvanne\\..\\..\\Windows\\win.ini");
       },
       "no place this installation can have changed", true},
      {"the log replaced by another installation's",
       [](World& w, const std::string& log) {
         const std::string key(32, 'x');
         std::string text = log::FormatLogHeader("0123456789abcdef", key);
         text += log::FormatLogLine(
             log::LogEntry{log::LogKind::kBegin,
                           {"install", "0", "C:\\FS95\\Orvanne", "C:\\FS95", "D:\\", "made"}},
             1, "0123456789abcdef", key);
         text += log::FormatLogLine(log::LogEntry{log::LogKind::kFile, {kVictim}}, 2,
                                    "0123456789abcdef", key);
         w.fake.files.WriteFile(log, text);
       },
       "belongs to another installation", true},
  };
}

TEST(TamperedLog, RecoveryActsOnlyOnTheProgramsLinesInsideTheInstallation) {
  for (const Tampering& tampering : Tamperings()) {
    SCOPED_TRACE(tampering.what);
    World w;
    w.Start();
    w.fake.calls->CrashAfter(60);  // the install is killed part-way
    w.fake.messageBoxes.QueueAnswer(mb::kAnswerYes);
    EXPECT_THROW(app::InstallScenery(w.app), SimulatedCrash);
    w.fake.calls->Restart();  // the machine is up again; someone changes the log
    const std::string log = w.LogOf(product::kUnfinishedKey, "Log");
    ASSERT_FALSE(log.empty());
    tampering.change(w, log);
    const auto files = w.fake.files.Snapshot();

    w.StartAgain();
    EXPECT_TRUE(w.VictimUntouched());
    EXPECT_NE(w.AllBoxes().find(tampering.told), std::string::npos) << w.AllBoxes();
    if (tampering.refused) {
      // Nothing it names was changed, and the next start asks again.
      EXPECT_EQ(w.fake.files.Snapshot(), files);
      EXPECT_TRUE(w.fake.registry.KeyExists(product::kUnfinishedKey));
    } else {
      // The install undone as far as its own lines go.
      EXPECT_FALSE(w.fake.files.FolderExists("C:\\FS95\\Orvanne\\TEXTURE"));
      EXPECT_EQ(w.fake.files.ReadFile("C:\\FS95\\VIDEOS\\TOUR.VID"), "the user's tour");
    }
  }
}

// A log written over with bytes that are no line at all, while the install
// had copied files: a cut cannot leave that (the log's first line is on the
// disk before the first copy), so the user is told, as of a log that is
// gone, what the folder holds; nothing else is touched and no start asks
// again.
TEST(TamperedLog, ALogWrittenOverWithJunkIsToldAsGone) {
  World w;
  w.Start();
  w.fake.calls->CrashAfter(60);
  w.fake.messageBoxes.QueueAnswer(mb::kAnswerYes);
  EXPECT_THROW(app::InstallScenery(w.app), SimulatedCrash);
  w.fake.calls->Restart();
  const std::string log = w.LogOf(product::kUnfinishedKey, "Log");
  ASSERT_FALSE(log.empty());
  w.fake.files.WriteFile(log, std::string(300, '\x9c'));

  w.StartAgain();
  EXPECT_NE(w.AllBoxes().find("is gone"), std::string::npos) << w.AllBoxes();
  EXPECT_NE(w.AllBoxes().find("The folder C:\\FS95\\Orvanne still holds: "), std::string::npos)
      << w.AllBoxes();
  EXPECT_TRUE(w.VictimUntouched());
  EXPECT_TRUE(w.fake.files.FolderExists("C:\\FS95\\Orvanne\\TEXTURE"));
  EXPECT_FALSE(w.fake.registry.KeyExists(product::kUnfinishedKey));
}

// A season change on a log someone added to: the added lines are named
// once, never acted on, and cut off; the change goes through, and the next
// one says nothing of them.
TEST(TamperedLog, ASeasonChangeNamesLinesAddedToItsLogOnceAndGoesOn) {
  World w;
  w.StartInstalled();
  const std::string log = w.LogOf(product::kRecordKey, "InstallLog");
  const std::string trusted = *w.fake.files.ReadFile(log);
  const int line = w.LineCount(log) + 1;
  w.Append(log, std::to_string(line - 1) + "\tfile\t" + kVictim + "\r\n");
  for (const std::int16_t season : {std::int16_t{2}, std::int16_t{3}}) {
    const std::size_t first = w.BoxTexts().size();
    app::HighlightSeason(w.app, season);
    w.fake.messageBoxes.QueueAnswer(mb::kAnswerYes);
    app::InstallASeason(w.app);
    EXPECT_EQ(w.fake.registry.GetString(product::kRecordKey, "Season"), std::to_string(season));
    const std::vector<std::string> all = w.BoxTexts();
    const std::vector<std::string> told(all.begin() + static_cast<std::ptrdiff_t>(first),
                                        all.end());
    const std::string named = "From line " + std::to_string(line) + " on, the installation log " +
                              log +
                              " holds lines the program did not write; they were not acted on.";
    EXPECT_EQ(std::count(told.begin(), told.end(), named), season == 2 ? 1 : 0)
        << ::testing::PrintToString(told);
  }
  EXPECT_TRUE(w.VictimUntouched());
  const std::string now = *w.fake.files.ReadFile(log);
  EXPECT_EQ(now.substr(0, trusted.size()), trusted);
  EXPECT_EQ(now.find(kVictim), std::string::npos);
}

TEST(TamperedLog, TheUninstallDeletesNothingByALogChangedSince) {
  for (const Tampering& tampering : Tamperings()) {
    SCOPED_TRACE(tampering.what);
    World w;
    w.StartInstalled();
    const std::string log = w.LogOf(product::kRecordKey, "InstallLog");
    tampering.change(w, log);
    // Asked whether to take the record and the entries away without the
    // log, the user says No.
    w.fake.messageBoxes.QueueAnswer(mb::kAnswerYes);
    w.fake.messageBoxes.QueueAnswer(mb::kAnswerNo);
    try {
      app::UninstallScenery(w.app);
    } catch (const ProgramEnded&) {
    }
    EXPECT_TRUE(w.VictimUntouched());
    EXPECT_TRUE(w.fake.files.FolderExists("C:\\FS95\\Orvanne\\TEXTURE"));
    EXPECT_EQ(w.fake.files.ReadFile("C:\\FS95\\VIDEOS\\TOUR.VID"), "VID/TOUR.VID bytes");
  }
}

}  // namespace
}  // namespace tolmarin::uninstall::tampered_log_test
