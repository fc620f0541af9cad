#include "log/installation_log.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <limits>
#include <mutex>
#include <string_view>

#include "files/checked_files.h"
#include "files/digest.h"
#include "files/file_helpers.h"

namespace tolmarin::log {

namespace {

namespace st = platform::status;

struct KindName {
  LogKind kind;
  const char* name;
};

constexpr std::array<KindName, 13> kKindNames = {{
    {LogKind::kBegin, "begin"},
    {LogKind::kFolder, "folder"},
    {LogKind::kFile, "file"},
    {LogKind::kUnmade, "unmade"},
    {LogKind::kStamp, "stamp"},
    {LogKind::kMove, "move"},
    {LogKind::kCopy, "copy"},
    {LogKind::kCopied, "copied"},
    {LogKind::kPatched, "patched"},
    {LogKind::kKey, "key"},
    {LogKind::kValue, "value"},
    {LogKind::kCommit, "commit"},
    {LogKind::kUndone, "undone"},
}};

// How many fields each kind has after its name, at least and at most; a
// most of -1 for any number.
struct FieldRange {
  int least;
  int most;
};

FieldRange FieldsOf(LogKind kind) {
  switch (kind) {
    case LogKind::kBegin:
      return {1, -1};
    case LogKind::kFolder:
    case LogKind::kFile:
    case LogKind::kUnmade:
    case LogKind::kKey:
      return {1, 1};
    case LogKind::kStamp:
    case LogKind::kCopy:
    case LogKind::kValue:
      return {3, 3};
    case LogKind::kMove:
      return {3, 4};  // the backup's digest since it is written down; not in earlier logs
    case LogKind::kCopied:
      return {2, 3};  // the same
    case LogKind::kPatched:
      return {4, 4};
    case LogKind::kCommit:
    case LogKind::kUndone:
      return {0, 0};
  }
  return {0, 0};
}

std::vector<std::string> SplitTabs(std::string_view line) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t tab = line.find('\t', start);
    parts.emplace_back(
        line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
    if (tab == std::string_view::npos) return parts;
    start = tab + 1;
  }
}

bool ParseLine(std::string_view line, LogEntry& entry) {
  std::vector<std::string> parts = SplitTabs(line);
  for (const KindName& known : kKindNames) {
    if (parts[0] != known.name) continue;
    const FieldRange range = FieldsOf(known.kind);
    const int count = static_cast<int>(parts.size()) - 1;
    if (count < range.least || (range.most >= 0 && count > range.most)) return false;
    entry.kind = known.kind;
    entry.fields.assign(parts.begin() + 1, parts.end());
    return true;
  }
  return false;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string EncodeOldValue(const OldValue& value) {
  if (!value.present) return "-";
  static const char kDigits[] = "0123456789abcdef";
  std::string text = std::to_string(value.type) + ":";
  for (unsigned char byte : value.bytes) {
    text += kDigits[byte >> 4];
    text += kDigits[byte & 0xF];
  }
  return text;
}

bool DecodeOldValue(const std::string& text, OldValue& value) {
  if (text == "-") {
    value = OldValue{};
    return true;
  }
  const std::size_t colon = text.find(':');
  if (colon == std::string::npos || colon == 0 || (text.size() - colon - 1) % 2 != 0) return false;
  OldValue read;
  read.present = true;
  for (std::size_t i = 0; i < colon; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    read.type = read.type * 10 + static_cast<std::uint32_t>(text[i] - '0');
  }
  for (std::size_t i = colon + 1; i < text.size(); i += 2) {
    const int high = HexDigit(text[i]);
    const int low = HexDigit(text[i + 1]);
    if (high < 0 || low < 0) return false;
    read.bytes += static_cast<char>(high * 16 + low);
  }
  value = read;
  return true;
}

std::string AttributesText(std::uint32_t attributes) {
  char text[16];
  std::snprintf(text, sizeof text, "%x", static_cast<unsigned>(attributes));
  return text;
}

std::uint32_t AttributesOf(const std::string& text) {
  std::uint32_t value = 0;
  for (char c : text) {
    const int digit = HexDigit(c);
    if (digit < 0) return 0;
    value = value * 16 + static_cast<std::uint32_t>(digit);
  }
  return value;
}

std::vector<std::string> StampFields(const platform::FileStamp& stamp) {
  return {std::to_string(stamp.size), std::to_string(stamp.lastWrite)};
}

bool StampOf(const std::vector<std::string>& fields, platform::FileStamp& stamp) {
  const auto number = [](const std::string& text, std::uint64_t& value) {
    if (text.empty() || text.size() > 20) return false;
    value = 0;
    for (char c : text) {
      if (c < '0' || c > '9') return false;
      const auto digit = static_cast<std::uint64_t>(c - '0');
      if (value > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) return false;
      value = value * 10 + digit;
    }
    return true;
  };
  platform::FileStamp read;
  if (fields.size() != 3 || !number(fields[1], read.size) || !number(fields[2], read.lastWrite)) {
    return false;
  }
  stamp = read;
  return true;
}

const char* WorkName(WorkKind work) {
  switch (work) {
    case WorkKind::kInstall:
      return "install";
    case WorkKind::kSeason:
      return "season";
    case WorkKind::kUninstall:
      return "uninstall";
    case WorkKind::kRepair:
      return "repair";
  }
  return "";
}

bool WorkFromName(const std::string& name, WorkKind& work) {
  for (WorkKind kind :
       {WorkKind::kInstall, WorkKind::kSeason, WorkKind::kUninstall, WorkKind::kRepair}) {
    if (name == WorkName(kind)) {
      work = kind;
      return true;
    }
  }
  return false;
}

namespace {

constexpr std::string_view kHeaderV1 = "tolmarin-log 1";
constexpr std::string_view kHeaderV2 = "tolmarin-log 2";

const char* NameOfKind(LogKind kind) {
  for (const KindName& known : kKindNames) {
    if (known.kind == kind) return known.name;
  }
  return "";
}

// What a line's hash covers: the installation, the line's number, its text.
std::string MarkMessage(const std::string& id, int number, std::string_view text) {
  std::string message = id;
  message += '\t';
  message += std::to_string(number);
  message += '\t';
  message += text;
  return message;
}

std::string Mark(const std::string& key, const std::string& id, int number, std::string_view text) {
  return files::HmacSha256Hex(key, MarkMessage(id, number, text));
}

// The bytes of the log whose marks were checked last, and the key they were
// checked with. One piece of work reads its log several times (to add to
// it, to finish it, to undo it, at the next start), each time with the
// lines read before and a few more: a line whose bytes, and every byte
// before them, are the ones checked before under the same key has the same
// mark, and is not hashed again. Anything else is checked.
class CheckedLines {
 public:
  // How many bytes at the start of `contents` were checked under `key`.
  std::size_t Known(const std::string& key, const std::string& contents) {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (key != key_) return 0;
    const std::size_t size = std::min(bytes_.size(), contents.size());
    return static_cast<std::size_t>(
        std::mismatch(bytes_.begin(), bytes_.begin() + static_cast<std::ptrdiff_t>(size),
                      contents.begin())
            .first -
        bytes_.begin());
  }

  void Remember(const std::string& key, std::string_view checked) {
    const std::lock_guard<std::mutex> lock(mutex_);
    key_ = key;
    bytes_.assign(checked);
  }

 private:
  std::mutex mutex_;
  std::string key_;
  std::string bytes_;
};

CheckedLines& Checked() {
  static CheckedLines checked;
  return checked;
}

// The lines of `contents`: each complete line without its CR LF, and where
// the next one starts. A last line without its line break is left out.
struct Line {
  std::string_view text;
  std::string_view withEnd;  // with its CR, when it has one
  std::uint32_t end;
};

std::vector<Line> CompleteLines(const std::string& contents) {
  std::vector<Line> lines;
  std::size_t start = 0;
  while (start < contents.size()) {
    const std::size_t end = contents.find('\n', start);
    if (end == std::string::npos) break;  // cut short: the change it names was never made
    const std::string_view withEnd(contents.data() + start, end - start);
    std::string_view line = withEnd;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back({line, withEnd, static_cast<std::uint32_t>(end + 1)});
    start = end + 1;
  }
  return lines;
}

bool ParseNumber(std::string_view text, int& number) {
  if (text.empty() || text.size() > 9) return false;
  number = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    number = number * 10 + (c - '0');
  }
  return true;
}

// Whether a line that is not the program's has the form of one: a number,
// a tab, and text to its CR LF with no other byte below a space. Someone
// put such a line there; anything else (zeros, junk, a line a power cut
// tore) is no line at all.
bool HasLineForm(std::string_view text) {
  if (text.empty() || text.back() != '\r') return false;
  text.remove_suffix(1);
  for (char c : text) {
    if (static_cast<unsigned char>(c) < 0x20 && c != '\t') return false;
  }
  const std::size_t tab = text.find('\t');
  int number = 0;
  return tab != std::string_view::npos && ParseNumber(text.substr(0, tab), number);
}

}  // namespace

std::string FormatLogLine(const LogEntry& entry, int number, const std::string& id,
                          const std::string& key) {
  std::string text = std::to_string(number) + "\t" + NameOfKind(entry.kind);
  for (const std::string& field : entry.fields) text += "\t" + field;
  const std::string mark = Mark(key, id, number, text);
  return text + "\t" + mark + "\r\n";
}

std::string FormatLogHeader(const std::string& id, const std::string& key) {
  std::string text = std::string(kHeaderV2) + "\t" + id;
  const std::string mark = Mark(key, id, 0, text);
  return text + "\t" + mark + "\r\n";
}

ParsedLog ParseLog(const std::string& contents, const LogKeyLookup& keyOf) {
  const std::vector<Line> lines = CompleteLines(contents);
  ParsedLog parsed;
  if (lines.empty()) return parsed;
  if (lines[0].text == kHeaderV1) {
    // An earlier version's log: its lines carry no mark to trust them by.
    parsed.version = 1;
    parsed.untrustedLine = 2;
    return parsed;
  }
  // The first line names the installation and is marked like the others.
  const std::vector<std::string> header = SplitTabs(lines[0].text);
  if (header.size() != 3 || header[0] != kHeaderV2 || header[1].empty()) return parsed;
  parsed.version = 2;
  parsed.id = header[1];
  std::string key;
  if (keyOf(parsed.id, key) != platform::status::kOk) {
    parsed.untrustedLine = 1;
    return parsed;
  }
  const files::HmacSha256Key marker(key);
  const std::size_t known = Checked().Known(key, contents);
  const auto marked = [&](std::size_t line, int number, std::string_view body,
                          std::string_view mark) {
    return lines[line].end <= known ||
           files::SameMark(marker.Hex(MarkMessage(parsed.id, number, body)), mark);
  };
  if (!marked(0, 0, lines[0].text.substr(0, lines[0].text.rfind('\t')), header[2])) {
    parsed.untrustedLine = 1;
    return parsed;
  }
  parsed.trustedEnd = lines[0].end;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::string_view text = lines[i].text;
    const std::size_t tab = text.rfind('\t');
    const std::string_view body = tab == std::string_view::npos ? text : text.substr(0, tab);
    const std::string_view mark = tab == std::string_view::npos ? "" : text.substr(tab + 1);
    int number = 0;
    LogEntry entry;
    const std::size_t first = body.find('\t');
    const bool ours = tab != std::string_view::npos && first != std::string_view::npos &&
                      ParseNumber(body.substr(0, first), number) && number == static_cast<int>(i) &&
                      marked(i, number, body, mark) && ParseLine(body.substr(first + 1), entry);
    if (!ours) {
      if (HasLineForm(lines[i].withEnd)) parsed.untrustedLine = static_cast<int>(i) + 1;
      break;
    }
    entry.line = static_cast<int>(i) + 1;
    parsed.entries.push_back(std::move(entry));
    parsed.trustedEnd = lines[i].end;
  }
  Checked().Remember(key, std::string_view(contents).substr(0, parsed.trustedEnd));
  return parsed;
}

