/*
 * Reads the program's two kinds of command line into a CommandLine and writes the copy's kind back
 * out. A line holding "/TOLMARIN-" in any case goes to the strict copy parser. It matches each raw
 * argument against a fixed switch table, takes each switch once and only for the change
 * /TOLMARIN-ELEVATED= names, and needs a channel. Any other line goes to the lenient user parser,
 * which finds /INSTALLDIR and /UNINSTALL by substring and reads known switches word by word.
 * FormatCommandLine quotes folders with "%" encoded, and DecodeFolder reverses that when a copy
 * reads them.
 */
#include "app/command_line.h"

#include <array>
#include <functional>
#include <set>
#include <string_view>
#include <utility>

#include "install/destination.h"
#include "platform/letter_case.h"
#include "texts/language_table.h"

namespace tolmarin::app {

namespace {

using platform::AsciiUpper;
using platform::EqualIgnoringCase;

constexpr std::string_view kInstallDir = "/INSTALLDIR";
constexpr std::string_view kUninstall = "/UNINSTALL";
// A line holding this anywhere, in any letter case, is read as a copy's line by
// IsCopysCommandLine.
constexpr std::string_view kCopysPrefix = "/TOLMARIN-";
// What a "%" in a folder becomes on a copy's line.
constexpr std::string_view kPercent = "<25>";

// The value names of /TOLMARIN-ELEVATED=, used both to read and to write it; kNone has no entry,
// so it is never written or read.
constexpr std::array<std::pair<Change, std::string_view>, 7> kChanges = {{
    {Change::kInstall, "INSTALL"},
    {Change::kSeason, "SEASON"},
    {Change::kUninstall, "UNINSTALL"},
    {Change::kRecover, "RECOVER"},
    {Change::kUnattended, "UNATTENDED"},
    {Change::kVerify, "VERIFY"},
    {Change::kRepair, "REPAIR"},
}};

// Indexed by season number.
constexpr std::array<std::string_view, 5> kSeasonNames = {"", "WINTER", "SPRING", "SUMMER", "FALL"};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// One argument from `at` on: blanks end it outside quotes only, and the
// quotes go. `at` is left after it.
std::string TakeArgument(std::string_view text, std::size_t& at) {
  std::string argument;
  bool quoted = false;
  // An unclosed quote runs to the end of the text. Example: from 0 in a"b c" d the argument is ab
  // c, and at stops at the blank before d.
  for (; at < text.size() && (quoted || !IsBlank(text[at])); ++at) {
    if (text[at] == '"') {
      quoted = !quoted;
    } else {
      argument += text[at];
    }
  }
  return argument;
}

// The arguments of `text`, each without its quotes (`raw`: with them); one
// that is nothing but quotes gives nothing.
std::vector<std::string> SplitArguments(std::string_view text,
                                        std::vector<std::string>* raw = nullptr) {
  std::vector<std::string> arguments;
  std::size_t at = 0;
  while (at < text.size()) {
    if (IsBlank(text[at])) {
      ++at;
      continue;
    }
    const std::size_t start = at;
    std::string argument = TakeArgument(text, at);
    const std::string_view written = text.substr(start, at - start);
    // An argument written as nothing but quotes is dropped; raw and the result are pushed
    // together, so they stay index-aligned, which ParseCopysLine relies on.
    if (!argument.empty() || written.find('"') == std::string_view::npos) {
      arguments.push_back(std::move(argument));
      if (raw != nullptr) raw->emplace_back(written);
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
  // Nine digits at most keeps value * 10 within an int (999999999 at most); a lone "-" is refused,
  // and number is untouched on any refusal.
  if (text.empty() || text.size() > 9) return false;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  number = negative ? -value : value;
  return true;
}

bool ReadLanguage(std::string_view value, CommandLine& line) {
  // The index in texts::kLanguageCodes is the number stored, and the first code that matches in
  // any case wins.
  for (int language = 0; language < texts::kLanguageCount; ++language) {
    if (EqualIgnoringCase(value, texts::kLanguageCodes[static_cast<std::size_t>(language)])) {
      line.language = language;
      return true;
    }
  }
  return false;
}

bool ReadSeason(std::string_view value, CommandLine& line) {
  // Starts at 1: season 0 means not given, so it is never read from a value.
  for (std::size_t season = 1; season < kSeasonNames.size(); ++season) {
    if (EqualIgnoringCase(value, kSeasonNames[season])) {
      line.season = static_cast<std::int16_t>(season);
      return true;
    }
  }
  return false;
}

// The user's line.

// `word` is the switch `name`, with a value or none: "/LANG" or "/LANG=...".
bool IsSwitch(std::string_view word, std::string_view name) {
  // Example: /LANG and /LANG=eng match, /LANGUAGE does not, since after the name must come '=' or
  // the end.
  return StartsWithIgnoringCase(word, name) &&
         (word.size() == name.size() || word[name.size()] == '=');
}

// One word of a user's line: a switch it knows is read, anything else is
// left alone. False for a known switch whose value it cannot use.
bool ReadUsersWord(const std::string& word, CommandLine& line) {
  // Skips the name and its '='; a bare switch such as "/LOG" gives an empty value, which the /LOG
  // branch refuses.
  const auto valueOf = [&](std::string_view name) {
    return word.size() > name.size() ? std::string_view(word).substr(name.size() + 1)
                                     : std::string_view();
  };
  if (EqualIgnoringCase(word, "/S")) {
    line.silent = true;
  } else if (EqualIgnoringCase(word, "/VERIFY")) {
    line.verify = true;
  } else if (EqualIgnoringCase(word, "/REPAIR")) {
    line.repair = true;
  } else if (StartsWithIgnoringCase(word, kUninstall)) {
    // Found wherever it stands (ParseUsersLine).
  } else if (IsSwitch(word, "/LANG")) {
    return ReadLanguage(valueOf("/LANG"), line);
  } else if (IsSwitch(word, "/SEASON")) {
    return ReadSeason(valueOf("/SEASON"), line);
  } else if (IsSwitch(word, "/LOG")) {
    if (valueOf("/LOG").empty()) return false;
    line.log = valueOf("/LOG");
  } else {
    // Unknown words are kept in ignored and never make the line fail.
    line.ignored.push_back(word);
  }
  return true;
}

// The arguments of a user's line in `text`. One that holds blanks (it was
// quoted) is read word by word, but for /LOG=, whose file may hold blanks.
void ReadUsersArguments(std::string_view text, CommandLine& line, std::string& refused) {
  const auto read = [&](const std::string& word) {
    // Only the first refused word is kept, but reading goes on, so later switches are still taken.
    if (!ReadUsersWord(word, line) && refused.empty()) refused = word;
  };
  for (const std::string& argument : SplitArguments(text)) {
    // Example: the quoted argument "/S /LANG=eng" is split again into /S and /LANG=eng, while
    // "/LOG=C:\my log.txt" is read whole.
    if (argument.find_first_of(" \t") == std::string::npos || IsSwitch(argument, "/LOG")) {
      read(argument);
      continue;
    }
    for (const std::string& word : SplitArguments(argument)) read(word);
  }
}

bool ParseUsersLine(const std::string& arguments, CommandLine& line, std::string& refused) {
  const std::string upper = AsciiUpper(arguments);
  // Upper-casing once lets find match in any letter case; no word boundary is checked, so
  // "/UNINSTALLER" also sets uninstall.
  line.uninstall = upper.find(kUninstall) != std::string::npos;
  const std::size_t at = upper.find(kInstallDir);
  if (at == std::string::npos) {
    ReadUsersArguments(arguments, line, refused);
    return refused.empty();
  }
  // Only the text before /INSTALLDIR is read as switches here; the folder begins right after the
  // switch, with no '=' or blank.
  ReadUsersArguments(std::string_view(arguments).substr(0, at), line, refused);
  std::size_t rest = at + kInstallDir.size();
  // Example: /INSTALLDIR"C:\A B" /S gives the folder C:\A B, and " /S" after the closing quote is
  // read as more arguments, setting silent.
  if (rest < arguments.size() && arguments[rest] == '"') {
    line.installDir = TakeArgument(arguments, rest);
    ReadUsersArguments(std::string_view(arguments).substr(rest), line, refused);
  } else {
    // Verbatim, blanks included; only double quotes go, which no Windows
    // path holds.
    std::string folder;
    for (char c : arguments.substr(rest)) {
      if (c != '"') folder += c;
    }
    line.installDir = folder;
  }
  return refused.empty();
}

// The copy's line.

// A folder as the program writes it for a copy: "%" as kPercent, and no
// "%", no quote and no "<" otherwise. False for anything else.
bool DecodeFolder(std::string_view written, std::string& folder) {
  // Example: C:\50<25> gives C:\50%, while a bare '%', a quote or a '<' that does not begin <25>
  // refuses.
  folder.clear();
  for (std::size_t at = 0; at < written.size(); ++at) {
    const char c = written[at];
    if (c == '<' && written.substr(at, kPercent.size()) == kPercent) {
      folder += '%';
      // The -1 makes up for the loop's ++at, so reading resumes just after the token.
      at += kPercent.size() - 1;
    } else if (c == '%' || c == '"' || c == '<') {
      return false;
    } else {
      folder += c;
    }
  }
  return true;
}

// Changes only '%'; DecodeFolder reverses it for folders that hold no quote and no '<'.
std::string EncodeFolder(std::string_view folder) {
  std::string written;
  for (char c : folder) {
    if (c == '%') {
      written += kPercent;
    } else {
      written += c;
    }
  }
  return written;
}

// The switches of a copy's line, each with the changes it may come with.
struct CopysSwitch {
  std::string_view name;  // up to and with its "=", if it takes a value
  bool folder;            // its value is a folder, written in quotes
  // The values of line.change this switch may appear with, checked in ParseCopysLine once the
  // change is known.
  std::vector<Change> changes;
  // Stores the decoded value into the line and says whether it is usable; false makes the whole
  // line refused.
  std::function<bool(const std::string&, CommandLine&)> read;
};

bool IsChannelName(std::string_view name) {
  // Exactly kChannelNameLength digits from 0-9 and a-f; upper-case A-F are refused.
  if (name.size() != kChannelNameLength) return false;
  for (char c : name) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

const std::vector<CopysSwitch>& CopysSwitches() {
  using enum Change;
  // Built once on first call; ReadCopysArgument tries entries in this order, and ParseCopysLine
  // tells switches apart by their address in this vector.
  static const std::vector<CopysSwitch> switches = {
      {"/TOLMARIN-ELEVATED=",
       false,
       {kInstall, kSeason, kUninstall, kRecover, kUnattended, kVerify, kRepair},
       [](const std::string& value, CommandLine& line) {
         for (const auto& [change, name] : kChanges) {
           // Matched exactly, letter case included.
           if (value == name) line.change = change;
         }
         return line.change != kNone;
       }},
      {"/TOLMARIN-CHANNEL=",
       false,
       {kInstall, kSeason, kUninstall, kRecover, kUnattended, kVerify, kRepair},
       [](const std::string& value, CommandLine& line) {
         if (!IsChannelName(value)) return false;
         line.channel = value;
         return true;
       }},
      {"/TOLMARIN-WINDOW=",
       false,
       {kInstall, kSeason, kUninstall},
       [](const std::string& value, CommandLine& line) {
         // Example: 120,-45 gives left 120 and top -45; a missing comma or a part that is not a
         // number refuses.
         const std::size_t comma = value.find(',');
         WindowPlace place;
         if (comma == std::string::npos ||
             !ReadNumber(std::string_view(value).substr(0, comma), place.left) ||
             !ReadNumber(std::string_view(value).substr(comma + 1), place.top)) {
           return false;
         }
         line.window = place;
         return true;
       }},
      {"/TOLMARIN-SIMFOLDER=",
       true,
       {kInstall},
       [](const std::string& value, CommandLine& line) {
         line.simFolder = value;
         return install::IsFullFolderPath(value, false);
       }},
      {"/TOLMARIN-DESTINATION=",
       true,
       {kInstall},
       [](const std::string& value, CommandLine& line) {
         line.destination = value;
         return install::CheckDestinationName(value) == install::DestinationCheck::kUsable;
       }},
      {"/S",
       false,
       {kInstall, kSeason, kUninstall, kRecover, kUnattended, kVerify, kRepair},
       [](const std::string&, CommandLine& line) { return line.silent = true; }},
      {"/UNINSTALL",
       false,
       {kUninstall, kRecover, kUnattended},
       [](const std::string&, CommandLine& line) { return line.uninstall = true; }},
      {"/LANG=",
       false,
       {kInstall, kSeason, kUninstall, kRecover, kUnattended, kVerify, kRepair},
       [](const std::string& value, CommandLine& line) { return ReadLanguage(value, line); }},
      {"/SEASON=",
       false,
       {kInstall, kSeason, kUnattended},
       [](const std::string& value, CommandLine& line) { return ReadSeason(value, line); }},
      {kInstallDir,
       true,
       {kInstall, kSeason, kUninstall, kUnattended, kRepair},
       [](const std::string& value, CommandLine& line) {
         line.installDir = value;
         return install::IsFullFolderPath(value, true);
       }},
  };
  return switches;
}

// One argument of a copy's line as it was written (`raw`), read into
// `line`; the switch it is, or null when it is none the program writes.
const CopysSwitch* ReadCopysArgument(const std::string& raw, CommandLine& line) {
  for (const CopysSwitch& known : CopysSwitches()) {
    // "/INSTALLDIR" has no '=', yet takes a value because it is a folder switch.
    const bool takesValue = known.folder || known.name.back() == '=';
    // A case-sensitive prefix compare, so a copy's line must use the letter case the program
    // writes.
    if (raw.compare(0, known.name.size(), known.name) != 0) continue;
    std::string_view value = std::string_view(raw).substr(known.name.size());
    if (!takesValue && !value.empty()) continue;  // "/S" is no "/SEASON="
    if (known.folder) {
      // Exactly one pair of quotes, around the whole value.
      if (value.size() < 2 || value.front() != '"' || value.back() != '"') return nullptr;
      value = value.substr(1, value.size() - 2);
    }
    std::string decoded;
    // Values that are not folders pass through DecodeFolder too, so '%', quotes and '<' are
    // refused in every switch, and <25> becomes '%'.
    if (value.find('"') != std::string_view::npos || !DecodeFolder(value, decoded)) return nullptr;
    // A switch whose read refuses its value gives null, the same as an unknown argument.
    return known.read(decoded, line) ? &known : nullptr;
  }
  return nullptr;
}

bool ParseCopysLine(const std::string& arguments, CommandLine& line, std::string& refused) {
  std::vector<std::string> raw;
  const std::vector<std::string> unquoted = SplitArguments(arguments, &raw);
  std::set<const CopysSwitch*> seen;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    const CopysSwitch* known = ReadCopysArgument(raw[i], line);
    // An unknown argument or a switch met a second time refuses the line, reported without its
    // quotes through the aligned unquoted list.
    if (known == nullptr || !seen.insert(known).second) {
      refused = unquoted[i];
      return false;
    }
  }
  // With no usable change, the refusal is reported under the name of the switch that sets it.
  if (line.change == Change::kNone) {
    refused = "/TOLMARIN-ELEVATED=";
    return false;
  }
  // Checked after all arguments, so the change is known whatever order the switches came in.
  for (const CopysSwitch* known : seen) {
    bool allowed = false;
    for (Change change : known->changes) allowed = allowed || change == line.change;
    if (!allowed) {
      refused = std::string(known->name);
      return false;
    }
  }
  // The channel is checked last, so its absence is reported only when nothing else was refused.
  if (line.channel.empty()) refused = "/TOLMARIN-CHANNEL=";
  return refused.empty();
}

std::string Quoted(const std::string& value) { return "\"" + EncodeFolder(value) + "\""; }

}  // namespace

bool IsCopysCommandLine(const std::string& arguments) {
  // Any argument, quoted or not, that holds the prefix in any case makes the whole line a copy's,
  // though ReadCopysArgument then matches names case-sensitively.
  return AsciiUpper(arguments).find(kCopysPrefix) != std::string::npos;
}

bool ParseCommandLine(const std::string& arguments, CommandLine& line, std::string& refused) {
  // Reset first, so nothing from an earlier parse survives and refused holds only this parse's
  // refusal.
  line = CommandLine{};
  refused.clear();
  if (IsCopysCommandLine(arguments)) return ParseCopysLine(arguments, line, refused);
  return ParseUsersLine(arguments, line, refused);
}

std::string FormatCommandLine(const CommandLine& line) {
  std::vector<std::string> arguments;
  if (line.silent) arguments.emplace_back("/S");
  if (line.uninstall) arguments.emplace_back(kUninstall);
  if (line.language) {
    arguments.push_back(
        "/LANG=" + std::string(texts::kLanguageCodes.at(static_cast<std::size_t>(*line.language))));
  }
  if (line.season != 0) {
    arguments.push_back("/SEASON=" +
                        std::string(kSeasonNames.at(static_cast<std::size_t>(line.season))));
  }
  // A line with no change finds no entry here and writes no /TOLMARIN-ELEVATED=.
  for (const auto& [change, name] : kChanges) {
    if (change == line.change) arguments.push_back("/TOLMARIN-ELEVATED=" + std::string(name));
  }
  if (!line.channel.empty()) arguments.push_back("/TOLMARIN-CHANNEL=" + line.channel);
  if (line.window) {
    arguments.push_back("/TOLMARIN-WINDOW=" + std::to_string(line.window->left) + "," +
                        std::to_string(line.window->top));
  }
  if (line.simFolder) arguments.push_back("/TOLMARIN-SIMFOLDER=" + Quoted(*line.simFolder));
  if (line.destination) arguments.push_back("/TOLMARIN-DESTINATION=" + Quoted(*line.destination));
  // Written last as /INSTALLDIR"..." with the quote directly after the switch, which both the
  // user's quoted-folder branch and the copy's folder switch accept.
  if (line.installDir) arguments.push_back(std::string(kInstallDir) + Quoted(*line.installDir));
  std::string text;
  // Arguments are joined by single blanks; a line with nothing set gives empty text.
  for (const std::string& argument : arguments) text += (text.empty() ? "" : " ") + argument;
  return text;
}

}  // namespace tolmarin::app
