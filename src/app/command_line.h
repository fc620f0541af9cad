// The command line: the package folder and the uninstall of old, the
// unattended switches, and the program's own switches for the copy of
// itself it starts with administrator rights.
//
// Switches are whole arguments, separated by blanks, in any letter case; a
// value may be quoted in part or whole ("/LOG=C:\My Logs\a.log" or
// /LOG="C:\My Logs\a.log"), and the quotes go. Two old forms stay as they
// always were: "/INSTALLDIR" followed directly by the folder, found
// anywhere in the arguments, whose unquoted folder runs verbatim to the end
// of the arguments (a quoted one ends at its closing quote), and
// "/UNINSTALL", also found inside such an unquoted folder.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tolmarin::app {

// What a copy of the program started for a change is to do.
enum class Change {
  kNone,
  kInstall,     // the install the user confirmed in the window
  kSeason,      // the season change to /SEASON the user confirmed
  kUninstall,   // the uninstall the user confirmed
  kRecover,     // the work a start found unfinished
  kUnattended,  // what the unattended switches say, for a start without the rights
};

struct WindowPlace {
  int left = 0;  // twips
  int top = 0;
  bool operator==(const WindowPlace&) const = default;
};

struct CommandLine {
  std::optional<std::string> installDir;  // /INSTALLDIR: the package folder
  bool uninstall = false;                 // /UNINSTALL
  bool silent = false;                    // /S: no window and no question
  std::optional<int> language;            // /LANG=eng: the language's index
  std::int16_t season = 0;                // /SEASON=WINTER: 1 to 4; 0 when not given
  std::string log;                        // /LOG=<file>; empty when not given

  // The program's own switches, for the copy it starts for a change.
  Change change = Change::kNone;           // /TOLMARIN-ELEVATED=INSTALL
  std::optional<WindowPlace> window;       // /TOLMARIN-WINDOW=<left>,<top>
  std::optional<std::string> simFolder;    // /TOLMARIN-SIMFOLDER=<folder>
  std::optional<std::string> destination;  // /TOLMARIN-DESTINATION=<folder>

  bool operator==(const CommandLine&) const = default;
};

// Reads the arguments (the command line without the program's own path).
// False for an argument it does not know or a value it cannot use: the
// first such, without its quotes, is then in `refused`, and `line` holds
// every other.
bool ParseCommandLine(const std::string& arguments, CommandLine& line, std::string& refused);

// The arguments that give `line` to another copy of the program: every
// value quoted, the package folder last.
std::string FormatCommandLine(const CommandLine& line);

}  // namespace tolmarin::app
