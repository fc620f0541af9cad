// An in-memory registry that answers the registry calls the way Wine
// (Windows NT) does, with fault injection and a simulated crash for tests.
//
// Key and value names compare without regard to case and keep the case they
// were created with. Handles are numbers it hands out and never reuses.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/memory/call_sequence.h"
#include "platform/memory/fault_plan.h"
#include "platform/memory/power_cut.h"
#include "platform/registry.h"

namespace tolmarin::platform::memory {

enum class RegOp {
  kCreateKey,
  kOpenKey,
  kOpenKeyEx,
  kSetValue,
  kQueryValue,
  kEnumKey,
  kDeleteKey,
  kDeleteValue,
  kQueryInfoKey,
  kCloseKey,
  kFlushKey,
  kAny
};

// Every key and its values: key path -> value name -> the value as its type
// in decimal, a space and its bytes ("1 C:\FS95"). Keys below
// HKEY_LOCAL_MACHINE are named as the helpers name them ("SOFTWARE\Ostrel"),
// others with their root's name first. Equal snapshots mean equal
// registries, down to the letter case of names; gtest prints the difference.
using RegistrySnapshot = std::map<std::string, std::map<std::string, std::string>>;

// A handle used after its key was deleted (ERROR_KEY_DELETED).
inline constexpr Status kKeyDeleted = 1018;

class MemoryRegistry : public Registry {
 public:
  MemoryRegistry();
  ~MemoryRegistry() override;

  Status CreateKey(RegKey root, const std::string& path, RegKey& key) override;
  Status OpenKey(RegKey root, const std::string& path, RegKey& key) override;
  Status OpenKeyEx(RegKey root, const std::string& path, std::uint32_t options,
                   std::uint32_t access, RegKey& key) override;
  Status SetValueEx(RegKey key, const std::string& name, std::uint32_t type, const void* data,
                    std::uint32_t size) override;
  Status QueryValueEx(RegKey key, const std::string& name, std::uint32_t* type, void* data,
                      std::uint32_t* size) override;
  Status EnumKey(RegKey key, std::uint32_t index, char* buffer, std::uint32_t length) override;
  Status DeleteKey(RegKey root, const std::string& path) override;
  Status DeleteValue(RegKey key, const std::string& name) override;
  Status QueryInfoKey(RegKey key, std::uint32_t& subkeys, std::uint32_t& values) override;
  Status CloseKey(RegKey key) override;
  Status CreatePrivateKey(RegKey root, const std::string& path, RegKey& key) override;
  Status ReadKeyProtection(RegKey key, Protection& protection) override;
  Status FlushKey(RegKey key) override;

  // A power cut. Once durability is tracked, every change lands in a
  // volatile cache first: what a FlushKey (of any key: the whole hive goes
  // to the disk, as RegFlushKey does) made durable stays, and the changes
  // after it in the order they were made: none, all of them, or (seeded)
  // those up to a point the seed picks (power_cut.h). Open handles are
  // gone after it.
  void TrackDurability();
  void PowerCut(PowerCutKind kind, std::uint64_t seed = 0);
  // FlushKey calls so far, failed ones included.
  int FlushCount() const { return flushes_; }

  // true (Windows NT, Wine; the default): RegDeleteKeyA refuses a key with
  // subkeys (5). false (Windows 95): it deletes the whole subtree.
  void SetDeleteRefusesSubkeys(bool refuses);
  // true (Wine; the default): a REG_SZ value whose bytes do not end in a zero
  // is reported one byte longer, with the zero. Wine's RegSetValueExA adds
  // that zero when the caller's text has one just past the given length, as
  // every strlen-sized write has; the fake adds it when the value is read, so
  // GetString still shows the bytes as written. false: bare lengths.
  void SetQuerySizeCountsZero(bool countsZero);

  // The nth call of `op` on a key whose path matches `keyPathPattern` fails
  // with `error` and changes nothing (1-based; with `persistent` every
  // matching call from the nth on). Paths are relative to HKEY_LOCAL_MACHINE,
  // e.g. "SOFTWARE\Ostrel\*". A failing CloseKey still closes the handle:
  // nothing else could ever close it.
  void FailOn(RegOp op, std::string keyPathPattern, Status error, int nth = 1,
              bool persistent = false);
  void ClearFaults();
  // A user without administrator rights: every write to a key whose path
  // matches one of the patterns (CreateKey included, which asks for write
  // access) is refused with kAccessDenied. An empty list lifts it.
  void RefuseWrites(const std::vector<std::string>& keyPathPatterns);
  int WritesRefused() const { return writesRefused_; }

  // The sequence every call is counted in (call_sequence.h): the registry's
  // own, or one shared with the file system fake. Mutating calls are
  // SetValueEx, DeleteKey, DeleteValue, and CreateKey when it creates a key.
  CallSequence& Calls();
  void UseCallSequence(std::shared_ptr<CallSequence> sequence);

  // Test helpers, paths relative to HKEY_LOCAL_MACHINE; keys are created as
  // needed. SetString stores the text without a terminating zero, as
  // RegSetValueExA with strlen does.
  void SetString(const std::string& keyPath, const std::string& name, const std::string& value);
  void SetRaw(const std::string& keyPath, const std::string& name, std::uint32_t type,
              std::string bytes);
  // The stored bytes of a value of any type; nullopt when key or value is missing.
  std::optional<std::string> GetString(const std::string& keyPath, const std::string& name) const;
  std::optional<std::uint32_t> GetType(const std::string& keyPath, const std::string& name) const;
  bool KeyExists(const std::string& keyPath) const;
  // As another user with the rights would: a private key made readable by
  // all, or the other way round.
  void SetPrivate(const std::string& keyPath, bool privateAccess);
  // Every key below HKEY_LOCAL_MACHINE, full paths in the case they were
  // created with, sorted.
  std::vector<std::string> AllKeys() const;
  RegistrySnapshot Snapshot() const;
  // Handles handed out and not yet closed (the predefined roots not counted).
  int OpenHandleCount() const;

  struct Key;

 private:
  Status Begin(RegOp op, bool mutating, const std::vector<std::string>& keyPaths);
  Status Resolve(RegKey handle, std::shared_ptr<Key>& key) const;
  Status OpenPath(RegOp op, RegKey root, const std::string& path, bool create, bool sameHandle,
                  RegKey& result);
  RegKey NewHandle(const std::shared_ptr<Key>& key);
  std::string PathOf(RegKey handle, const std::string& path) const;
  std::shared_ptr<Key> MakeKeys(const std::string& keyPath);
  std::shared_ptr<Key> FindKey(const std::string& keyPath) const;

  using Roots = std::map<RegKey, std::shared_ptr<Key>>;
  static Roots Clone(const Roots& roots);

  std::map<RegKey, std::shared_ptr<Key>> roots_;
  std::map<RegKey, std::shared_ptr<Key>> handles_;
  bool tracking_ = false;
  int flushes_ = 0;
  Roots durable_;               // as the last flush left the hive
  std::vector<Roots> journal_;  // the hive before each change since
  RegKey nextHandle_ = 0x1000;
  bool deleteRefusesSubkeys_ = true;
  bool querySizeCountsZero_ = true;
  FaultPlan<RegOp> faults_;
  FaultPlan<RegOp> refusedWrites_;
  int writesRefused_ = 0;
  std::shared_ptr<CallSequence> calls_ = std::make_shared<CallSequence>();
};

}  // namespace tolmarin::platform::memory
