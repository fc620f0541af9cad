#include "log/log_keys.h"

#include <cstdio>

#include "files/checked_files.h"
#include "registry/product.h"
#include "registry/registry_access.h"

namespace tolmarin::log {

namespace {

namespace st = platform::status;
using platform::kHkeyLocalMachine;
using platform::Status;

constexpr std::size_t kKeyBytes = 32;

// The store, opened so that it can be read only while nobody else may.
Status CheckStore(platform::Registry& registry, platform::RegKey key) {
  platform::Protection protection;
  if (Status status = registry.ReadKeyProtection(key, protection); status != st::kOk) return status;
  if (Status status = files::CheckProtected(protection); status != st::kOk) return status;
  return protection.kept && protection.othersMayRead ? files::kNotProtected : Status{st::kOk};
}

}  // namespace

std::string NewLogId(platform::Random& random) {
  char digits[17];
  std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(random.Next()));
  return digits;
}

Status MakeLogKey(platform::System& platform, const std::string& id, std::string& key) {
  platform::Registry& registry = platform.registry;
  // From the system's generator or not at all: a key made of anything that
  // can be guessed would let others mark lines as the program's.
  std::string made(kKeyBytes, '\0');
  if (platform.random.Secret(made.data(), made.size()) != st::kOk) return files::kNoSecretNumbers;
  // The level above is an ordinary key of the program's.
  platform::RegKey parent = 0;
  if (Status status = registry.CreateKey(kHkeyLocalMachine, product::kVendorKey, parent);
      status != st::kOk) {
    return status;
  }
  platform::IgnoreResult(registry.CloseKey(parent));  // made; the store is opened on its own
  platform::RegKey store = 0;
  if (Status status = registry.CreatePrivateKey(kHkeyLocalMachine, product::kLogKeysKey, store);
      status != st::kOk) {
    return status;
  }
  Status status = CheckStore(registry, store);
  if (status == st::kOk) {
    status = registry.SetValueEx(store, id, platform::kRegBinary, made.data(),
                                 static_cast<std::uint32_t>(made.size()));
  }
  // On the disk before any line is marked with it: a log whose key a power
  // cut took could never be trusted again.
  if (status == st::kOk) status = registry.FlushKey(store);
  platform::IgnoreResult(registry.CloseKey(store));  // done with, whatever came of it
  if (status != st::kOk) {
    // Nothing names the keys yet: what was made for them goes now.
    registry::RegDeleteEmptyKey(registry, kHkeyLocalMachine, product::kLogKeysKey);
    registry::RegDeleteEmptyKey(registry, kHkeyLocalMachine, product::kVendorKey);
    return status;
  }
  key = made;
  return st::kOk;
}

Status FindLogKey(platform::Registry& registry, const std::string& id, std::string& key) {
  platform::RegKey store = 0;
  if (Status status = registry.OpenKey(kHkeyLocalMachine, product::kLogKeysKey, store);
      status != st::kOk) {
    return status;
  }
  Status status = CheckStore(registry, store);
  std::string read(kKeyBytes, '\0');
  std::uint32_t type = 0;
  auto size = static_cast<std::uint32_t>(read.size());
  if (status == st::kOk) status = registry.QueryValueEx(store, id, &type, read.data(), &size);
  platform::IgnoreResult(registry.CloseKey(store));  // done with, whatever came of it
  if (status != st::kOk) return status;
  if (type != platform::kRegBinary || size != kKeyBytes) return st::kFileNotFound;
  key = read;
  return st::kOk;
}

bool DropLogKey(platform::Registry& registry, const std::string& id) {
  // A key that stays marks nothing once its log is gone.
  if (!registry::RegDeleteValue(registry, kHkeyLocalMachine, product::kLogKeysKey, id))
    return false;
  registry::RegDeleteEmptyKey(registry, kHkeyLocalMachine, product::kLogKeysKey);
  registry::RegDeleteEmptyKey(registry, kHkeyLocalMachine, product::kVendorKey);
  return true;
}

}  // namespace tolmarin::log
