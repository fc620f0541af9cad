// What a repair will put back, read from what the check found: each
// difference either has a way back (the package's bytes, or what the
// install writes) or is named and left as it is.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "uninstall/installed_parts.h"
#include "verify/verify_report.h"

namespace tolmarin::repair {

// A made file copied again from the package.
struct FileFromPackage {
  std::string path;
  std::string from;
  bool texture = false;
};

// A difference a repair does not put back, and why.
struct LeftAlone {
  enum class Why {
    kNoPackageBytes,  // the package holds nothing to put back at the path
    kUnknownVersion,  // the patched file is a version the patch does not know
    kNotOurs,         // a link, a list that cannot be read or an entry placed elsewhere
    kKeptChanged,     // a file someone changed, kept as the user chose
  };
  verify::Difference difference;
  Why why = Why::kNoPackageBytes;
};

struct RepairPlan {
  std::vector<FileFromPackage> files;    // missing: put back
  std::vector<FileFromPackage> changed;  // changed since: put back only if the user agrees
  bool listEntry = false;                // the scenery list's entry written again
  bool patch = false;                    // the simulator's file patched again
  std::string patchFrom;
  std::vector<verify::Difference> values;   // the record's and the entry's, written again
  std::vector<verify::Difference> putBack;  // every difference with a way back, in order
  std::vector<LeftAlone> left;
  // The first place of the package that could not be looked at: a plan
  // made without it would take a file for missing from the package.
  std::optional<verify::Difference> notLookedAt;

  bool Empty() const { return putBack.empty(); }
};

// The plan for the differences of `report`, an installation whose trusted
// log gave `parts`, with the package in `packageFolder` (which need not be
// there) and the installed season `season` (0 when unknown).
RepairPlan PlanRepair(platform::FileSystem& files, const verify::VerifyReport& report,
                      const uninstall::InstalledParts& parts, const std::string& packageFolder,
                      int season, const std::string& programPath);

// Changed files the user chose to keep leave the plan, named.
void KeepChanged(RepairPlan& plan);

}  // namespace tolmarin::repair
