#include "app/command_line.h"

#include "platform/letter_case.h"

namespace tolmarin::app {

namespace {

using platform::AsciiUpper;

constexpr std::string_view kInstallDir = "/INSTALLDIR";

}  // namespace

std::optional<std::string> InstallDirArgument(const std::string& arguments) {
  const std::size_t at = AsciiUpper(arguments).find(kInstallDir);
  if (at == std::string::npos) {
    return std::nullopt;
  }
  return arguments.substr(at + kInstallDir.size());
}

bool HasUninstallSwitch(const std::string& arguments) {
  return AsciiUpper(arguments).find("/UNINSTALL") != std::string::npos;
}

}  // namespace tolmarin::app
