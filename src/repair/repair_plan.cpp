#include "repair/repair_plan.h"

#include <optional>

#include "copy/install_fields.h"
#include "files/checked_files.h"
#include "files/file_helpers.h"
#include "seasons/seasons.h"
#include "uninstall/path_checks.h"

namespace tolmarin::repair {

namespace {

using Kind = verify::Difference::Kind;
using Why = LeftAlone::Why;
using uninstall::Upper;

// The name of `path` when it lies directly in `folder`.
std::optional<std::string> NameIn(const std::string& path, const std::string& folder) {
  const std::string prefix = Upper(folder) + "\\";
  if (Upper(path).rfind(prefix, 0) != 0) return std::nullopt;
  std::string name = path.substr(prefix.size());
  if (name.empty() || name.find('\\') != std::string::npos) return std::nullopt;
  return name;
}

// Whether a look at the package told something: the file there or not, or
// the medium gone (a drive with no disc is not ready). Any other failure
// says nothing of what the package holds.
bool MediumAbsentOrLookedAt(platform::Status looked) {
  return looked == platform::status::kOk || files::IsMissing(looked) ||
         looked == platform::status::kNotReady;
}

// Where the install took the made file `path` from, as it lays the
// package out: the season's textures over the package's own, the program
// itself and its language files beside the uninstaller. Empty when the
// package holds nothing for it.
std::string SourceOf(platform::FileSystem& files, const uninstall::InstalledParts& parts,
                     const std::string& path, const std::string& package, int season,
                     const std::string& programPath, RepairPlan& plan) {
  const std::string& install = parts.installFolder;
  const std::string& sim = parts.simFolder;
  const auto there = [&](const std::string& from) {
    bool found = false;
    std::uint32_t attributes = 0;
    const platform::Status looked = files::LookUp(files, from, found, attributes);
    if (!MediumAbsentOrLookedAt(looked) && !plan.notLookedAt) {
      plan.notLookedAt = verify::Difference{Kind::kNotLookedAt, from, {}, looked};
    }
    return found && (attributes & platform::attr::kDirectory) == 0 ? from : std::string();
  };
  if (std::optional<std::string> name = NameIn(path, install + "\\TEXTURE")) {
    if (seasons::IsSeason(static_cast<std::int16_t>(season))) {
      std::string seasonal =
          there(package + seasons::SeasonFolder(static_cast<std::int16_t>(season)) + "\\" + *name);
      if (!seasonal.empty()) return seasonal;
    }
    return there(package + "TEXTURE\\" + *name);
  }
  if (std::optional<std::string> name = NameIn(path, copy::UninstallerFolder(install))) {
    // The program that repairs is the one the uninstaller runs: never
    // copied over itself.
    if (Upper(*name) == "TOLMARIN.EXE") {
      return Upper(programPath) == Upper(path) ? std::string() : there(programPath);
    }
    return there(package + *name);
  }
  struct Place {
    std::string target;
    const char* source;
  };
  const Place places[] = {
      {install + "\\SCENERY", "SCENERY"}, {sim + "\\PILOTS", "MOD"}, {sim + "\\VIDEOS", "VID"},
      {sim + "\\ADV\\WAV", "WAV_WPP"},    {sim + "\\ADV", "ADV"},    {install, "SC_BGL"}};
  for (const Place& place : places) {
    if (std::optional<std::string> name = NameIn(path, place.target)) {
      return there(package + place.source + "\\" + *name);
    }
  }
  return {};
}

}  // namespace

RepairPlan PlanRepair(platform::FileSystem& files, const verify::VerifyReport& report,
                      const uninstall::InstalledParts& parts, const std::string& packageFolder,
                      int season, const std::string& programPath) {
  RepairPlan plan;
  const std::string package = packageFolder.empty() ? "" : files::AddBackslash(packageFolder);
  const auto left = [&](const verify::Difference& d, Why why) { plan.left.push_back({d, why}); };
  for (const verify::Difference& d : report.differences) {
    switch (d.kind) {
      case Kind::kMissing:
      case Kind::kChanged: {
        const std::string from =
            package.empty() ? ""
                            : SourceOf(files, parts, d.path, package, season, programPath, plan);
        bool folderThere = true;
        if (!uninstall::Within(d.path, parts.installFolder)) {
          std::uint32_t attributes = 0;
          const platform::Status looked =
              files::LookUp(files, uninstall::FolderOf(d.path), folderThere, attributes);
          if (looked != platform::status::kOk && !plan.notLookedAt) {
            plan.notLookedAt =
                verify::Difference{Kind::kNotLookedAt, uninstall::FolderOf(d.path), {}, looked};
          }
        }
        if (!folderThere) {
          // The simulator's own folders are made by the simulator, not by
          // the installation.
          left(d, Why::kNotOurs);
        } else if (from.empty()) {
          left(d, Why::kNoPackageBytes);
        } else {
          (d.kind == Kind::kMissing ? plan.files : plan.changed)
              .push_back({d.path, from, d.texture});
          plan.putBack.push_back(d);
        }
        break;
      }
      case Kind::kEntryMissing:
      case Kind::kEntryChanged:
        plan.listEntry = true;
        plan.putBack.push_back(d);
        break;
      case Kind::kPatchGone: {
        // Only the original bytes the install kept are patched again.
        const std::string from = package.empty() ? "" : package + "mun_ptc.bin";
        bool found = false;
        std::uint32_t attributes = 0;
        if (!from.empty()) {
          if (const platform::Status looked = files::LookUp(files, from, found, attributes);
              !MediumAbsentOrLookedAt(looked) && !plan.notLookedAt) {
            plan.notLookedAt = verify::Difference{Kind::kNotLookedAt, from, {}, looked};
          }
        }
        if (!found || (attributes & platform::attr::kDirectory) != 0) {
          left(d, Why::kNoPackageBytes);
        } else {
          plan.patch = true;
          plan.patchFrom = from;
          plan.putBack.push_back(d);
        }
        break;
      }
      case Kind::kPatchUnknown:
        left(d, Why::kUnknownVersion);
        break;
      case Kind::kValueMissing:
      case Kind::kValueChanged:
      case Kind::kEntryGone:
        plan.values.push_back(d);
        plan.putBack.push_back(d);
        break;
      case Kind::kLink:
      case Kind::kNotLookedAt:  // never planned: the repair stops before (RepairInstallation)
      case Kind::kListRefused:
      case Kind::kEntryMoved:
        // Not the installation's to take back: a link is another's, and
        // where the entry stands in the list may be the user's order.
        left(d, Why::kNotOurs);
        break;
    }
  }
  return plan;
}

void KeepChanged(RepairPlan& plan) {
  for (const FileFromPackage& file : plan.changed) {
    for (auto it = plan.putBack.begin(); it != plan.putBack.end(); ++it) {
      if (it->kind == Kind::kChanged && it->path == file.path) {
        plan.left.push_back({*it, Why::kKeptChanged});
        plan.putBack.erase(it);
        break;
      }
    }
  }
  plan.changed.clear();
}

}  // namespace tolmarin::repair
