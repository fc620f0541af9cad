// The installation log: a text file in the scenery folder that names every
// change the program is about to make in the user's and the simulator's
// folders and in the registry, written before the change. It is what a
// failed or interrupted change is undone from, and what the uninstall
// removes and puts back.
//
// The log sits in a folder others may write into, and the program acts on
// it as an administrator, so a line counts only if the program wrote it:
// every line carries its number and a keyed hash (HMAC-SHA-256) of the
// installation's id, its number and its text, under a key only
// administrators can read (log_keys.h). Reading stops at the first line
// whose number or hash is not right: nothing from there on is acted on.
// The log itself is made with an access list that lets only administrators
// change it.
//
// One entry a line, its fields separated by tabs (a Windows path holds
// neither tabs nor line breaks), each line ended by CR LF:
//
//   tolmarin-log 2 <id> <hash>              the first line (number 0): the
//                                           installation the log belongs to
//   <n> <kind> <fields...> <hash>           every other line, numbered on
//                                           from 1; the kinds:
//   begin  install <language> <scenery folder> <simulator folder>
//          <package folder> made|there      an install starts (it makes the
//                                           scenery folder, or finds it there)
//   begin  season <language> <season>       a season change starts
//   begin  uninstall <language>             an uninstall starts
//   folder <path>                           a folder is about to be made
//   file   <path>                           a file is about to be made new
//   unmade <path>                           ...but something else came there
//                                           first: that file is not ours
//   stamp  <path> <size> <last-write>       the file just made is complete:
//                                           its size and last-write time (as
//                                           platform::FileStamp counts them),
//                                           by which the uninstall tells
//                                           whether someone changed it since
//   move   <path> <backup> <attributes> <sha-256>
//                                           a file with those bytes is about
//                                           to be moved aside
//   copy   <path> <backup> <attributes>     a copy of a file is about to be made
//   copied <path> <backup> <sha-256>        that copy, with those bytes, is
//                                           complete; the file is about to be
//                                           changed
//   patched <path> <offset> <length> <sha-256>  the patch now holds those bytes
//   key    <key>                            a registry key is about to be made
//   value  <key> <name> <old value>         a registry value is about to be set
//   commit                                  the work is complete
//   undone                                  the work was undone
//
// A backup comes back only while it holds the bytes its line names: the
// backup folder is private, but a drive without access lists keeps nobody
// out. Logs of earlier builds have "move" and "copied" lines without the
// digest; their backups come back as they always did, trusted for the
// private folder they are in (checked where the drive keeps access lists).
//
// A last line without its line break was cut short when the program
// stopped; it is not read. Neither is anything after a line the program
// did not write; the next writer cuts it off. A log of the earlier form ("tolmarin-log 1", no
// numbers, no hashes) has no line the program can trust.
#pragma once

#include <cstdint>
#include <functional>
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
  kStamp,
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
enum class WorkKind { kInstall, kSeason, kUninstall, kRepair };

struct LogEntry {
  LogKind kind = LogKind::kFile;
  std::vector<std::string> fields;  // as the line gives them, after the kind
  int line = 0;                     // its number in the log, when it was read from one

  bool operator==(const LogEntry& other) const {
    return kind == other.kind && fields == other.fields;
  }
};

// What a log holds that the program can trust.
struct ParsedLog {
  int version = 0;  // 2; 1 for an earlier version's; 0 when the text is no log at all
  std::string id;   // the installation the log belongs to (version 2)
  // Every complete line of the program's, in order, up to the first that is not.
  std::vector<LogEntry> entries;
  // The number of the first complete line the program did not write, a
  // line out of order included, when it has the form of a line (0: none).
  // Nothing from there on counts, nor from bytes that are no line at all
  // (zeros, junk, a line torn by a power cut), which are not named.
  int untrustedLine = 0;
  std::uint32_t trustedEnd = 0;  // the byte just after the last line that counts
};

// The key that marks the lines of the installation `id`: kOk with the key,
// or why there is none to trust.
using LogKeyLookup = std::function<platform::Status(const std::string& id, std::string& key)>;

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

// The fields of a "stamp" line after its path, and back; false for fields
// the program did not write.
std::vector<std::string> StampFields(const platform::FileStamp& stamp);
bool StampOf(const std::vector<std::string>& fields, platform::FileStamp& stamp);

const char* WorkName(WorkKind work);
bool WorkFromName(const std::string& name, WorkKind& work);

// Line `number` of the installation `id` with its CR LF, marked with `key`.
std::string FormatLogLine(const LogEntry& entry, int number, const std::string& id,
                          const std::string& key);
// The first line of a log of the installation `id`.
std::string FormatLogHeader(const std::string& id, const std::string& key);

// Reads a log: its lines count up to the first that is not the program's;
// `keyOf` gives the key of the log's installation (a log whose key cannot
// be had keeps no line).
ParsedLog ParseLog(const std::string& contents, const LogKeyLookup& keyOf);

// Whether `contents` begin with a line of the form of a log's first line,
// whoever wrote it: "tolmarin-log", then text to its line break with no
// byte below a space but tabs. Without one they hold no line at all
// (zeros, junk, a first line cut short).
bool BeginsWithHeaderLine(const std::string& contents);

// ERROR_DATA_CHECKSUM_ERROR: a log holds lines the program did not write.
inline constexpr platform::Status kLogNotTrusted = 323;

// A log open for appending. Every Append reaches the system before it
// returns (the system's file cache keeps it if the program is killed);
// Flush pushes it to the disk.
class LogWriter {
 public:
  // Makes a new log of the installation `id` at `path`, which must not
  // exist (never opened if it does: the name cannot be prepared in
  // advance, and a link there is not written through), with an access list
  // that lets only administrators change it.
  static platform::Status Create(platform::FileSystem& files, const std::string& path,
                                 const std::string& id, const std::string& key,
                                 std::unique_ptr<LogWriter>& writer);
  // Opens an existing log to add to it; it must be where its name says and
  // protected as it was made, and its first line must be the program's
  // (kLogNotTrusted otherwise). Everything after its last trusted line is
  // cut off through the handle that read it; `untrustedLine`, when given,
  // learns the number of a line of another's form among it (0: none), for
  // the caller to name.
  static platform::Status Reopen(platform::FileSystem& files, const std::string& path,
                                 const LogKeyLookup& keyOf, std::unique_ptr<LogWriter>& writer,
                                 int* untrustedLine = nullptr);

  platform::Status Append(const LogEntry& entry);
  platform::Status Flush();
  platform::Status Close();
  const std::string& Path() const { return path_; }
  const std::string& Id() const { return id_; }

 private:
  LogWriter(std::string path, std::unique_ptr<platform::BinaryFile> file, std::uint32_t end,
            std::string id, std::string key, int next)
      : path_(std::move(path)),
        file_(std::move(file)),
        end_(end),
        id_(std::move(id)),
        key_(std::move(key)),
        next_(next) {}
  platform::Status Write(const std::string& text);

  std::string path_;
  std::unique_ptr<platform::BinaryFile> file_;
  std::uint32_t end_;  // the end of the last whole line
  std::string id_;
  std::string key_;
  int next_;             // the number of the next line
  bool broken_ = false;  // the last write stopped part-way: its part goes first
};

}  // namespace tolmarin::log
