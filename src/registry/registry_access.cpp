/*
 * Helpers that read, write and delete registry values and keys through the platform::Registry
 * interface. Each one opens or creates the key it needs, does one operation and closes the key
 * before returning. String reads query a value twice: first for its type and size only, then into
 * a zeroed buffer one byte longer than that size, and the text is cut at its first zero.
 * RegDeleteTree recurses through subkeys when a plain delete fails. The emptiness checks rest on
 * RegKeyState, which tells a missing key apart from one that cannot be read.
 */
#include "registry/registry_access.h"

#include <cstdint>
#include <vector>

namespace tolmarin::registry {

using platform::RegKey;
using platform::Status;
namespace status = platform::status;

namespace {

// A key is closed once its use is over, whatever came of it; a close that
// fails leaves nothing to do, as the handle is gone either way.
void Close(platform::Registry& registry, RegKey key) {
  platform::IgnoreResult(registry.CloseKey(key));
}

}  // namespace

// Creates the key when it is absent. The value is written as the string's size() bytes from
// data(), so no terminating zero is passed.
bool RegWriteString(platform::Registry& registry, RegKey root, const std::string& keyPath,
                    const std::string& valueName, const std::string& text) {
  RegKey key = 0;
  if (registry.CreateKey(root, keyPath, key) != status::kOk) {
    return false;
  }
  const Status set = registry.SetValueEx(key, valueName, platform::kRegSz, text.data(),
                                         static_cast<std::uint32_t>(text.size()));
  Close(registry, key);
  return set == status::kOk;
}

bool RegReadString(platform::Registry& registry, RegKey root, const std::string& keyPath,
                   const std::string& valueName, std::string& result) {
  RegKey key = 0;
  if (registry.OpenKey(root, keyPath, key) != status::kOk) {
    return false;
  }
  std::uint32_t type = 0;
  std::uint32_t size = 0;
  // A null data pointer asks only for the type and size. The second query further down fills the
  // buffer.
  Status last = registry.QueryValueEx(key, valueName, &type, nullptr, &size);

  // One byte more than the reported size, all zero: whether the registry
  // counts the terminating zero in `size` or not, the whole text fits and
  // stays terminated.
  std::vector<char> buffer;
  if (last == status::kOk && size != 0 && type == platform::kRegSz) {
    buffer.assign(static_cast<std::size_t>(size) + 1, '\0');
    std::uint32_t declaredType = platform::kRegSz;
    std::uint32_t bufferSize = size;
    last = registry.QueryValueEx(key, valueName, &declaredType, buffer.data(), &bufferSize);
  }
  Close(registry, key);

  // A missing or unreadable value, or one of size 0, is a failure. A value of another type passes
  // with the buffer left empty: a DWORD of size 4 gives true and an empty string.
  if (last != status::kOk || size == 0) {
    return false;
  }
  // Cuts at the first zero. For example, a size of 4 holding "abc\0" gives "abc".
  result = buffer.empty() ? std::string() : StripAtZero(std::string(buffer.data(), size));
  return true;
}

// Unlike RegReadString, a missing key or value is not an error: result is cleared and kOk comes
// back. Other failures return their own status. An empty value, or one that is not kRegSz, yields
// an empty string.
Status RegReadOptionalString(platform::Registry& registry, RegKey root, const std::string& keyPath,
                             const std::string& valueName, std::string& result) {
  const auto missing = [](Status s) {
    return s == status::kFileNotFound || s == status::kPathNotFound;
  };
  RegKey key = 0;
  if (Status opened = registry.OpenKey(root, keyPath, key); opened != status::kOk) {
    if (!missing(opened)) return opened;
    result.clear();
    return status::kOk;
  }
  std::uint32_t type = 0;
  std::uint32_t size = 0;
  Status last = registry.QueryValueEx(key, valueName, &type, nullptr, &size);
  std::vector<char> buffer;
  if (last == status::kOk && size != 0 && type == platform::kRegSz) {
    buffer.assign(static_cast<std::size_t>(size) + 1, '\0');  // stays terminated, as above
    std::uint32_t bufferSize = size;
    last = registry.QueryValueEx(key, valueName, &type, buffer.data(), &bufferSize);
  }
  Close(registry, key);
  if (missing(last)) {
    result.clear();
    return status::kOk;
  }
  if (last != status::kOk) return last;
  result = buffer.empty() ? std::string() : StripAtZero(std::string(buffer.data(), size));
  return status::kOk;
}

// A direct delete is tried first. When it fails, the key is opened with full access, each subkey
// is deleted recursively, and the delete is then retried.
bool RegDeleteTree(platform::Registry& registry, RegKey root, const std::string& keyPath) {
  if (registry.DeleteKey(root, keyPath) == status::kOk) {
    return true;
  }
  RegKey key = 0;
  if (registry.OpenKeyEx(root, keyPath, 0, platform::kKeyAllAccess, key) != status::kOk) {
    return false;
  }
  // Always index 0: each pass deletes the subkey it found. A key name has
  // at most 255 UTF-16 characters, three bytes each in UTF-8 at most.
  constexpr std::uint32_t kNameLength = 255 * 3 + 1;
  for (;;) {
    char name[kNameLength] = {};
    // The loop ends when enumeration fails, which happens once no subkey is left. It also ends
    // when a subkey cannot be deleted, since index 0 would otherwise find that same subkey
    // forever.
    if (registry.EnumKey(key, 0, name, kNameLength) != status::kOk) {
      break;
    }
    const std::string subkey = StripAtZero(std::string(name, kNameLength));
    if (!RegDeleteTree(registry, key, subkey)) {
      break;
    }
  }
  Close(registry, key);
  return registry.DeleteKey(root, keyPath) == status::kOk;
}

// Returns the raw bytes of a value of any type. A value of size 0 gives true with empty bytes. The
// buffer is resized to what the second query reports it wrote.
bool RegReadValue(platform::Registry& registry, RegKey root, const std::string& keyPath,
                  const std::string& valueName, std::uint32_t& type, std::string& bytes) {
  RegKey key = 0;
  if (registry.OpenKey(root, keyPath, key) != status::kOk) return false;
  std::uint32_t foundType = 0;
  std::uint32_t size = 0;
  Status last = registry.QueryValueEx(key, valueName, &foundType, nullptr, &size);
  std::string data(size, '\0');
  if (last == status::kOk && size != 0) {
    last = registry.QueryValueEx(key, valueName, &foundType, data.data(), &size);
    data.resize(size);
  }
  Close(registry, key);
  if (last != status::kOk) return false;
  type = foundType;
  bytes = std::move(data);
  return true;
}

bool RegWriteValue(platform::Registry& registry, RegKey root, const std::string& keyPath,
                   const std::string& valueName, std::uint32_t type, const std::string& bytes) {
  RegKey key = 0;
  if (registry.CreateKey(root, keyPath, key) != status::kOk) return false;
  const Status set = registry.SetValueEx(key, valueName, type, bytes.data(),
                                         static_cast<std::uint32_t>(bytes.size()));
  Close(registry, key);
  return set == status::kOk;
}

bool RegWriteNumber(platform::Registry& registry, RegKey root, const std::string& keyPath,
                    const std::string& valueName, std::uint32_t number) {
  // The number is stored least significant byte first, as a DWORD is stored. For example,
  // 0x01020304 becomes the bytes 04 03 02 01.
  std::string bytes(4, '\0');
  for (int i = 0; i < 4; ++i) {
    bytes[static_cast<std::size_t>(i)] = static_cast<char>(number >> (8 * i));
  }
  return RegWriteValue(registry, root, keyPath, valueName, platform::kRegDword, bytes);
}

// A missing key or a missing value counts as success, so deleting the same value twice returns
// true both times.
bool RegDeleteValue(platform::Registry& registry, RegKey root, const std::string& keyPath,
                    const std::string& valueName) {
  RegKey key = 0;
  const Status opened = registry.OpenKeyEx(root, keyPath, 0, platform::kKeyAllAccess, key);
  if (opened == status::kFileNotFound) return true;
  if (opened != status::kOk) return false;
  const Status deleted = registry.DeleteValue(key, valueName);
  Close(registry, key);
  return deleted == status::kOk || deleted == status::kFileNotFound;
}

bool RegKeyExists(platform::Registry& registry, RegKey root, const std::string& keyPath) {
  RegKey key = 0;
  if (registry.OpenKey(root, keyPath, key) != status::kOk) return false;
  Close(registry, key);
  return true;
}

// False also when the key cannot be opened, so a missing key and a key that holds something look
// the same here. RegKeyState tells them apart.
bool RegKeyIsEmpty(platform::Registry& registry, RegKey root, const std::string& keyPath) {
  RegKey key = 0;
  if (registry.OpenKey(root, keyPath, key) != status::kOk) return false;
  std::uint32_t subkeys = 0;
  std::uint32_t values = 0;
  const Status queried = registry.QueryInfoKey(key, subkeys, values);
  Close(registry, key);
  return queried == status::kOk && subkeys == 0 && values == 0;
}

KeyState RegKeyState(platform::Registry& registry, RegKey root, const std::string& keyPath) {
  RegKey key = 0;
  const Status opened = registry.OpenKey(root, keyPath, key);
  // Only kFileNotFound counts as missing. Any other open failure, kPathNotFound included, gives
  // kUnknown.
  if (opened == status::kFileNotFound) return KeyState::kMissing;
  if (opened != status::kOk) return KeyState::kUnknown;
  std::uint32_t subkeys = 0;
  std::uint32_t values = 0;
  const Status queried = registry.QueryInfoKey(key, subkeys, values);
  Close(registry, key);
  if (queried != status::kOk) return KeyState::kUnknown;
  return subkeys == 0 && values == 0 ? KeyState::kEmpty : KeyState::kHolds;
}

// Removes the key only when it holds nothing. A key that is already missing counts as done. A key
// that holds something, or whose state is unknown, returns false. A key that vanishes between the
// check and the delete still counts as success.
bool RegDeleteEmptyKey(platform::Registry& registry, RegKey root, const std::string& keyPath) {
  switch (RegKeyState(registry, root, keyPath)) {
    case KeyState::kMissing:
      return true;
    case KeyState::kEmpty: {
      const Status deleted = registry.DeleteKey(root, keyPath);
      return deleted == status::kOk || deleted == status::kFileNotFound;
    }
    default:
      return false;
  }
}

// Returns the whole text when it contains no zero.
std::string StripAtZero(const std::string& text) {
  const std::size_t zero = text.find('\0');
  return zero == std::string::npos ? text : text.substr(0, zero);
}

}  // namespace tolmarin::registry
