// How an uninstall ended, and what its closing message is to tell.
#pragma once

#include <string>

#include "log/trusted_log.h"
#include "log/undo.h"
#include "uninstall/removal_report.h"

namespace tolmarin::uninstall {

enum class UninstallEnd {
  kDeclined,   // the user said No: nothing was touched
  kConfirmed,  // the user said Yes, and the work is left to a copy of the program
  kRemoved,    // done; the program ends now
  kPartly,     // something stayed and was named; the record stays for a second uninstall
  kEndNow,     // the user gave up on the scenery list: the program ends at once
};

struct RemovalOutcome {
  // What the closing message tells.
  enum class Closing {
    kNone,        // nothing
    kRemoved,     // everything went
    kReport,      // `report`, and whether the record was kept for a second uninstall
    kWithoutLog,  // the record and entries removed without a log: no file deleted
    kStaleEntry,  // the system list's entry removed, its record gone: no file deleted
    kLogRefused,  // unfinished work's log `log` not acted on, for `refusal`
    kLogGone,     // unfinished work's log `log` gone while what its folder `holds`
                  // and, with `recordStays`, the record stay
  };
  UninstallEnd end = UninstallEnd::kDeclined;
  Closing closing = Closing::kNone;
  RemovalReport report = {};
  bool recordKept = false;   // kReport
  bool keysDeleted = false;  // kWithoutLog: the record and the entry went
  bool listDropped = false;  // kWithoutLog, kStaleEntry: the entry left the scenery list `list`
  bool listDone = true;      // kStaleEntry: false while the list still names the scenery
  std::string list = {};
  FilesKept kept = {};             // kWithoutLog, kStaleEntry
  std::string log = {};            // kLogRefused, kLogGone
  log::LogRefusal refusal = {};    // kLogRefused
  log::FolderContents holds = {};  // kLogGone
  bool recordStays = false;        // kLogGone
};

}  // namespace tolmarin::uninstall
