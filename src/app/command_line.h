// The command line, in two kinds.
//
// The one a user, a script or the system's list writes: "/INSTALLDIR"
// followed directly by the package folder and "/UNINSTALL", both found
// anywhere in the arguments in any letter case (inside a quoted argument
// too), as they always were; the unattended switches /S, /LANG=, /SEASON=
// and /LOG=; /VERIFY and /REPAIR; and anything else left alone. The unquoted folder runs
// verbatim to the end of the arguments (a quoted one ends at its closing
// quote); "/UNINSTALL" counts inside it too. Only a known switch with a
// value it cannot use is refused.
//
// The one the program writes for the copy of itself it starts with
// administrator rights (its switches begin with "/TOLMARIN-"): strict. The
// copy takes from it only the user's choices, each once, each only for the
// change it is started for, in the form the program writes them; anything
// else refuses the whole line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tolmarin::app {

// What a copy of the program started for a change is to do.
enum class Change {
  kNone,
  kInstall,     // the install the user confirmed in the window
  kSeason,      // the season change to /SEASON the user confirmed
  kUninstall,   // the uninstall the user confirmed
  kRecover,     // the work a start found unfinished
  kUnattended,  // what the unattended switches say, for a start without the rights
  kVerify,      // the check of the installation against its log
  kRepair,      // the installation put right from its package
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
  bool verify = false;                    // /VERIFY: the check, which changes nothing
  bool repair = false;                    // /REPAIR: the installation put right
  // Arguments of a user's line that are no switch of the program, left alone.
  std::vector<std::string> ignored;

  // The program's own switches, for the copy it starts for a change.
  Change change = Change::kNone;           // /TOLMARIN-ELEVATED=INSTALL
  std::string channel;                     // /TOLMARIN-CHANNEL=<name>: back to the starter
  std::optional<WindowPlace> window;       // /TOLMARIN-WINDOW=<left>,<top>
  std::optional<std::string> simFolder;    // /TOLMARIN-SIMFOLDER=<folder>
  std::optional<std::string> destination;  // /TOLMARIN-DESTINATION=<folder>

  bool operator==(const CommandLine&) const = default;
};

// A copy's line: one that holds a switch beginning with "/TOLMARIN-".
bool IsCopysCommandLine(const std::string& arguments);

// Reads the arguments (the command line without the program's own path), of
// either kind. False for a value it cannot use, and for a copy's line
// anything it would not have written: the first such, without its quotes,
// is then in `refused`. A user's line is read whole all the same; of a
// copy's, nothing is to be used.
bool ParseCommandLine(const std::string& arguments, CommandLine& line, std::string& refused);

// The arguments that give `line` to a copy of the program: every folder
// quoted (a "%" in it written as "<25>", which no name holds, so that
// nothing on the way takes it for a variable), the package folder last.
std::string FormatCommandLine(const CommandLine& line);

// A name for the channel to a copy: 32 hexadecimal digits.
inline constexpr std::size_t kChannelNameLength = 32;

}  // namespace tolmarin::app
