/*
 * Runs the "/VERIFY" command. VerifyInstallation takes the installation's language, then lets
 * RunHereOrHandOver either run VerifyHere in this process or hand the check to a copy with
 * administrator rights. VerifyHere gets a report from CheckInstallation, shows its text, and turns
 * how it ended into the exit code. CheckInstallation hands verify::VerifyInstallation a callback
 * that uses WrittenByInstall to rebuild, from the parts and log the verifier read, the values the
 * install would have written.
 */
#include "app/verify_command.h"

#include <set>
#include <string>
#include <vector>

#include "app/failure_boundary.h"
#include "app/handover.h"
#include "app/installation_command.h"
#include "app/verify_words.h"
#include "install/installation_record.h"
#include "lang/leading_number.h"
#include "registry/product.h"
#include "registry/registry_access.h"
#include "verify/verify_installation.h"

namespace tolmarin::app {

namespace {

namespace ec = platform::exit_code;

// The box is a plain OK only when the installation is whole. Otherwise it carries the exclamation
// icon. Not installed, unfinished and no-trusted-log ends all fall to kFailed through the default.
std::uint32_t VerifyHere(App& app) {
  const verify::VerifyReport report = CheckInstallation(app.platform);
  const bool whole = report.end == verify::VerifyEnd::kWhole;
  app.platform.messageBoxes.Show(VerifyReportText(report, app.state.CurrentLanguage),
                                 whole ? platform::mb::kOk : platform::mb::kExclamationOk,
                                 product::kProductName);
  switch (report.end) {
    case verify::VerifyEnd::kWhole:
      return ec::kDone;
    case verify::VerifyEnd::kDiffers:
    case verify::VerifyEnd::kStaleEntry:
      return ec::kNotAsInstalled;
    default:
      return ec::kFailed;
  }
}

}  // namespace

std::vector<verify::WrittenValue> WrittenByInstall(platform::Clock& clock,
                                                   const uninstall::InstalledParts& parts,
                                                   const std::string& log, int season) {
  // Every value with one of these names is written with the fifth field false, so it is only
  // required to be present.
  static const std::set<std::string> kOnlyThere = {"Season",  "Language",       "Date",
                                                   "Version", "DisplayVersion", "EstimatedSize"};
  install::InstallationRecord record;
  record.installFolder = parts.installFolder;
  record.simFolder = parts.simFolder;
  record.sourceFolder = parts.sourceFolder;
  record.season = static_cast<std::int16_t>(season);
  record.language = static_cast<std::int16_t>(parts.language);
  record.log = log;
  // The size the made files had when they were made.
  std::uint64_t bytes = 0;
  for (const auto& [path, stamp] : parts.stamps) bytes += stamp.size;
  // Rounds up to whole kilobytes: 1025 bytes gives (1025 + 1023) / 1024 = 2, while 0 bytes gives
  // 0.
  record.kilobytes = static_cast<std::uint32_t>((bytes + 1023) / 1024);
  std::vector<verify::WrittenValue> written;
  for (const install::RecordValue& value : install::RecordValues(clock, record)) {
    written.push_back(
        {value.key, value.name, value.type, value.bytes, kOnlyThere.count(value.name) == 0});
  }
  // Earlier installs turned the modify command off; none is to do so now.
  written.push_back(
      {product::kUninstallKey, "NoModify", platform::kRegDword, std::string(4, '\0'), true, true});
  return written;
}

verify::VerifyReport CheckInstallation(platform::System& system) {
  return verify::VerifyInstallation(
      system, [&system](const uninstall::InstalledParts& parts, const std::string& log) {
        // Season 0 is passed, and Season is one of the names only required to be present, so this
        // number does not decide the outcome.
        return WrittenByInstall(system.clock, parts, log, 0);
      });
}

std::uint32_t VerifyInstallation(App& app) {
  // Comes before the handover so that the report text is built after the language is taken.
  TakeInstallationsLanguage(app);
  return RunHereOrHandOver(app, Change::kVerify, [&] { return VerifyHere(app); });
}

}  // namespace tolmarin::app
