// Reading an installation log back to act on it: the undo, the next start's
// recovery and the uninstall all take a log only from where its name says,
// only while nobody but administrators may change it, only the lines the
// program wrote, and only when every one of them names a place the
// installation can have acted on (confinement.h). Anything else refuses the
// whole log before anything is changed, and says why.
#pragma once

#include <optional>
#include <string>

#include "log/confinement.h"
#include "log/installation_log.h"
#include "platform/system.h"

namespace tolmarin::log {

struct TrustedLog {
  std::string contents;  // the whole file as it was read
  ParsedLog parsed;      // its lines the program wrote
  WorkPlaces places;     // the scenery folder (the log's own) and the simulator's
};

// Why a log that could be read is not trusted.
enum class Distrust {
  kNone,               // it is, or it could not be read (the status says why)
  kNotWritten,         // line `line` is not one the program wrote
  kOtherInstallation,  // it belongs to another installation
  kNoKey,              // its key is not there
  kOutside,            // line `line` names `named`, outside the installation's places
};

// Why a log is not acted on.
struct LogRefusal {
  platform::Status status = platform::status::kOk;  // kOk: it is acted on
  Distrust distrust = Distrust::kNone;
  int line = 0;
  std::string named = {};
  bool Refused() const { return status != platform::status::kOk; }
};

// Reads the log at `path`. `id`, when known (the record's or the pointer's),
// is the installation the log must belong to. A log with lines the program
// did not write after lines it did is taken up to them; the caller tells
// the user (TrustedTail). kFileNotFound and kPathNotFound: there is no log.
LogRefusal ReadTrustedLog(platform::System& platform, const std::string& path,
                          const std::string& id, TrustedLog& log);

// The key lookup of the logs: the registry's store of log keys.
LogKeyLookup KeysOf(platform::Registry& registry);

}  // namespace tolmarin::log
