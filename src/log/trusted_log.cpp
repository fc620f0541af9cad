#include "log/trusted_log.h"

#include "files/checked_files.h"
#include "files/file_helpers.h"
#include "log/log_keys.h"
#include "texts/program_texts.h"

namespace tolmarin::log {

namespace {

namespace st = platform::status;
using platform::Status;
using texts::Text;

LogRefusal Refuse(Status status, std::string why) { return LogRefusal{status, std::move(why)}; }

// The places of the installation the log belongs to: the scenery folder is
// the log's own, and its "begin install" line must say so too.
WorkPlaces PlacesOf(const ParsedLog& parsed, const std::string& path) {
  WorkPlaces places{files::FolderOf(path), {}};
  for (const LogEntry& entry : parsed.entries) {
    if (entry.kind == LogKind::kBegin && entry.fields[0] == "install" && entry.fields.size() >= 4) {
      places.simFolder = entry.fields[3];
      break;
    }
  }
  return places;
}

}  // namespace

LogKeyLookup KeysOf(platform::Registry& registry) {
  return [&registry](const std::string& id, std::string& key) {
    return FindLogKey(registry, id, key);
  };
}

LogRefusal ReadTrustedLog(platform::Platform& platform, int language, const std::string& path,
                          const std::string& id, TrustedLog& log) {
  const auto say = [language](Text text, std::initializer_list<std::string_view> args = {}) {
    return texts::ProgramText(text, language, args);
  };
  platform::FileSystem& files = platform.files;
  std::unique_ptr<platform::BinaryFile> file;
  if (Status status = files::OpenToRead(files, path, file); status != st::kOk) {
    return Refuse(status, {});
  }
  if (Status status = files::CheckProtected(*file); status != st::kOk) return Refuse(status, {});
  if (Status status = files::ReadAll(*file, log.contents); status != st::kOk) {
    return Refuse(status, {});
  }
  Status keyStatus = st::kOk;
  log.parsed = ParseLog(log.contents, [&](const std::string& logId, std::string& key) {
    keyStatus = FindLogKey(platform.registry, logId, key);
    return keyStatus;
  });
  const ParsedLog& parsed = log.parsed;
  if (parsed.version != 2) return Refuse(kLogNotTrusted, say(Text::kLogWhyNotWritten, {"1"}));
  if (!id.empty() && parsed.id != id) {
    return Refuse(kLogNotTrusted, say(Text::kLogWhyOtherInstallation));
  }
  if (keyStatus != st::kOk) return Refuse(kLogNotTrusted, say(Text::kLogWhyNoKey));
  if (parsed.untrustedLine == 1) return Refuse(kLogNotTrusted, say(Text::kLogWhyNotWritten, {"1"}));
  log.places = PlacesOf(parsed, path);
  if (std::optional<OutsideLine> outside = FindOutside(parsed.entries, log.places)) {
    return Refuse(kLogNotTrusted,
                  say(Text::kLogWhyOutside, {std::to_string(outside->line), outside->named}));
  }
  return {};
}

std::optional<std::string> UntrustedTail(const TrustedLog& log, const std::string& path,
                                         int language) {
  if (log.parsed.untrustedLine == 0) return std::nullopt;
  return texts::ProgramText(Text::kLogTailNotWritten, language,
                            {path, std::to_string(log.parsed.untrustedLine)});
}

std::string LogRefusedText(const std::string& path, const std::string& why, int language) {
  return texts::ProgramText(Text::kLogRefused, language, {path, why});
}

}  // namespace tolmarin::log
