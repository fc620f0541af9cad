// The installation log: a text file in the scenery folder that names every
// change the program is about to make in the user's and the simulator's
// folders and in the registry, written before the change. It is what a
// failed or interrupted change is undone from, and what the uninstall
// removes and puts back.
//
// One entry a line, its fields separated by tabs (a Windows path holds
// neither tabs nor line breaks), each line ended by CR LF:
//
//   tolmarin-log 1                          the first line
//   begin  install <language> <scenery folder> <simulator folder>
//          <package folder> made|there      an install starts (it makes the
//                                           scenery folder, or finds it there)
//   begin  season <language> <season>       a season change starts
//   begin  uninstall <language>             an uninstall starts
//   folder <path>                           a folder is about to be made
//   file   <path>                           a file is about to be made new
//   unmade <path>                           ...but something else came there
//                                           first: that file is not ours
//   move   <path> <backup> <attributes>     a file is about to be moved aside
//   copy   <path> <backup> <attributes>     a copy of a file is about to be made
//   copied <path> <backup>                  that copy is complete; the file
//                                           is about to be changed
//   patched <path> <offset> <length> <sha-256>  the patch now holds those bytes
//   key    <key>                            a registry key is about to be made
//   value  <key> <name> <old value>         a registry value is about to be set
//   commit                                  the work is complete
//   undone                                  the work was undone
//
// A last line without its line break was cut short when the program
// stopped; it is not read.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "platform/status.h"

namespace tolmarin::log {

enum class LogKind {
  kBegin,
  kFolder,
  kFile,
  kUnmade,
  kMove,
  kCopy,
  kCopied,
  kPatched,
  kKey,
  kValue,
  kCommit,
  kUndone,
};

// What a piece of work is.
enum class WorkKind { kInstall, kSeason, kUninstall };

struct LogEntry {
  LogKind kind = LogKind::kFile;
  std::vector<std::string> fields;  // as the line gives them, after the kind

  bool operator==(const LogEntry&) const = default;
};

// A registry value as it was before a change: absent, or its type and bytes.
struct OldValue {
  bool present = false;
  std::uint32_t type = 0;
  std::string bytes;

  bool operator==(const OldValue&) const = default;
};

std::string EncodeOldValue(const OldValue& value);
bool DecodeOldValue(const std::string& text, OldValue& value);

std::string AttributesText(std::uint32_t attributes);
std::uint32_t AttributesOf(const std::string& text);

const char* WorkName(WorkKind work);
bool WorkFromName(const std::string& name, WorkKind& work);

// One line, with its CR LF.
std::string FormatLogLine(const LogEntry& entry);

// Every complete line after the first; false when the file is not a log.
bool ParseLog(const std::string& contents, std::vector<LogEntry>& entries);

// The SHA-256 of the log as its last completed work left it: up to the end
// of its last "commit" line; empty when no work in it completed. The record
// keeps it, so that an uninstall acts only on a log nobody changed since.
std::string CommittedDigest(const std::string& contents);

// A log open for appending. Every Append reaches the system before it
// returns (the system's file cache keeps it if the program is killed);
// Flush pushes it to the disk, at the end of each phase of the work.
class LogWriter {
 public:
  // Makes a new log at `path`, which must not exist (never opened if it
  // does: the name cannot be prepared in advance, and a link there is not
  // written through).
  static platform::Status Create(platform::FileSystem& files, const std::string& path,
                                 std::unique_ptr<LogWriter>& writer);
  // Opens an existing log to add to it. A line cut short at its end is
  // closed first, so that the next line starts on its own.
  static platform::Status Reopen(platform::FileSystem& files, const std::string& path,
                                 std::unique_ptr<LogWriter>& writer);

  platform::Status Append(const LogEntry& entry);
  platform::Status Flush();
  platform::Status Close();
  const std::string& Path() const { return path_; }

 private:
  LogWriter(std::string path, std::unique_ptr<platform::BinaryFile> file, std::uint32_t end)
      : path_(std::move(path)), file_(std::move(file)), end_(end) {}
  platform::Status Write(const std::string& text);

  std::string path_;
  std::unique_ptr<platform::BinaryFile> file_;
  std::uint32_t end_;
  bool broken_ = false;  // the last write stopped part-way through its line
};

}  // namespace tolmarin::log
