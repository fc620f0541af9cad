/*
 * Checks, without writing anything, whether the installation is still as its trusted log left it.
 * A missing record ends early (a leftover system-list entry is told apart from no installation),
 * and so does any logged unfinished work. Otherwise it reads the record's folder, log path and log
 * digest, and only a log that TrustedParts accepts leads on to the four checks. Each check appends
 * to one shared list of differences, and an empty list makes the report kWhole.
 */
#include "verify/verify_installation.h"

#include <utility>

#include "log/unfinished_work.h"
#include "registry/product.h"
#include "registry/registry_access.h"
#include "uninstall/stale_entry.h"
#include "uninstall/trusted_parts.h"
#include "verify/installation_checks.h"

namespace tolmarin::verify {

namespace {

std::string RecordText(platform::Registry& registry, const char* name) {
  std::string text;
  platform::IgnoreResult(registry::RegReadOptionalString(registry, platform::kHkeyLocalMachine,
                                                         product::kRecordKey, name, text));
  return text;  // one that cannot be read is taken as missing: the log then is not trusted
}

}  // namespace

VerifyReport VerifyInstallation(platform::System& platform, const WrittenValues& written) {
  platform::Registry& registry = platform.registry;
  VerifyReport report;
  if (!registry::RegKeyExists(registry, platform::kHkeyLocalMachine, product::kRecordKey)) {
    report.end =
        uninstall::StaleEntryThere(registry) ? VerifyEnd::kStaleEntry : VerifyEnd::kNotInstalled;
    return report;
  }
  // A log in the middle of a piece of work shows neither the installation
  // before it nor after it.
  log::UnfinishedWork unfinished;
  // Any answer but kFileNotFound counts as unfinished work, a failed read included, so the
  // verification is not run on a log that may be mid-change.
  if (log::ReadUnfinished(registry, unfinished) != platform::status::kFileNotFound) {
    report.end = VerifyEnd::kUnfinished;
    return report;
  }
  report.installFolder = RecordText(registry, "InstalledTo");
  const uninstall::RecordedLog recorded{
      RecordText(registry, "InstallLog"), RecordText(registry, "InstallLogDigest"), {}};
  uninstall::InstalledParts parts;
  std::string logId;
  if (!uninstall::TrustedParts(platform, recorded, report.installFolder, parts, logId,
                               report.why)) {
    report.end = VerifyEnd::kNoTrustedLog;
    return report;
  }
  report.log = recorded.path;
  CheckMadeFiles(platform.files, parts, report.differences);
  CheckListEntry(platform.files, parts, report.differences);
  CheckPatched(platform.files, parts, report.differences);
  // The caller builds the expected values from the trusted parts and the log path, so that
  // knowledge stays outside this function.
  CheckValues(registry, written(parts, recorded.path), report.differences);
  report.end = report.differences.empty() ? VerifyEnd::kWhole : VerifyEnd::kDiffers;
  // The parts are moved into the report only after every check has read them.
  report.parts = std::move(parts);
  return report;
}

}  // namespace tolmarin::verify
