// What of a log the program trusts: only lines it wrote, in their order,
// marked with the installation's key; and of those, only lines that name
// places the installation can have acted on.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "log/confinement.h"
#include "log/installation_log.h"
#include "platform/memory/memory_file_system.h"

namespace tolmarin::log {
namespace {

namespace st = platform::status;

// The only installation id KeyOf knows; a log written under any other id finds no key at all,
// which is how the case of an installation whose key is gone is made.
constexpr char kId[] = "00112233445566ff";
const std::string kKey(32, 'k');

// Builds the key lookup ParseLog and Reopen call: it hands back the given key for kId and
// kFileNotFound for any other id, so a test picks the key that will be checked against by passing
// it here.
LogKeyLookup KeyOf(const std::string& key) {
  return [key](const std::string& id, std::string& found) {
    if (id != kId) return st::kFileNotFound;
    found = key;
    return st::kOk;
  };
}

std::vector<LogEntry> Entries() {
  return {
      {LogKind::kBegin, {"install", "0", "C:\\FS95\\Orvanne", "C:\\FS95", "D:\\", "made"}},
      {LogKind::kFolder, {"C:\\FS95\\Orvanne\\SCENERY"}},
      {LogKind::kFile, {"C:\\FS95\\Orvanne\\SCENERY\\ORV.BGL"}},
      {LogKind::kFile, {"C:\\FS95\\PILOTS\\ORV1.STN"}},
      {LogKind::kCommit, {}},
  };
}

// Header, then each entry numbered from 1 and marked with id and key; with the defaults this is
// exactly the text that KeyOf(kKey) trusts in full, so it serves as the expected bytes of a log in
// the writer test too.
std::string Written(const std::vector<LogEntry>& entries, const std::string& key = kKey,
                    const std::string& id = kId) {
  std::string text = FormatLogHeader(id, key);
  int number = 1;
  for (const LogEntry& entry : entries) text += FormatLogLine(entry, number++, id, key);
  return text;
}

// The log's lines, to change one as someone else might.
std::vector<std::string> Lines(const std::string& text) {
  // Each piece keeps its own "\r\n", so Joined of the pieces gives back the same bytes and a case
  // can change, swap or drop one line without disturbing the rest.
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find("\r\n", start);
    lines.push_back(text.substr(start, end + 2 - start));
    start = end + 2;
  }
  return lines;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line;
  return text;
}

// One parse and what it must give: the version read from the header, how many entries are trusted
// and which line is named as the first untrusted one.
struct ParseCase {
  const char* what;
  std::function<std::string()> log;
  int version;
  std::size_t trusted;  // lines of the work that count
  int untrustedLine;    // the first that does not, of a line's form (0: none to name)
};

TEST(LogTrust, OnlyTheProgramsOwnLinesInTheirOrderCount) {
  const std::string whole = Written(Entries());
  const std::vector<std::string> lines = Lines(whole);
  const ParseCase cases[] = {
      {"as written", [&] { return whole; }, 2, 5, 0},
      {"a line appended without a mark",
       [&] { return whole + "6\tfile\tC:\\Windows\\win.ini\r\n"; }, 2, 5, 7},
      {"a line appended with a made-up mark",
       [&] { return whole + "6\tfile\tC:\\Windows\\win.ini\t" + std::string(64, 'a') + "\r\n"; }, 2,
       5, 7},
      {"a line whose path was changed",
       [&] {
         std::vector<std::string> changed = lines;
         // Changing a path inside the ORV.BGL line leaves its mark no longer matching, so the
         // reading keeps only the two lines before it.
         changed[3].replace(changed[3].find("ORV.BGL"), 7, "XYZ.BGL");
         return Joined(changed);
       },
       2, 2, 4},
      {"two lines swapped",
       [&] {
         std::vector<std::string> swapped = lines;
         std::swap(swapped[3], swapped[4]);
         return Joined(swapped);
       },
       2, 2, 4},
      {"a line taken out",
       [&] {
         std::vector<std::string> fewer = lines;
         fewer.erase(fewer.begin() + 2);
         return Joined(fewer);
       },
       2, 1, 3},
      {"a line of another installation's log put in",
       [&] {
         std::vector<std::string> mixed = lines;
         mixed[3] = Lines(Written(Entries(), kKey, "ffeeddccbbaa9988"))[3];
         return Joined(mixed);
       },
       2, 2, 4},
      {"the last line cut short (a write that never finished)",
       [&] { return whole.substr(0, whole.size() - 10); }, 2, 4, 0},
      // What a power cut leaves of lines never flushed is no line: it
      // stops the reading without a word, even with a whole line after it.
      {"a line zeroed, the next one whole",
       [&] {
         std::vector<std::string> cut = lines;
         // The zeros keep the line's length, so the commit line after it still sits whole at its
         // own bytes, yet it counts for nothing: trusted stays at 2.
         cut[3] = std::string(cut[3].size(), '\0');
         return Joined(cut);
       },
       2, 2, 0},
      {"a line half zeros",
       [&] {
         std::vector<std::string> cut = lines;
         // Keeps the first 20 bytes and zeros the rest, "\r\n" included; this gives the same
         // outcome as a wholly zeroed line.
         std::fill(cut[3].begin() + 20, cut[3].end(), '\0');
         return Joined(cut);
       },
       2, 2, 0},
      {"junk where a line was",
       [&] {
         std::vector<std::string> cut = lines;
         // Overwrites the line in place with bytes that form no line of the log; like zeros, this
         // stops the reading at 2 entries and names nothing.
         for (std::size_t i = 0; i < cut[3].size(); ++i) cut[3][i] = static_cast<char>(i * 37 + 1);
         return Joined(cut);
       },
       2, 2, 0},
      {"zeros after the last line", [&] { return whole + std::string(300, '\0'); }, 2, 5, 0},
      {"marked with another key", [&] { return Written(Entries(), std::string(32, 'x')); }, 2, 0,
       1},
      {"of an installation whose key is gone",
       [&] { return Written(Entries(), kKey, "0123456789abcdef"); }, 2, 0, 1},
      {"an earlier version's log", [] { return "tolmarin-log 1\r\nbegin\tinstall\r\n"; }, 1, 0, 2},
      {"no log at all", [] { return "MZ\x90\r\n"; }, 0, 0, 0},
      {"empty", [] { return ""; }, 0, 0, 0},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case is read with the right key, so any refusal comes from the bytes alone.
    const ParsedLog parsed = ParseLog(c.log(), KeyOf(kKey));
    EXPECT_EQ(parsed.version, c.version);
    EXPECT_EQ(parsed.entries.size(), c.trusted);
    EXPECT_EQ(parsed.untrustedLine, c.untrustedLine);
    for (std::size_t i = 0; i < parsed.entries.size() && i < Entries().size(); ++i) {
      EXPECT_EQ(parsed.entries[i], Entries()[i]) << "line " << i + 2;
    }
  }
}

// A log read again is judged again: lines read before count only under the
// key they were checked with, and a line changed since is checked anew.
TEST(LogTrust, ALogReadAgainIsCheckedAgainstItsKey) {
  // One log and a changed copy, read in turn below with the right key and then another, to show
  // that no earlier read decides a later one.
  const std::string whole = Written(Entries());
  std::string changed = whole;
  changed.replace(changed.find("ORV1.STN"), 8, "XYZ1.STN");
  const struct {
    const char* what;
    std::string log;
    std::string key;
    std::size_t trusted;
    int untrustedLine;
  } reads[] = {
      {"as written", whole, kKey, 5, 0},
      {"the same bytes, another key", whole, std::string(32, 'x'), 0, 1},
      {"as written again", whole, kKey, 5, 0},
      {"a line changed since", changed, kKey, 3, 5},
      {"as written once more", whole, kKey, 5, 0},
  };
  for (const auto& read : reads) {
    SCOPED_TRACE(read.what);
    const ParsedLog parsed = ParseLog(read.log, KeyOf(read.key));
    EXPECT_EQ(parsed.entries.size(), read.trusted);
    EXPECT_EQ(parsed.untrustedLine, read.untrustedLine);
  }
}

// The next writer cuts the log back to its last trusted line, through the
// handle it checked, and tells of a line of another's among what went; its
// own line then follows the trusted ones. A log whose first line is not the
// program's is left as it is.
TEST(LogTrust, TheNextWriterCutsTheLogBackToItsTrustedLines) {
  const std::string path = "C:\\FS95\\Orvanne\\tolmarin.log";
  const std::string whole = Written(Entries());
  struct Case {
    const char* what;
    std::string tail;
    int named;
  };
  const Case cases[] = {
      {"nothing after", "", 0},
      {"a torn end", "6\tfile\tC:\\FS95\\Orv", 0},
      {"zeros", std::string(700, '\0'), 0},
      {"zeros, then a whole line after them", std::string(90, '\0') + Lines(Written(Entries()))[2],
       0},
      {"a line of another's, then one of the program's form",
       "6\tfile\tC:\\Windows\\win.ini\r\n" + Lines(whole)[2], 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    platform::memory::MemoryFileSystem files;
    files.MakeFolders("C:\\FS95\\Orvanne");
    std::unique_ptr<LogWriter> writer;
    // Create, five Appends and Close leave exactly the text Written gives, which the check further
    // on relies on when it compares against whole + tail.
    ASSERT_EQ(LogWriter::Create(files, path, kId, kKey, writer), st::kOk);
    for (const LogEntry& entry : Entries()) ASSERT_EQ(writer->Append(entry), st::kOk);
    ASSERT_EQ(writer->Close(), st::kOk);
    std::uint32_t done = 0;
    std::unique_ptr<platform::BinaryFile> file;
    ASSERT_EQ(files.Open(path, platform::OpenMode::kReadWrite, file), st::kOk);
    // Writes the tail right after the written log, as text added once the writer had closed.
    ASSERT_EQ(file->Seek(static_cast<std::uint32_t>(whole.size())), st::kOk);
    ASSERT_EQ(file->Write(c.tail.data(), static_cast<std::uint32_t>(c.tail.size()), done), st::kOk);
    ASSERT_EQ(file->Close(), st::kOk);

    // With the wrong key Reopen refuses with kLogNotTrusted, and the next check shows it leaves
    // the file untouched, tail and all.
    EXPECT_EQ(LogWriter::Reopen(files, path, KeyOf(std::string(32, 'x')), writer), kLogNotTrusted);
    EXPECT_EQ(files.ReadFile(path), whole + c.tail);
    // Starts at -1 so the test sees that Reopen sets it, even to 0.
    int named = -1;
    ASSERT_EQ(LogWriter::Reopen(files, path, KeyOf(kKey), writer, &named), st::kOk);
    EXPECT_EQ(named, c.named);
    ASSERT_EQ(writer->Append(LogEntry{LogKind::kUndone, {}}), st::kOk);
    ASSERT_EQ(writer->Close(), st::kOk);
    std::vector<LogEntry> entries = Entries();
    entries.push_back(LogEntry{LogKind::kUndone, {}});
    // The file now equals a log freshly written with six entries: the tail is gone and the undone
    // line is numbered 6, right after the commit.
    EXPECT_EQ(files.ReadFile(path), Written(entries));
  }
}

// Even a line marked with the right key (which a key store readable by
// others would let anyone make) is acted on only where the work can have
// acted.
TEST(LogTrust, LinesNamingPlacesOutsideTheInstallationAreFound) {
  // The two places the work may act in: the installation's folder and the simulator's folder.
  const WorkPlaces places{"C:\\FS95\\Orvanne", "C:\\FS95"};
  const std::string backup = "C:\\FS95\\Orvanne\\tolmarin-0123456789abcdef.bak";
  struct Case {
    LogEntry entry;
    bool confined;
  };
  // Each confined case pairs with refused ones: the check ignores letter case but refuses "..",
  // ".", a short folder name, the "\\?\" and server forms, streams, forward slashes and a trailing
  // space; in the simulator's folder only the listed names and one level under PILOTS pass.
  const Case cases[] = {
      {{LogKind::kFile, {"C:\\FS95\\Orvanne\\TEXTURE\\GRD1.R8"}}, true},
      {{LogKind::kFile, {"c:\\fs95\\pilots\\ORV1.STN"}}, true},
      {{LogKind::kFile, {"C:\\FS95\\scenery\\tolmarin-0123456789abcdef.new"}}, true},
      {{LogKind::kMove, {"C:\\FS95\\VIDEOS\\TOUR.VID", backup + "\\1", "0x21"}}, true},
      {{LogKind::kCopy, {"C:\\FS95\\scenery\\world.vis", backup + "\\2", "0x23"}}, true},
      {{LogKind::kPatched, {"C:\\FS95\\scenery\\munich.bgl", "100", "10", "ab"}}, true},
      {{LogKind::kValue, {"SOFTWARE\\Ostrel\\Durirezo Orvanne", "Season", "(none)"}}, true},
      {{LogKind::kKey, {"SOFTWARE\\Ostrel"}}, true},
      {{LogKind::kFolder, {"C:\\FS95\\Orvanne"}}, true},
      // Outside.
      {{LogKind::kFile, {"C:\\Windows\\win.ini"}}, false},
      {{LogKind::kFile, {"C:\\FS95\\Orvanne2\\x"}}, false},
      {{LogKind::kFile, {"C:\\FS95\\PILOTS\\deeper\\x"}}, false},
      {{LogKind::kFile, {"C:\\FS95\\fs95.exe"}}, false},
      {{LogKind::kFile, {"E:\\FS95\\Orvanne\\x"}}, false},
      {{LogKind::kFile, {"C:\\FS95\\Orvanne\\..\\..\\Windows\\win.ini"}}, false},
      {{LogKind::kFile, {"C:\\FS95\\Orvanne\\.\\x"}}, false},
      {{LogKind::kFile, {"C:\\FS95\\ORVANN~1\\x"}}, false},  // a short name of the folder
      {{LogKind::kFile, {"\\\\?\\C:\\FS95\\Orvanne\\x"}}, false},
      {{LogKind::kFile, {"\\\\server\\share\\Orvanne\\x"}}, false},
      {{LogKind::kFile, {"C:\\FS95\\Orvanne\\x:stream"}}, false},
      {{LogKind::kFile, {"C:/FS95/Orvanne/x"}}, false},
      {{LogKind::kFile, {"C:\\FS95\\Orvanne\\x "}}, false},
      {{LogKind::kFile, {"C:\\FS95\\scenery\\other.bgl"}}, false},
      {{LogKind::kFolder, {"C:\\FS95"}}, false},
      {{LogKind::kMove, {"C:\\FS95\\VIDEOS\\TOUR.VID", "C:\\Windows\\x", "0x20"}}, false},
      {{LogKind::kMove, {"C:\\FS95\\VIDEOS\\TOUR.VID", backup + "\\..\\x", "0x20"}}, false},
      {{LogKind::kCopied, {"C:\\Windows\\win.ini", backup + "\\1"}}, false},
      {{LogKind::kPatched, {"C:\\FS95\\scenery\\world.vis", "0", "1", "ab"}}, false},
      {{LogKind::kValue, {"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run", "x", "(none)"}},
       false},
      {{LogKind::kKey, {"SOFTWARE\\Classes\\exefile"}}, false},
      {{LogKind::kBegin, {"install", "0", "C:\\Windows", "C:\\FS95", "D:\\", "made"}}, false},
  };
  for (const Case& c : cases) {
    // The first field, if any, labels the case; the second is added where there is one, e.g. a
    // move's backup path.
    const std::string named = c.entry.fields.empty() ? "" : c.entry.fields[0];
    SCOPED_TRACE(named + (c.entry.fields.size() > 1 ? " / " + c.entry.fields[1] : ""));
    // The begin and the backup folder line are the same in every case, and the confined cases show
    // they are accepted, so each outcome turns on c.entry; the folder line lets moves into backup
    // + "\\1" pass while backup + "\\..\\x" is still refused.
    std::vector<LogEntry> entries = {
        {LogKind::kBegin, {"install", "0", "C:\\FS95\\Orvanne", "C:\\FS95", "D:\\", "made"}},
        {LogKind::kFolder, {backup}},
        c.entry};
    // A value means some line names a place outside; none means every line is confined.
    const std::optional<OutsideLine> outside = FindOutside(entries, places);
    EXPECT_EQ(!outside.has_value(), c.confined);
  }
}

}  // namespace
}  // namespace tolmarin::log
