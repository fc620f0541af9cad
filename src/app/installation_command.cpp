/*
 * Sets the message language from the installation record when the command line gave none, and runs
 * a change either in this process or through a copy it hands the change to. The hand-over's status
 * is turned into the exit code that is returned.
 */
#include "app/installation_command.h"

#include <string>

#include "app/failure_boundary.h"
#include "app/handover.h"
#include "lang/leading_number.h"
#include "registry/product.h"
#include "registry/registry_access.h"

namespace tolmarin::app {

namespace ec = platform::exit_code;

void TakeInstallationsLanguage(App& app) {
  if (app.commandLine.language) return;
  std::string language;
  if (registry::RegReadString(app.platform.registry, platform::kHkeyLocalMachine,
                              product::kRecordKey, "Language", language)) {
    // A record value with no usable leading number gives language 0 through value_or.
    app.state.CurrentLanguage =
        static_cast<std::int16_t>(lang::LeadingInteger(language, 0, 6).value_or(0));
  }
}

std::uint32_t RunHereOrHandOver(App& app, Change change,
                                const std::function<std::uint32_t()>& here) {
  // kFailed stays the result when the hand-over fails with a status other than a cancel. A cancel
  // gives kDeclined, and a finished hand-over gives the copy's code.
  std::uint32_t code = ec::kFailed;
  RunAtBoundary(app.platform, app.state.CurrentLanguage, false, [&] {
    if (app.ChangesHere()) {
      code = here();
      return;
    }
    const HandOver handed = HandOverChange(app, change);
    if (handed.status == platform::status::kCancelled) {
      code = ec::kDeclined;
    } else if (handed.status != platform::status::kOk) {
      TellNotHandedOver(app, handed.status);
    } else {
      code = handed.exitCode;
    }
  });
  return code;
}

}  // namespace tolmarin::app
