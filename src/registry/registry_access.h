// The program's one way into the registry: write a string value, read one,
// delete a key with everything below it. Every failure is silent and turns
// the result false; the caller decides what it means.
#pragma once

#include <cstdint>
#include <string>

#include "platform/registry.h"

namespace tolmarin::registry {

// Makes sure the key exists and sets the value as REG_SZ (the text's bytes,
// no terminating zero). A key created here stays even if the set fails.
bool RegWriteString(platform::Registry& registry, platform::RegKey root, const std::string& keyPath,
                    const std::string& valueName, const std::string& text);

// On success stores the value's text in `result`; on failure leaves `result`
// exactly as it was, so callers can pass the field to be filled. A value of
// another type than REG_SZ reads as the empty text.
bool RegReadString(platform::Registry& registry, platform::RegKey root, const std::string& keyPath,
                   const std::string& valueName, std::string& result);

// Like RegReadString, for a value that may be missing: kOk with its text,
// kOk with the empty text when the key or the value is not there, and the
// failure when it could not be read.
platform::Status RegReadOptionalString(platform::Registry& registry, platform::RegKey root,
                                       const std::string& keyPath, const std::string& valueName,
                                       std::string& result);

// Deletes the key and every subkey below it, also on a registry whose key
// deletion refuses keys that still have subkeys.
bool RegDeleteTree(platform::Registry& registry, platform::RegKey root, const std::string& keyPath);

// The library routines below serve the installation log, which must know
// and put back exactly what it changes.

// A value of any type: its type and bytes. False, leaving both unchanged,
// when the key or the value cannot be read.
bool RegReadValue(platform::Registry& registry, platform::RegKey root, const std::string& keyPath,
                  const std::string& valueName, std::uint32_t& type, std::string& bytes);

// Sets a value of any type, creating the key as RegWriteString does.
bool RegWriteValue(platform::Registry& registry, platform::RegKey root, const std::string& keyPath,
                   const std::string& valueName, std::uint32_t type, const std::string& bytes);

// Writes a 32-bit number as REG_DWORD.
bool RegWriteNumber(platform::Registry& registry, platform::RegKey root, const std::string& keyPath,
                    const std::string& valueName, std::uint32_t number);

// Deletes one value. True also when it was not there.
bool RegDeleteValue(platform::Registry& registry, platform::RegKey root, const std::string& keyPath,
                    const std::string& valueName);

bool RegKeyExists(platform::Registry& registry, platform::RegKey root, const std::string& keyPath);

// Whether the key exists and holds neither values nor subkeys.
bool RegKeyIsEmpty(platform::Registry& registry, platform::RegKey root, const std::string& keyPath);

// What is known of a key: missing, empty, holding values or subkeys, or
// unknown because it could not be looked at.
enum class KeyState { kMissing, kEmpty, kHolds, kUnknown };
KeyState RegKeyState(platform::Registry& registry, platform::RegKey root,
                     const std::string& keyPath);

// Deletes the key if it exists and is empty; true when it is gone. False
// also when it could not be looked at.
bool RegDeleteEmptyKey(platform::Registry& registry, platform::RegKey root,
                       const std::string& keyPath);

// The part of `text` before its first zero character.
std::string StripAtZero(const std::string& text);

}  // namespace tolmarin::registry
