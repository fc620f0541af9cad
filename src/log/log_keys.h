// The keys that mark the lines of the installation logs (installation_log.h),
// so that a line someone else wrote into a log is known for what it is: one
// random key an installation, named by the installation's id, kept under a
// registry key of the program's own that only administrators may read or
// change (HKLM\SOFTWARE\Ostrel\Log keys), which goes with its last key.
#pragma once

#include <string>

#include "platform/system.h"

namespace tolmarin::log {

// A new installation id: 16 random hex digits.
std::string NewLogId(platform::Random& random);

// A new random key for the installation `id`, from the system's generator,
// stored. kNoSecretNumbers (files) when the generator gives none, and
// nothing is made; kNotProtected (files) when the keys are kept where others
// may read or change them.
platform::Status MakeLogKey(platform::System& platform, const std::string& id, std::string& key);

// The key of the installation `id`; kFileNotFound when there is none,
// kNotProtected when others may read or change where it is kept.
platform::Status FindLogKey(platform::Registry& registry, const std::string& id, std::string& key);

// The key of `id` goes, and what held it when nothing else is left in it.
// False when the key could not be deleted (one that was not there is gone).
bool DropLogKey(platform::Registry& registry, const std::string& id);

}  // namespace tolmarin::log
