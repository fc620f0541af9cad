#include "uninstall/trusted_parts.h"

#include <iterator>

#include "files/digest.h"
#include "log/trusted_log.h"
#include "registry/product.h"
#include "registry/registry_access.h"
#include "uninstall/path_checks.h"

namespace tolmarin::uninstall {

namespace {

// The registry's name of a value's type, for the user.
std::string TypeName(std::uint32_t type) {
  static constexpr const char* kNames[] = {"REG_NONE",   "REG_SZ",      "REG_EXPAND_SZ",
                                           "REG_BINARY", "REG_DWORD",   "REG_DWORD_BIG_ENDIAN",
                                           "REG_LINK",   "REG_MULTI_SZ"};
  if (type < std::size(kNames)) return kNames[type];
  if (type == 11) return "REG_QWORD";
  return std::to_string(type);
}

// Why the record cannot be gone by, for a value of it that is there but no
// text: it reads as empty, and would be taken for a folder or a log named
// "". False when every value the uninstall reads is a text or missing.
bool RecordValueNotText(platform::Registry& registry, NoTrustedLog& why) {
  for (const char* name : {"InstalledTo", "InstallLog", "InstallLogDigest"}) {
    std::uint32_t type = platform::kRegSz;
    std::string bytes;
    if (registry::RegReadValue(registry, platform::kHkeyLocalMachine, product::kRecordKey, name,
                               type, bytes) &&
        type != platform::kRegSz) {
      why = NoTrustedLog{NoTrustedLog::Why::kValueNotText, {}, name, TypeName(type)};
      return true;
    }
  }
  return false;
}

}  // namespace

bool TrustedParts(platform::System& platform, const RecordedLog& recorded,
                  const std::string& installFolder, InstalledParts& parts, std::string& logId,
                  NoTrustedLog& why) {
  using Why = NoTrustedLog::Why;
  if (RecordValueNotText(platform.registry, why)) return false;
  if (installFolder.empty()) {
    why = NoTrustedLog{Why::kNoFolder};
    return false;
  }
  why = NoTrustedLog{Why::kNoLog, installFolder};
  if (recorded.path.empty() || !Within(recorded.path, installFolder)) return false;
  log::TrustedLog log;
  const log::LogRefusal refusal = log::ReadTrustedLog(platform, recorded.path, {}, log);
  if (refusal.Refused() && IsMissing(refusal.status)) return false;
  // Edited, cut short or added to since the last work the program
  // completed is a changed log, whatever else a reading finds in it.
  const bool read = !refusal.Refused() || refusal.status == log::kLogNotTrusted;
  if (read && (recorded.digest.empty() || files::Sha256Hex(log.contents) != recorded.digest)) {
    why = NoTrustedLog{Why::kLogChanged, recorded.path};
    return false;
  }
  if (refusal.Refused()) {
    why = NoTrustedLog{Why::kLogRefused, recorded.path};
    why.refusal = refusal;
    return false;
  }
  // Lines the program did not write after those it did, which a digest
  // taken since holds too: nothing is acted on by halves, and the log could
  // not be written on.
  if (log.parsed.untrustedLine != 0) {
    why = NoTrustedLog{Why::kLinesNotWritten,
                       recorded.path,
                       {},
                       {},
                       {},
                       static_cast<std::size_t>(log.parsed.untrustedLine)};
    return false;
  }
  if (!ReadInstalledParts(log.parsed.entries, parts)) return false;
  logId = log.parsed.id;
  return Upper(parts.installFolder) == Upper(installFolder);
}

}  // namespace tolmarin::uninstall
