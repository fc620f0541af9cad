// The registry through ADVAPI32's wide calls, one to one, with names and
// string data converted between UTF-8 and UTF-16 on the way.
#pragma once

#include "platform/registry.h"

namespace tolmarin::platform::win32 {

// Each method converts UTF-8 paths and names to UTF-16, passes them to the matching wide registry
// call and returns its error code as Status, or kNoUnicodeTranslation when a conversion fails.
class Win32Registry : public Registry {
 public:
  Status CreateKey(RegKey root, const std::string& path, RegKey& key) override;
  Status OpenKey(RegKey root, const std::string& path, RegKey& key) override;
  Status OpenKeyEx(RegKey root, const std::string& path, std::uint32_t options,
                   std::uint32_t access, RegKey& key) override;
  Status SetValueEx(RegKey key, const std::string& name, std::uint32_t type, const void* data,
                    std::uint32_t size) override;
  // String values come back as UTF-8 with the UTF-8 byte size; when *size is too small, it is set
  // to the size needed and kMoreData is returned.
  Status QueryValueEx(RegKey key, const std::string& name, std::uint32_t* type, void* data,
                      std::uint32_t* size) override;
  Status EnumKey(RegKey key, std::uint32_t index, char* buffer, std::uint32_t length) override;
  Status DeleteKey(RegKey root, const std::string& path) override;
  Status DeleteValue(RegKey key, const std::string& name) override;
  Status QueryInfoKey(RegKey key, std::uint32_t& subkeys, std::uint32_t& values) override;
  Status CloseKey(RegKey key) override;
  // Fails if the key's parent is missing.
  Status CreatePrivateKey(RegKey root, const std::string& path, RegKey& key) override;
  // Under Wine, protection.kept is set false.
  Status ReadKeyProtection(RegKey key, Protection& protection) override;
  Status FlushKey(RegKey key) override;
};

}  // namespace tolmarin::platform::win32
