#include "app/command_line.h"

#include <array>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/letter_case.h"
#include "texts/language_table.h"

namespace tolmarin::app {

namespace {

using platform::AsciiUpper;
using platform::EqualIgnoringCase;

constexpr std::string_view kInstallDir = "/INSTALLDIR";

constexpr std::array<std::pair<Change, std::string_view>, 5> kChanges = {{
    {Change::kInstall, "INSTALL"},
    {Change::kSeason, "SEASON"},
    {Change::kUninstall, "UNINSTALL"},
    {Change::kRecover, "RECOVER"},
    {Change::kUnattended, "UNATTENDED"},
}};

// Indexed by season number.
constexpr std::array<std::string_view, 5> kSeasonNames = {"", "WINTER", "SPRING", "SUMMER", "FALL"};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// One argument from `at` on: blanks end it outside quotes only, and the
// quotes go. `at` is left after it.
std::string TakeArgument(std::string_view text, std::size_t& at) {
  std::string argument;
  bool quoted = false;
  for (; at < text.size() && (quoted || !IsBlank(text[at])); ++at) {
    if (text[at] == '"') {
      quoted = !quoted;
    } else {
      argument += text[at];
    }
  }
  return argument;
}

// The arguments of `text`; one that is nothing but quotes gives nothing.
std::vector<std::string> SplitArguments(std::string_view text) {
  std::vector<std::string> arguments;
  std::size_t at = 0;
  while (at < text.size()) {
    if (IsBlank(text[at])) {
      ++at;
      continue;
    }
    const std::size_t start = at;
    std::string argument = TakeArgument(text, at);
    if (!argument.empty() || text.substr(start, at - start).find('"') == std::string_view::npos) {
      arguments.push_back(std::move(argument));
    }
  }
  return arguments;
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && EqualIgnoringCase(text.substr(0, prefix.size()), prefix);
}

// "-123" or "456", small enough for any screen.
bool ReadNumber(std::string_view text, int& number) {
  const bool negative = !text.empty() && text[0] == '-';
  if (negative) text.remove_prefix(1);
  if (text.empty() || text.size() > 9) return false;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  number = negative ? -value : value;
  return true;
}

// One switch; false when it is none of ours or its value is of no use.
bool ReadSwitch(const std::string& argument, CommandLine& line) {
  const auto valueOf = [&](std::string_view name, std::string& value) {
    if (!StartsWithIgnoringCase(argument, name)) return false;
    value = argument.substr(name.size());
    return true;
  };
  std::string value;
  if (EqualIgnoringCase(argument, "/S")) {
    line.silent = true;
  } else if (EqualIgnoringCase(argument, "/UNINSTALL")) {
    line.uninstall = true;
  } else if (valueOf("/LANG=", value)) {
    for (int language = 0; language < texts::kLanguageCount; ++language) {
      if (EqualIgnoringCase(value, texts::kLanguageCodes[static_cast<std::size_t>(language)])) {
        line.language = language;
        return true;
      }
    }
    return false;
  } else if (valueOf("/SEASON=", value)) {
    for (std::size_t season = 1; season < kSeasonNames.size(); ++season) {
      if (EqualIgnoringCase(value, kSeasonNames[season])) {
        line.season = static_cast<std::int16_t>(season);
        return true;
      }
    }
    return false;
  } else if (valueOf("/LOG=", value)) {
    if (value.empty()) return false;
    line.log = value;
  } else if (valueOf("/TOLMARIN-ELEVATED=", value)) {
    for (const auto& [change, name] : kChanges) {
      if (EqualIgnoringCase(value, name)) {
        line.change = change;
        return true;
      }
    }
    return false;
  } else if (valueOf("/TOLMARIN-WINDOW=", value)) {
    const std::size_t comma = value.find(',');
    WindowPlace place;
    if (comma == std::string::npos ||
        !ReadNumber(std::string_view(value).substr(0, comma), place.left) ||
        !ReadNumber(std::string_view(value).substr(comma + 1), place.top)) {
      return false;
    }
    line.window = place;
  } else if (valueOf("/TOLMARIN-SIMFOLDER=", value)) {
    if (value.empty()) return false;
    line.simFolder = value;
  } else if (valueOf("/TOLMARIN-DESTINATION=", value)) {
    if (value.empty()) return false;
    line.destination = value;
  } else {
    return false;
  }
  return true;
}

// Reads every switch it knows; the first it does not is kept in `refused`.
void ReadSwitches(std::string_view text, CommandLine& line, std::string& refused) {
  for (const std::string& argument : SplitArguments(text)) {
    if (!ReadSwitch(argument, line) && refused.empty()) refused = argument;
  }
}

std::string Quoted(const std::string& value) { return "\"" + value + "\""; }

}  // namespace

bool ParseCommandLine(const std::string& arguments, CommandLine& line, std::string& refused) {
  line = CommandLine{};
  refused.clear();
  const std::size_t at = AsciiUpper(arguments).find(kInstallDir);
  if (at == std::string::npos) {
    ReadSwitches(arguments, line, refused);
    return refused.empty();
  }
  ReadSwitches(std::string_view(arguments).substr(0, at), line, refused);
  std::size_t rest = at + kInstallDir.size();
  if (rest < arguments.size() && arguments[rest] == '"') {
    line.installDir = TakeArgument(arguments, rest);
    ReadSwitches(std::string_view(arguments).substr(rest), line, refused);
  } else {
    // Verbatim, blanks included; only double quotes go, which no Windows
    // path holds.
    std::string folder;
    for (char c : arguments.substr(rest)) {
      if (c != '"') folder += c;
    }
    if (AsciiUpper(folder).find("/UNINSTALL") != std::string::npos) line.uninstall = true;
    line.installDir = folder;
  }
  return refused.empty();
}

std::string FormatCommandLine(const CommandLine& line) {
  std::vector<std::string> arguments;
  if (line.silent) arguments.emplace_back("/S");
  if (line.uninstall) arguments.emplace_back("/UNINSTALL");
  if (line.language) {
    arguments.push_back(
        "/LANG=" + std::string(texts::kLanguageCodes.at(static_cast<std::size_t>(*line.language))));
  }
  if (line.season != 0) {
    arguments.push_back("/SEASON=" +
                        std::string(kSeasonNames.at(static_cast<std::size_t>(line.season))));
  }
  if (!line.log.empty()) arguments.push_back("/LOG=" + Quoted(line.log));
  for (const auto& [change, name] : kChanges) {
    if (change == line.change) arguments.push_back("/TOLMARIN-ELEVATED=" + std::string(name));
  }
  if (line.window) {
    arguments.push_back("/TOLMARIN-WINDOW=" + std::to_string(line.window->left) + "," +
                        std::to_string(line.window->top));
  }
  if (line.simFolder) arguments.push_back("/TOLMARIN-SIMFOLDER=" + Quoted(*line.simFolder));
  if (line.destination) arguments.push_back("/TOLMARIN-DESTINATION=" + Quoted(*line.destination));
  if (line.installDir) arguments.push_back("/INSTALLDIR" + Quoted(*line.installDir));
  std::string text;
  for (const std::string& argument : arguments) text += (text.empty() ? "" : " ") + argument;
  return text;
}

}  // namespace tolmarin::app
