// What a check of the installation against its log found, as data: the
// program's face words it in the user's language.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/status.h"
#include "scenerylist/scenery_list_file.h"
#include "uninstall/installed_parts.h"
#include "uninstall/removal_questions.h"

namespace tolmarin::verify {

// One way the installation is no longer as its work left it.
struct Difference {
  enum class Kind {
    kMissing,       // the made file `path` is gone
    kChanged,       // the made file `path` no longer has the size and last write it was left with
    kLink,          // a link stands at `path`, or on the way to it: not the file that was made
    kNotLookedAt,   // `path` could not be looked at, for `status`
    kListRefused,   // the scenery list `path` cannot be read, for `refusal`
    kEntryMissing,  // the scenery list `path` no longer names the scenery `name`
    kEntryChanged,  // it names `name` with another folder or other values
    kEntryMoved,    // it names `name` at place `now`; the install put it at place `then`
    kPatchGone,     // the simulator's file `path` holds its own bytes again: no patch
    kPatchUnknown,  // `path` is a version the patch does not know
    kValueMissing,  // the value `name` of the key `path` is gone
    kValueChanged,  // the value `name` of the key `path` is not what the install wrote
    kEntryGone,     // the key `path` of the system's list of removable programs is gone
  };
  Kind kind = Kind::kMissing;
  std::string path = {};
  std::string name = {};
  platform::Status status = platform::status::kOk;
  scenerylist::ListRefusal refusal = {};
  int then = 0;
  int now = 0;
  bool texture = false;  // a made file in the scenery's TEXTURE folder

  bool operator==(const Difference& other) const {
    return kind == other.kind && path == other.path && name == other.name &&
           status == other.status && then == other.then && now == other.now &&
           texture == other.texture;
  }
};

enum class VerifyEnd {
  kWhole,         // everything is as the installation's work left it
  kDiffers,       // `differences` says how it is not
  kNotInstalled,  // neither the record nor the system list's entry is there
  kStaleEntry,    // the record is gone, the system list's entry stays: its removal is the way
  kNoTrustedLog,  // there is no log to compare with, for `why`
  kUnfinished,    // work was left unfinished: the next start of the program finishes it first
};

struct VerifyReport {
  VerifyEnd end = VerifyEnd::kNotInstalled;
  std::string installFolder = {};
  std::vector<Difference> differences = {};
  uninstall::NoTrustedLog why = {};  // kNoTrustedLog
  // kWhole, kDiffers: what the trusted log at `log` says was installed.
  uninstall::InstalledParts parts = {};
  std::string log = {};
};

}  // namespace tolmarin::verify
