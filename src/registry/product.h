// Fixed names of the product, its registry keys and the simulator.
#pragma once

#include "registry/product_identity.h"

namespace tolmarin::product {

inline constexpr const char* kProductName = TOLMARIN_PRODUCT_NAME;
inline constexpr const char* kVersion = "V" TOLMARIN_VERSION_TEXT;
// What the system's list of removable programs shows.
inline constexpr const char* kDisplayVersion = TOLMARIN_VERSION_TEXT;
inline constexpr const char* kPublisher = TOLMARIN_PUBLISHER;

// The installation record and the entry in the system's list of removable
// programs (note "Software" in mixed case there), both under HKLM.
inline constexpr const char* kRecordKey = "SOFTWARE\\Ostrel\\Durirezo Orvanne";
inline constexpr const char* kUninstallKey =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Durirezo Orvanne";
// The vendor's key, above the record; it goes when the last key of ours in
// it goes.
inline constexpr const char* kVendorKey = "SOFTWARE\\Ostrel";
// Where the program notes work it has not finished yet (an install, a
// season change, an uninstall), for the next start to finish or undo.
inline constexpr const char* kUnfinishedKey = "SOFTWARE\\Ostrel\\Tolmarin";
// The keys that mark the lines of the installation logs, one an
// installation; nobody but administrators may read or change it.
inline constexpr const char* kLogKeysKey = "SOFTWARE\\Ostrel\\Log keys";
// What the uninstaller's copy leaves to be removed once it has ended, and
// the ticket of the copy of the program that removes it; as private as the
// log keys.
inline constexpr const char* kRemovalKey = "SOFTWARE\\Ostrel\\Removal after exit";

// The simulator's own key, only read.
inline constexpr const char* kSimulatorKey = "SOFTWARE\\Microsoft\\Games\\Flight Simulator\\6.0";

}  // namespace tolmarin::product
