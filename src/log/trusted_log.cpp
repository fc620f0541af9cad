/*
 * Reads an installation log whole and decides whether it may be acted on. The file must sit where
 * only administrators may change it. It is parsed with keys looked up in the registry by the log's
 * id, and is then refused unless it is version 2, has the expected id, had its key found and has a
 * first line that checks out. Last, every entry must stay inside the installation's places. A
 * refusal carries either a status or a Distrust reason, with a line and a name where one applies.
 */
#include "log/trusted_log.h"

#include "files/checked_files.h"
#include "files/file_helpers.h"
#include "log/log_keys.h"

namespace tolmarin::log {

namespace {

namespace st = platform::status;
using platform::Status;

LogRefusal Refuse(Status status) { return LogRefusal{status}; }

LogRefusal Distrusted(Distrust distrust, int line = 0, std::string named = {}) {
  return LogRefusal{kLogNotTrusted, distrust, line, std::move(named)};
}

// The places of the installation the log belongs to: the scenery folder is
// the log's own, and its "begin install" line must say so too.
WorkPlaces PlacesOf(const ParsedLog& parsed, const std::string& path) {
  WorkPlaces places{files::FolderOf(path), {}};
  for (const LogEntry& entry : parsed.entries) {
    // The first "begin install" line gives the simulator folder from its fourth field; when there
    // is none, simFolder stays empty.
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

LogRefusal ReadTrustedLog(platform::System& platform, const std::string& path,
                          const std::string& id, TrustedLog& log) {
  platform::FileSystem& files = platform.files;
  std::unique_ptr<platform::BinaryFile> file;
  if (Status status = files::OpenToRead(files, path, file); status != st::kOk) {
    return Refuse(status);
  }
  if (Status status = files::CheckProtected(*file); status != st::kOk) return Refuse(status);
  if (Status status = files::ReadAll(*file, log.contents); status != st::kOk) {
    return Refuse(status);
  }
  Status keyStatus = st::kOk;
  // The status of the key lookup is kept, so that a missing key is reported as kNoKey once parsing
  // ends.
  log.parsed = ParseLog(log.contents, [&](const std::string& logId, std::string& key) {
    keyStatus = FindLogKey(platform.registry, logId, key);
    return keyStatus;
  });
  const ParsedLog& parsed = log.parsed;
  if (parsed.version != 2) return Distrusted(Distrust::kNotWritten, 1);
  if (!id.empty() && parsed.id != id) return Distrusted(Distrust::kOtherInstallation);
  if (keyStatus != st::kOk) return Distrusted(Distrust::kNoKey);
  if (parsed.untrustedLine == 1) return Distrusted(Distrust::kNotWritten, 1);
  log.places = PlacesOf(parsed, path);
  // This runs only once the places are known: the first entry naming something outside them
  // refuses the whole log.
  if (std::optional<OutsideLine> outside = FindOutside(parsed.entries, log.places)) {
    return Distrusted(Distrust::kOutside, outside->line, outside->named);
  }
  return {};
}

}  // namespace tolmarin::log
