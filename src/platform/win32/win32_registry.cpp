#include "platform/win32/win32_registry.h"

#include <cstring>
#include <vector>

#include "platform/win32/access_lists.h"
#include "platform/win32/bench_flushes.h"
#include "platform/win32/late_bound.h"
#include "platform/win32/wide.h"
#include "platform/win32/windows_api.h"

namespace tolmarin::platform::win32 {

namespace {

HKEY ToHkey(RegKey key) {
  if (key == kHkeyLocalMachine) return HKEY_LOCAL_MACHINE;
  return reinterpret_cast<HKEY>(key);
}

RegKey FromHkey(HKEY key) { return reinterpret_cast<RegKey>(key); }

bool IsStringType(DWORD type) {
  return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ;
}

// Key and value names and string data that are not well-formed UTF-8 have
// no form in the registry.
constexpr Status kNotUnicode = status::kNoUnicodeTranslation;

// A value's data as it is stored, in bytes; string values in UTF-16.
Status QueryStored(HKEY key, const std::wstring& name, DWORD& type, std::vector<BYTE>& data) {
  DWORD size = 0;
  LONG result = RegQueryValueExW(key, name.c_str(), nullptr, &type, nullptr, &size);
  // Asked again while another program makes the value longer meanwhile.
  for (int attempt = 0; result == ERROR_SUCCESS || result == ERROR_MORE_DATA; ++attempt) {
    data.assign(size + sizeof(wchar_t), 0);
    DWORD got = static_cast<DWORD>(data.size());
    result = RegQueryValueExW(key, name.c_str(), nullptr, &type, data.data(), &got);
    if (result == ERROR_SUCCESS) {
      data.resize(got);
      return status::kOk;
    }
    if (result != ERROR_MORE_DATA || attempt == 3) break;
    size = got;
  }
  return static_cast<Status>(result);
}

}  // namespace

Status Win32Registry::CreateKey(RegKey root, const std::string& path, RegKey& key) {
  std::wstring wide;
  if (!ToWide(path, wide)) return kNotUnicode;
  HKEY opened = nullptr;
  LONG result = RegCreateKeyW(ToHkey(root), wide.c_str(), &opened);
  if (result == ERROR_SUCCESS) key = FromHkey(opened);
  return static_cast<Status>(result);
}

Status Win32Registry::OpenKey(RegKey root, const std::string& path, RegKey& key) {
  std::wstring wide;
  if (!ToWide(path, wide)) return kNotUnicode;
  HKEY opened = nullptr;
  LONG result = RegOpenKeyW(ToHkey(root), wide.c_str(), &opened);
  if (result == ERROR_SUCCESS) key = FromHkey(opened);
  return static_cast<Status>(result);
}

Status Win32Registry::OpenKeyEx(RegKey root, const std::string& path, std::uint32_t options,
                                std::uint32_t access, RegKey& key) {
  std::wstring wide;
  if (!ToWide(path, wide)) return kNotUnicode;
  HKEY opened = nullptr;
  LONG result = RegOpenKeyExW(ToHkey(root), wide.c_str(), options, access, &opened);
  if (result == ERROR_SUCCESS) key = FromHkey(opened);
  return static_cast<Status>(result);
}

// String data arrives as UTF-8 bytes and is stored in UTF-16. As
// RegSetValueExA does for a strlen-sized text, a zero is stored after text
// that does not end with one.
Status Win32Registry::SetValueEx(RegKey key, const std::string& name, std::uint32_t type,
                                 const void* data, std::uint32_t size) {
  std::wstring wideName;
  if (!ToWide(name, wideName)) return kNotUnicode;
  if (!IsStringType(type) || data == nullptr) {
    return static_cast<Status>(RegSetValueExW(ToHkey(key), wideName.c_str(), 0, type,
                                              static_cast<const BYTE*>(data), size));
  }
  const std::string_view text(static_cast<const char*>(data), size);
  std::wstring wide;
  if (!ToWide(text, wide)) return kNotUnicode;
  if (!text.empty() && text.back() != '\0') wide += L'\0';
  return static_cast<Status>(RegSetValueExW(ToHkey(key), wideName.c_str(), 0, type,
                                            reinterpret_cast<const BYTE*>(wide.data()),
                                            static_cast<DWORD>(wide.size() * sizeof(wchar_t))));
}

// String data goes back as UTF-8 bytes, and the size is theirs: a value
// reads back as it was written.
Status Win32Registry::QueryValueEx(RegKey key, const std::string& name, std::uint32_t* type,
                                   void* data, std::uint32_t* size) {
  std::wstring wideName;
  if (!ToWide(name, wideName)) return kNotUnicode;
  if (data != nullptr && size == nullptr) return status::kInvalidParameter;
  DWORD storedType = 0;
  std::vector<BYTE> stored;
  if (Status s = QueryStored(ToHkey(key), wideName, storedType, stored); s != status::kOk) {
    return s;
  }
  std::string bytes;
  if (IsStringType(storedType)) {
    const std::wstring_view wide(reinterpret_cast<const wchar_t*>(stored.data()),
                                 stored.size() / sizeof(wchar_t));
    if (!ToUtf8(wide, bytes)) return kNotUnicode;
  } else {
    bytes.assign(stored.begin(), stored.end());
  }
  if (type != nullptr) *type = storedType;
  if (size == nullptr) return status::kOk;
  const auto needed = static_cast<std::uint32_t>(bytes.size());
  if (data != nullptr) {
    if (*size < needed) {
      *size = needed;
      return status::kMoreData;
    }
    std::memcpy(data, bytes.data(), bytes.size());
  }
  *size = needed;
  return status::kOk;
}

Status Win32Registry::EnumKey(RegKey key, std::uint32_t index, char* buffer, std::uint32_t length) {
  // A key name has at most 255 characters.
  wchar_t name[256] = {};
  LONG result = RegEnumKeyW(ToHkey(key), index, name, static_cast<DWORD>(std::size(name)));
  if (result != ERROR_SUCCESS) return static_cast<Status>(result);
  std::string utf8;
  if (!ToUtf8(name, utf8)) return kNotUnicode;
  if (buffer == nullptr) return status::kInvalidParameter;
  if (utf8.size() + 1 > length) return status::kMoreData;
  std::memcpy(buffer, utf8.c_str(), utf8.size() + 1);
  return status::kOk;
}

Status Win32Registry::DeleteKey(RegKey root, const std::string& path) {
  std::wstring wide;
  if (!ToWide(path, wide)) return kNotUnicode;
  return static_cast<Status>(RegDeleteKeyW(ToHkey(root), wide.c_str()));
}

Status Win32Registry::DeleteValue(RegKey key, const std::string& name) {
  std::wstring wide;
  if (!ToWide(name, wide)) return kNotUnicode;
  return static_cast<Status>(RegDeleteValueW(ToHkey(key), wide.c_str()));
}

Status Win32Registry::QueryInfoKey(RegKey key, std::uint32_t& subkeys, std::uint32_t& values) {
  DWORD subkeyCount = 0;
  DWORD valueCount = 0;
  LONG result = RegQueryInfoKeyW(ToHkey(key), nullptr, nullptr, nullptr, &subkeyCount, nullptr,
                                 nullptr, &valueCount, nullptr, nullptr, nullptr, nullptr);
  if (result == ERROR_SUCCESS) {
    subkeys = subkeyCount;
    values = valueCount;
  }
  return static_cast<Status>(result);
}

Status Win32Registry::CloseKey(RegKey key) { return static_cast<Status>(RegCloseKey(ToHkey(key))); }

// Made with its access list; Wine takes none as the key is made, so the list
// is set on it again at once. A key that was there is opened as it is.
Status Win32Registry::CreatePrivateKey(RegKey root, const std::string& path, RegKey& key) {
  std::wstring wide;
  if (!ToWide(path, wide)) return kNotUnicode;
  SecurityDescriptor descriptor;
  if (Status status = descriptor.MakePrivateKey(); status != status::kOk) return status;
  // The level above must be there: RegCreateKeyEx would make it too,
  // with an ordinary list.
  const std::size_t last = wide.rfind(L'\\');
  HKEY parent = ToHkey(root);
  HKEY openedParent = nullptr;
  if (last != std::wstring::npos) {
    LONG result =
        RegOpenKeyExW(parent, wide.substr(0, last).c_str(), 0, KEY_CREATE_SUB_KEY, &openedParent);
    if (result != ERROR_SUCCESS) return static_cast<Status>(result);
    parent = openedParent;
  }
  const std::wstring name = last == std::wstring::npos ? wide : wide.substr(last + 1);
  HKEY opened = nullptr;
  DWORD disposition = 0;
  LONG result = RegCreateKeyExW(parent, name.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                KEY_READ | KEY_WRITE | WRITE_DAC, descriptor.Attributes(), &opened,
                                &disposition);
  if (result == ERROR_SUCCESS && disposition == REG_CREATED_NEW_KEY) {
    result = RegSetKeySecurity(opened, DACL_SECURITY_INFORMATION, descriptor.Get());
    if (result != ERROR_SUCCESS) {
      RegCloseKey(opened);
      RegDeleteKeyW(parent, name.c_str());  // made just now, empty
    }
  }
  if (openedParent != nullptr) RegCloseKey(openedParent);
  if (result != ERROR_SUCCESS) return static_cast<Status>(result);
  key = FromHkey(opened);
  return status::kOk;
}

// Wine keeps no access list of a key beyond the session of its server:
// what it says is not kept.
Status Win32Registry::ReadKeyProtection(RegKey key, Protection& protection) {
  DWORD size = 0;
  LONG result = RegGetKeySecurity(
      ToHkey(key), OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, nullptr, &size);
  std::vector<BYTE> buffer;
  for (int attempt = 0; result == ERROR_INSUFFICIENT_BUFFER && attempt < 4; ++attempt) {
    buffer.assign(size, 0);
    result = RegGetKeySecurity(ToHkey(key), OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION,
                               buffer.data(), &size);
  }
  if (result != ERROR_SUCCESS) return static_cast<Status>(result);
  ReadDescriptor(buffer.data(), KeyRights(), protection);
  protection.kept = !RunningUnderWine();
  return status::kOk;
}

Status Win32Registry::FlushKey(RegKey key) {
  if (kFlushesSkipped) return status::kOk;
  return static_cast<Status>(RegFlushKey(ToHkey(key)));
}

}  // namespace tolmarin::platform::win32
