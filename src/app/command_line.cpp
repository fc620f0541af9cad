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
  // Verbatim, blanks included; only double quotes go, which no Windows path
  // holds: the uninstall entry quotes the folder so that a command
  // interpreter takes it as one piece.
  std::string folder;
  for (char c : arguments.substr(at + kInstallDir.size())) {
    if (c != '"') folder += c;
  }
  return folder;
}

bool HasUninstallSwitch(const std::string& arguments) {
  return AsciiUpper(arguments).find("/UNINSTALL") != std::string::npos;
}

}  // namespace tolmarin::app