bool BeginsWithHeaderLine(const std::string& contents) {
  const std::vector<Line> lines = CompleteLines(contents);
  if (lines.empty()) return false;
  const std::string_view text = lines[0].text;
  constexpr std::string_view kStart = "tolmarin-log";
  return text.substr(0, kStart.size()) == kStart &&
         std::none_of(text.begin(), text.end(),
                      [](char c) { return static_cast<unsigned char>(c) < 0x20 && c != '\t'; });
}

platform::Status LogWriter::Create(platform::FileSystem& files, const std::string& path,
                                   const std::string& id, const std::string& key,
                                   std::unique_ptr<LogWriter>& writer) {
  std::unique_ptr<platform::BinaryFile> file;
  if (platform::Status status =
          files::CreateNewFileAt(files, path, platform::Access::kPrivate, file);
      status != st::kOk) {
    return status;
  }
  writer.reset(new LogWriter(path, std::move(file), 0, id, key, 1));
  if (platform::Status status = writer->Write(FormatLogHeader(id, key)); status != st::kOk) {
    platform::IgnoreResult(writer->file_->Delete());  // made just now, it holds nothing
    writer.reset();
    return status;
  }
  return st::kOk;
}

platform::Status LogWriter::Reopen(platform::FileSystem& files, const std::string& path,
                                   const LogKeyLookup& keyOf, std::unique_ptr<LogWriter>& writer,
                                   int* untrustedLine) {
  std::unique_ptr<platform::BinaryFile> file;
  if (platform::Status status = files.Open(path, platform::OpenMode::kReadWrite, file);
      status != st::kOk) {
    return status;
  }
  if (platform::Status status = files::CheckWhereNamed(files, *file, path); status != st::kOk) {
    return status;
  }
  if (platform::Status status = files::CheckProtected(*file); status != st::kOk) return status;
  std::string contents;
  if (platform::Status status = files::ReadAll(*file, contents); status != st::kOk) return status;
  const ParsedLog parsed = ParseLog(contents, keyOf);
  // Nothing is added to a log whose first line is not the program's.
  if (parsed.version != 2 || parsed.trustedEnd == 0) return kLogNotTrusted;
  std::string key;
  if (keyOf(parsed.id, key) != st::kOk) return kLogNotTrusted;
  // Nothing after the last trusted line is ever acted on, so it goes (a
  // torn end, what a power cut left of lines never flushed, lines someone
  // else wrote): the next line must follow a trusted one.
  if (untrustedLine != nullptr) *untrustedLine = parsed.untrustedLine;
  if (parsed.trustedEnd != contents.size()) {
    if (platform::Status status = file->Truncate(parsed.trustedEnd); status != st::kOk)
      return status;
  }
  writer.reset(new LogWriter(path, std::move(file), parsed.trustedEnd, parsed.id, key,
                             static_cast<int>(parsed.entries.size()) + 1));
  return st::kOk;
}

platform::Status LogWriter::Write(const std::string& line) {
  // A write that failed part-way left part of its line: it goes first, so
  // that no line follows one the reading would stop at.
  if (broken_) {
    if (platform::Status status = file_->Truncate(end_); status != st::kOk) return status;
    broken_ = false;
  }
  if (platform::Status status = file_->Seek(end_); status != st::kOk) return status;
  std::uint32_t done = 0;
  const auto size = static_cast<std::uint32_t>(line.size());
  const platform::Status status = file_->Write(line.data(), size, done);
  if (status == st::kOk && done == size) {
    end_ += done;
    return st::kOk;
  }
  broken_ = done > 0 || status != st::kOk;
  return status != st::kOk ? status : st::kHandleDiskFull;
}

platform::Status LogWriter::Append(const LogEntry& entry) {
  const platform::Status status = Write(FormatLogLine(entry, next_, id_, key_));
  if (status == st::kOk) ++next_;
  return status;
}

platform::Status LogWriter::Flush() { return file_->Flush(); }

platform::Status LogWriter::Close() { return file_->Close(); }

}  // namespace tolmarin::log
