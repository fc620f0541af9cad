#include "log/installation_log.h"

#include <array>
#include <cstdio>
#include <string_view>

#include "files/digest.h"
#include "files/file_helpers.h"

namespace tolmarin::log {

namespace {

namespace st = platform::status;

constexpr std::string_view kFirstLine = "tolmarin-log 1";

struct KindName {
  LogKind kind;
  const char* name;
};

constexpr std::array<KindName, 12> kKindNames = {{
    {LogKind::kBegin, "begin"},
    {LogKind::kFolder, "folder"},
    {LogKind::kFile, "file"},
    {LogKind::kUnmade, "unmade"},
    {LogKind::kMove, "move"},
    {LogKind::kCopy, "copy"},
    {LogKind::kCopied, "copied"},
    {LogKind::kPatched, "patched"},
    {LogKind::kKey, "key"},
    {LogKind::kValue, "value"},
    {LogKind::kCommit, "commit"},
    {LogKind::kUndone, "undone"},
}};

// How many fields each kind has after its name; -1 for any number.
int FieldCount(LogKind kind) {
  switch (kind) {
    case LogKind::kBegin:
      return -1;
    case LogKind::kFolder:
    case LogKind::kFile:
    case LogKind::kUnmade:
    case LogKind::kKey:
      return 1;
    case LogKind::kMove:
    case LogKind::kCopy:
      return 3;
    case LogKind::kCopied:
      return 2;
    case LogKind::kPatched:
      return 4;
    case LogKind::kValue:
      return 3;
    case LogKind::kCommit:
    case LogKind::kUndone:
      return 0;
  }
  return 0;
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
    const int count = FieldCount(known.kind);
    if (count >= 0 && static_cast<int>(parts.size()) - 1 != count) return false;
    if (known.kind == LogKind::kBegin && parts.size() < 2) return false;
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

const char* WorkName(WorkKind work) {
  switch (work) {
    case WorkKind::kInstall:
      return "install";
    case WorkKind::kSeason:
      return "season";
    case WorkKind::kUninstall:
      return "uninstall";
  }
  return "";
}

bool WorkFromName(const std::string& name, WorkKind& work) {
  for (WorkKind kind : {WorkKind::kInstall, WorkKind::kSeason, WorkKind::kUninstall}) {
    if (name == WorkName(kind)) {
      work = kind;
      return true;
    }
  }
  return false;
}

std::string FormatLogLine(const LogEntry& entry) {
  std::string line;
  for (const KindName& known : kKindNames) {
    if (known.kind == entry.kind) line = known.name;
  }
  for (const std::string& field : entry.fields) line += "\t" + field;
  return line + "\r\n";
}

bool ParseLog(const std::string& contents, std::vector<LogEntry>& entries) {
  entries.clear();
  std::size_t start = 0;
  bool first = true;
  while (start < contents.size()) {
    const std::size_t end = contents.find('\n', start);
    if (end == std::string::npos) break;  // cut short: the change it names was never made
    std::string_view line(contents.data() + start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    start = end + 1;
    if (first) {
      if (line != kFirstLine) return false;
      first = false;
      continue;
    }
    LogEntry entry;
    // A line the program did not write whole (a cut that a later line then
    // closed) names no change of its own.
    if (ParseLine(line, entry)) entries.push_back(std::move(entry));
  }
  return !first;
}

std::string CommittedDigest(const std::string& contents) {
  const std::string last = "\ncommit\r\n";
  const std::size_t commit = contents.rfind(last);
  if (commit == std::string::npos) return {};
  return files::Sha256Hex(std::string_view(contents).substr(0, commit + last.size()));
}

platform::Status LogWriter::Create(platform::FileSystem& files, const std::string& path,
                                   std::unique_ptr<LogWriter>& writer) {
  std::unique_ptr<platform::BinaryFile> file;
  if (platform::Status status = files.Open(path, platform::OpenMode::kCreateNew, file);
      status != st::kOk) {
    return status;
  }
  writer.reset(new LogWriter(path, std::move(file), 0));
  if (platform::Status status = writer->Write(std::string(kFirstLine) + "\r\n");
      status != st::kOk) {
    writer.reset();
    platform::IgnoreResult(files.DeleteFile(path));  // made just now, it holds nothing
    return status;
  }
  return st::kOk;
}

platform::Status LogWriter::Reopen(platform::FileSystem& files, const std::string& path,
                                   std::unique_ptr<LogWriter>& writer) {
  std::string contents;
  std::uint32_t length = 0;
  if (platform::Status status = files::ReadWholeFile(files, path, contents, length);
      status != st::kOk) {
    return status;
  }
  std::unique_ptr<platform::BinaryFile> file;
  if (platform::Status status = files.Open(path, platform::OpenMode::kReadWrite, file);
      status != st::kOk) {
    return status;
  }
  writer.reset(new LogWriter(path, std::move(file), length));
  writer->broken_ = !contents.empty() && contents.back() != '\n';
  return st::kOk;
}

platform::Status LogWriter::Write(const std::string& line) {
  // After a write that failed part-way, the next line starts on a line of
  // its own, so that the broken one cannot swallow it.
  const std::string text = broken_ ? "\r\n" + line : line;
  if (platform::Status status = file_->Seek(end_); status != st::kOk) return status;
  std::uint32_t done = 0;
  const auto size = static_cast<std::uint32_t>(text.size());
  const platform::Status status = file_->Write(text.data(), size, done);
  end_ += done;
  if (status == st::kOk && done == size) {
    broken_ = false;
    return st::kOk;
  }
  broken_ = broken_ || done > 0;
  return status != st::kOk ? status : st::kHandleDiskFull;
}

platform::Status LogWriter::Append(const LogEntry& entry) { return Write(FormatLogLine(entry)); }

platform::Status LogWriter::Flush() { return file_->Flush(); }

platform::Status LogWriter::Close() { return file_->Close(); }

}  // namespace tolmarin::log
