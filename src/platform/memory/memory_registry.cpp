/*
 * Keeps a tree of keys in memory and answers registry calls against it for tests. Four predefined
 * roots own the trees. Handles map to shared key nodes, so a handle outlives its key's deletion
 * and then reports kKeyDeleted. Every call first goes through Begin, which counts it in the shared
 * call sequence, saves the hive for a later power cut, and applies injected faults and refused
 * writes before the real work runs. Test helpers read and write below HKEY_LOCAL_MACHINE directly
 * and skip Begin. With durability tracked, FlushKey copies the whole hive as the durable state,
 * and PowerCut rolls back to it, keeps the present, or picks a journaled point.
 */
#include "platform/memory/memory_registry.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "platform/memory/wildcard.h"
#include "platform/unicode.h"

namespace tolmarin::platform::memory {

namespace {

// Wine orders subkeys by their names folded to lower case.
struct LowerLess {
  // Every map of subkeys and values uses this order, so lookups ignore case: "Software" and
  // "SOFTWARE" find the same entry. That entry keeps the spelling it was first stored under.
  bool operator()(const std::string& a, const std::string& b) const {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
      return static_cast<unsigned char>(FoldLower(x)) < static_cast<unsigned char>(FoldLower(y));
    });
  }
};

// One stored value: its name as first written, its registry type number and its raw bytes, with no
// terminator added.
struct Value {
  std::string name;
  std::uint32_t type = 0;
  std::string bytes;
};

constexpr RegKey kHkeyClassesRoot = 0x80000000;
constexpr RegKey kHkeyCurrentUser = 0x80000001;
constexpr RegKey kHkeyUsers = 0x80000003;

constexpr std::uint32_t kRegExpandSz = 2;
constexpr std::uint32_t kRegMultiSz = 7;

// The string types whose bytes must be UTF-8 on write and whose reported size may gain a zero on
// read.
bool IsStringType(std::uint32_t type) {
  return type == kRegSz || type == kRegExpandSz || type == kRegMultiSz;
}

// Splits on backslashes and drops empty pieces, so "A\\B\" and "A\B" both give {"A", "B"}. An
// empty path gives no parts, which callers take to mean the starting key itself.
std::vector<std::string> SplitKeyPath(const std::string& path) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : path) {
    if (c == '\\') {
      if (!part.empty()) parts.push_back(std::move(part));
      part.clear();
    } else {
      part += c;
    }
  }
  if (!part.empty()) parts.push_back(std::move(part));
  return parts;
}

}  // namespace

// A node of the tree. parent is weak because the parent owns the child through subkeys; it is
// empty for the four roots, which is how DeleteKey spots a root. deleted stays set on a node
// removed from the tree, so handles still holding it report kKeyDeleted.
struct MemoryRegistry::Key {
  std::string name;
  std::string path;  // from HKEY_LOCAL_MACHINE, or prefixed with another root's name
  std::weak_ptr<Key> parent;
  std::map<std::string, std::shared_ptr<Key>, LowerLess> subkeys;
  std::map<std::string, Value, LowerLess> values;
  bool deleted = false;
  bool privateAccess = false;  // made by CreatePrivateKey, or set so by a test
};

namespace {

// Links a new key under parent and builds its path from the parent's. Below HKEY_LOCAL_MACHINE,
// whose path is empty, a child's path is just its name; under HKEY_USERS it becomes
// "HKEY_USERS\name". Callers check first that no such subkey exists.
std::shared_ptr<MemoryRegistry::Key> MakeChild(const std::shared_ptr<MemoryRegistry::Key>& parent,
                                               const std::string& name) {
  auto child = std::make_shared<MemoryRegistry::Key>();
  child->name = name;
  child->path = parent->path.empty() ? name : parent->path + "\\" + name;
  child->parent = parent;
  parent->subkeys.emplace(name, child);
  return child;
}

// Marks the whole subtree, since handles may be open on any key of it.
void MarkDeleted(MemoryRegistry::Key& key) {
  key.deleted = true;
  for (auto& entry : key.subkeys) MarkDeleted(*entry.second);
}

// Appends the path of every key below key, parents before children, each level in case-folded
// order.
void CollectPaths(const MemoryRegistry::Key& key, std::vector<std::string>& paths) {
  for (const auto& entry : key.subkeys) {
    paths.push_back(entry.second->path);
    CollectPaths(*entry.second, paths);
  }
}

// snapshot[path] creates the entry even when key has no values, so an empty key still shows up as
// an empty map.
void AddToSnapshot(const MemoryRegistry::Key& key, const std::string& path,
                   RegistrySnapshot& snapshot) {
  auto& values = snapshot[path];
  for (const auto& [name, value] : key.values) {
    values[value.name] = std::to_string(value.type) + " " + value.bytes;
  }
}

// Adds every key below key, including those without values. The caller adds the root itself only
// when it has values.
void CollectSnapshot(const MemoryRegistry::Key& key, RegistrySnapshot& snapshot) {
  for (const auto& entry : key.subkeys) {
    AddToSnapshot(*entry.second, entry.second->path, snapshot);
    CollectSnapshot(*entry.second, snapshot);
  }
}

}  // namespace

// HKEY_LOCAL_MACHINE's root gets an empty path, so paths below it read "SOFTWARE\X", as the
// helpers and fault patterns write them. The other roots put their name first.
MemoryRegistry::MemoryRegistry() {
  const std::pair<RegKey, const char*> roots[] = {{kHkeyClassesRoot, "HKEY_CLASSES_ROOT"},
                                                  {kHkeyCurrentUser, "HKEY_CURRENT_USER"},
                                                  {kHkeyLocalMachine, ""},
                                                  {kHkeyUsers, "HKEY_USERS"}};
  for (const auto& [handle, name] : roots) {
    auto root = std::make_shared<Key>();
    root->path = name;
    roots_.emplace(handle, std::move(root));
  }
}

MemoryRegistry::~MemoryRegistry() = default;

// Every call starts here: the simulated crash, the shared count, the faults.
Status MemoryRegistry::Begin(RegOp op, bool mutating, const std::vector<std::string>& keyPaths) {
  // The hive is saved before any change, including a CreateKey that may create keys, so a seeded
  // power cut can stop just before it. Once the shared sequence reports a crash, nothing more is
  // recorded.
  if (tracking_ && (mutating || op == RegOp::kCreateKey) && !calls_->Crashed()) {
    journal_.push_back(Clone(roots_));
  }
  if (calls_->Observed()) {
    std::string what = "registry op " + std::to_string(static_cast<int>(op));
    for (const std::string& path : keyPaths) what += " " + path;
    calls_->Announce(what);
  }
  // The shared sequence is always advanced, even when a fault below ends the call.
  Status planned = calls_->Begin(mutating, op == RegOp::kFlushKey);
  // A fault set with FailOn wins over the sequence's planned status. A refused write is checked
  // only when no own fault matched, and it counts in WritesRefused.
  Status own = faults_.Check(op, keyPaths);
  if (own == status::kOk && (mutating || op == RegOp::kCreateKey) &&
      refusedWrites_.Check(RegOp::kAny, keyPaths) != status::kOk) {
    ++writesRefused_;
    return status::kAccessDenied;
  }
  return own != status::kOk ? own : planned;
}

// Each call replaces the previous list. Every pattern is persistent from the first matching call
// on, so all writes under it fail until the list is lifted.
void MemoryRegistry::RefuseWrites(const std::vector<std::string>& keyPathPatterns) {
  refusedWrites_.Clear();
  for (const std::string& pattern : keyPathPatterns) {
    refusedWrites_.Add(RegOp::kAny, pattern, status::kAccessDenied, 1, true);
  }
}

// Predefined roots always resolve. A handle never handed out or already closed gives
// kInvalidHandle. A handle whose key was deleted, or lies under a deleted key, gives kKeyDeleted.
Status MemoryRegistry::Resolve(RegKey handle, std::shared_ptr<Key>& key) const {
  if (auto root = roots_.find(handle); root != roots_.end()) {
    key = root->second;
    return status::kOk;
  }
  auto open = handles_.find(handle);
  if (open == handles_.end()) return status::kInvalidHandle;
  if (open->second->deleted) return kKeyDeleted;
  key = open->second;
  return status::kOk;
}

// Builds the path that faults and announcements match against: the handle's key path joined to
// path, with empty pieces removed. An unknown handle adds nothing, so the bare path is used.
// Example: HKEY_CURRENT_USER with "Software\\X\" gives "HKEY_CURRENT_USER\Software\X", and
// HKEY_LOCAL_MACHINE with the same gives "Software\X".
std::string MemoryRegistry::PathOf(RegKey handle, const std::string& path) const {
  std::string base;
  if (auto root = roots_.find(handle); root != roots_.end()) {
    base = root->second->path;
  } else if (auto open = handles_.find(handle); open != handles_.end()) {
    base = open->second->path;
  }
  std::string tail;
  for (const std::string& part : SplitKeyPath(path)) tail += (tail.empty() ? "" : "\\") + part;
  if (base.empty()) return tail;
  if (tail.empty()) return base;
  return base + "\\" + tail;
}

// Handles start at 0x1000 and step by 4: the first is 0x1000, the second 0x1004.
RegKey MemoryRegistry::NewHandle(const std::shared_ptr<Key>& key) {
  RegKey handle = nextHandle_;
  nextHandle_ += 4;  // handles are never reused, so a stale one stays invalid
  handles_.emplace(handle, key);
  return handle;
}

Status MemoryRegistry::OpenPath(RegOp op, RegKey root, const std::string& path, bool create,
                                bool sameHandle, RegKey& result) {
  // Faults are checked before the UTF-8, handle and path checks, so an injected error wins even
  // for a call that would fail anyway.
  if (Status fault = Begin(op, false, {PathOf(root, path)}); fault != status::kOk) return fault;
  if (!IsUtf8(path)) return status::kNoUnicodeTranslation;
  std::shared_ptr<Key> key;
  if (Status s = Resolve(root, key); s != status::kOk) return s;
  // A leading backslash is refused only after the handle resolved, so a bad handle is reported
  // first.
  if (!path.empty() && path.front() == '\\') return status::kBadPathName;
  std::vector<std::string> parts = SplitKeyPath(path);
  bool created = false;
  // Walks one piece at a time. With create set, missing pieces are made along the way:
  // CreateKey(HKEY_LOCAL_MACHINE, "A\B\C") with only A present makes B and C and counts a single
  // mutation. Without create, the first missing piece ends the walk with kFileNotFound and nothing
  // changes.
  for (const std::string& part : parts) {
    auto child = key->subkeys.find(part);
    if (child != key->subkeys.end()) {
      key = child->second;
    } else if (create) {
      if (!created) calls_->CountMutation();
      created = true;
      key = MakeChild(key, part);
    } else {
      return status::kFileNotFound;
    }
  }
  // RegOpenKeyA with an empty path hands back the handle it was given.
  result = (parts.empty() && sameHandle) ? root : NewHandle(key);
  return status::kOk;
}

// Creates every missing key along path and opens the last one with a new handle, even when path is
// empty.
Status MemoryRegistry::CreateKey(RegKey root, const std::string& path, RegKey& key) {
  return OpenPath(RegOp::kCreateKey, root, path, true, false, key);
}

// Unlike CreateKey, every key above the last must already exist. Only a newly made last key is
// marked private; an existing one is opened as it is.
Status MemoryRegistry::CreatePrivateKey(RegKey root, const std::string& path, RegKey& key) {
  if (Status fault = Begin(RegOp::kCreateKey, false, {PathOf(root, path)}); fault != status::kOk) {
    return fault;
  }
  std::shared_ptr<Key> parent;
  if (Status s = Resolve(root, parent); s != status::kOk) return s;
  std::vector<std::string> parts = SplitKeyPath(path);
  // An empty path is refused before path.front() is read, which needs at least one character.
  if (parts.empty() || path.front() == '\\') return status::kBadPathName;
  for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
    auto child = parent->subkeys.find(parts[i]);
    if (child == parent->subkeys.end()) return status::kFileNotFound;
    parent = child->second;
  }
  auto existing = parent->subkeys.find(parts.back());
  std::shared_ptr<Key> made;
  if (existing != parent->subkeys.end()) {
    made = existing->second;
  } else {
    calls_->CountMutation();
    made = MakeChild(parent, parts.back());
    made->privateAccess = true;
  }
  key = NewHandle(made);
  return status::kOk;
}

// The answer is fixed except for whether others may read, which follows the key's private flag.
Status MemoryRegistry::ReadKeyProtection(RegKey handle, Protection& protection) {
  if (Status fault = Begin(RegOp::kQueryInfoKey, false, {PathOf(handle, "")});
      fault != status::kOk) {
    return fault;
  }
  std::shared_ptr<Key> key;
  if (Status s = Resolve(handle, key); s != status::kOk) return s;
  // HKEY_LOCAL_MACHINE's own keys: Users read them, only administrators change them.
  protection.kept = true;
  protection.ownedByAdministrators = true;
  protection.othersMayChange = false;
  protection.othersMayRead = !key->privateAccess;
  return status::kOk;
}

// Goes around Begin, so nothing is counted. Throws std::invalid_argument when keyPath does not
// exist below HKEY_LOCAL_MACHINE.
void MemoryRegistry::SetPrivate(const std::string& keyPath, bool privateAccess) {
  std::shared_ptr<Key> key = FindKey(keyPath);
  if (key == nullptr) throw std::invalid_argument("no key " + keyPath);
  key->privateAccess = privateAccess;
}

// Never creates keys; a missing piece gives kFileNotFound.
Status MemoryRegistry::OpenKey(RegKey root, const std::string& path, RegKey& key) {
  return OpenPath(RegOp::kOpenKey, root, path, false, true, key);
}

// options and access are ignored. Unlike OpenKey, an empty path still yields a new handle that has
// to be closed.
Status MemoryRegistry::OpenKeyEx(RegKey root, const std::string& path, std::uint32_t /*options*/,
                                 std::uint32_t /*access*/, RegKey& key) {
  return OpenPath(RegOp::kOpenKeyEx, root, path, false, false, key);
}

Status MemoryRegistry::SetValueEx(RegKey handle, const std::string& name, std::uint32_t type,
                                  const void* data, std::uint32_t size) {
  if (Status fault = Begin(RegOp::kSetValue, true, {PathOf(handle, "")}); fault != status::kOk) {
    return fault;
  }
  std::shared_ptr<Key> key;
  if (Status s = Resolve(handle, key); s != status::kOk) return s;
  // A null data pointer is allowed only with size 0, which stores an empty value.
  if (data == nullptr && size != 0) return status::kInvalidParameter;
  std::string bytes(static_cast<const char*>(data), data ? size : 0);
  // Only string types have their bytes checked; other types take any bytes.
  if (!IsUtf8(name) || (IsStringType(type) && !IsUtf8(bytes))) {
    return status::kNoUnicodeTranslation;
  }
  // try_emplace leaves an existing entry's name alone, so rewriting "Path" as "PATH" keeps the
  // name "Path" and replaces only type and bytes.
  auto [entry, inserted] = key->values.try_emplace(name, Value{name, type, {}});
  entry->second.type = type;
  entry->second.bytes = std::move(bytes);
  return status::kOk;
}

Status MemoryRegistry::QueryValueEx(RegKey handle, const std::string& name, std::uint32_t* type,
                                    void* data, std::uint32_t* size) {
  if (Status fault = Begin(RegOp::kQueryValue, false, {PathOf(handle, "")}); fault != status::kOk) {
    return fault;
  }
  std::shared_ptr<Key> key;
  if (Status s = Resolve(handle, key); s != status::kOk) return s;
  if (!IsUtf8(name)) return status::kNoUnicodeTranslation;
  // With data but no size the call is refused; with size but no data, it asks only for the length
  // needed.
  if (data != nullptr && size == nullptr) return status::kInvalidParameter;
  auto entry = key->values.find(name);
  if (entry == key->values.end()) return status::kFileNotFound;
  const Value& value = entry->second;
  std::string shown = value.bytes;
  // Example: a REG_SZ stored as "abc" is shown as "abc" plus a zero, 4 bytes. An empty value, or
  // one already ending in a zero, is shown as stored.
  if (querySizeCountsZero_ && IsStringType(value.type) && !shown.empty() && shown.back() != '\0') {
    shown += '\0';
  }
  if (type != nullptr) *type = value.type;
  // Without size, only the type is reported.
  if (size == nullptr) return status::kOk;
  auto needed = static_cast<std::uint32_t>(shown.size());
  if (data != nullptr) {
    // A buffer that is too small gets nothing copied. For the value above with a size of 3, size
    // is set to the 4 needed and kMoreData is returned.
    if (*size < needed) {
      *size = needed;
      return status::kMoreData;
    }
    std::memcpy(data, shown.data(), shown.size());
  }
  *size = needed;
  return status::kOk;
}

Status MemoryRegistry::EnumKey(RegKey handle, std::uint32_t index, char* buffer,
                               std::uint32_t length) {
  if (Status fault = Begin(RegOp::kEnumKey, false, {PathOf(handle, "")}); fault != status::kOk) {
    return fault;
  }
  std::shared_ptr<Key> key;
  if (Status s = Resolve(handle, key); s != status::kOk) return s;
  // Indexes follow the case-folded order of subkey names, so they shift when a key is added or
  // deleted before them.
  if (index >= key->subkeys.size()) return status::kNoMoreItems;
  auto entry = std::next(key->subkeys.begin(), index);
  const std::string& subkey = entry->second->name;
  if (buffer == nullptr) return status::kInvalidParameter;
  // The buffer must hold the name and its zero: a six-letter name needs a length of at least 7.
  if (subkey.size() + 1 > length) return status::kMoreData;
  std::memcpy(buffer, subkey.c_str(), subkey.size() + 1);
  return status::kOk;
}

// A delete that would take a whole subtree (Windows 95) fails when a fault
// matches any key of it: that key is one that cannot be deleted.
Status MemoryRegistry::DeleteKey(RegKey root, const std::string& path) {
  // The paths for fault matching are gathered before Begin. When deletes take whole subtrees,
  // every key below is added too, so a fault on any of them fails the whole delete.
  std::vector<std::string> paths{PathOf(root, path)};
  std::shared_ptr<Key> key;
  Status found = Resolve(root, key);
  // Lookup errors are only remembered here and returned after Begin, so injected faults are
  // checked first.
  if (found == status::kOk && (path.empty() || path.front() != '\\')) {
    for (const std::string& part : SplitKeyPath(path)) {
      auto child = key->subkeys.find(part);
      if (child == key->subkeys.end()) {
        key = nullptr;
        break;
      }
      key = child->second;
    }
    if (key != nullptr && !deleteRefusesSubkeys_) CollectPaths(*key, paths);
  }
  if (Status fault = Begin(RegOp::kDeleteKey, true, paths); fault != status::kOk) return fault;
  if (found != status::kOk) return found;
  if (!path.empty() && path.front() == '\\') return status::kBadPathName;
  if (key == nullptr) return status::kFileNotFound;
  // An empty path deletes the handle's own key. From a predefined root that is the root itself,
  // which has no parent.
  std::shared_ptr<Key> parent = key->parent.lock();
  if (parent == nullptr) return status::kAccessDenied;  // a predefined root
  if (deleteRefusesSubkeys_ && !key->subkeys.empty()) return status::kAccessDenied;
  // Handles on the removed keys keep them alive through their shared pointers and from now on get
  // kKeyDeleted.
  MarkDeleted(*key);
  parent->subkeys.erase(key->name);
  return status::kOk;
}

Status MemoryRegistry::DeleteValue(RegKey handle, const std::string& name) {
  if (Status fault = Begin(RegOp::kDeleteValue, true, {PathOf(handle, "")}); fault != status::kOk) {
    return fault;
  }
  std::shared_ptr<Key> key;
  if (Status s = Resolve(handle, key); s != status::kOk) return s;
  // The name compares without case, like every lookup.
  return key->values.erase(name) != 0 ? status::kOk : status::kFileNotFound;
}

Status MemoryRegistry::QueryInfoKey(RegKey handle, std::uint32_t& subkeys, std::uint32_t& values) {
  if (Status fault = Begin(RegOp::kQueryInfoKey, false, {PathOf(handle, "")});
      fault != status::kOk) {
    return fault;
  }
  std::shared_ptr<Key> key;
  if (Status s = Resolve(handle, key); s != status::kOk) return s;
  subkeys = static_cast<std::uint32_t>(key->subkeys.size());
  values = static_cast<std::uint32_t>(key->values.size());
  return status::kOk;
}

// Begin runs first, so a CloseKey fault is counted and returned. Closing a predefined root returns
// only that status, and the root is never removed. An unknown handle gives kInvalidHandle unless a
// fault overrides it.
Status MemoryRegistry::CloseKey(RegKey handle) {
  Status fault = Begin(RegOp::kCloseKey, false, {PathOf(handle, "")});
  if (roots_.count(handle) != 0) return fault;
  if (handles_.erase(handle) == 0) return fault != status::kOk ? fault : status::kInvalidHandle;
  return fault;
}

void MemoryRegistry::SetDeleteRefusesSubkeys(bool refuses) { deleteRefusesSubkeys_ = refuses; }

void MemoryRegistry::SetQuerySizeCountsZero(bool countsZero) { querySizeCountsZero_ = countsZero; }

void MemoryRegistry::FailOn(RegOp op, std::string keyPathPattern, Status error, int nth,
                            bool persistent) {
  faults_.Add(op, std::move(keyPathPattern), error, nth, persistent);
}

void MemoryRegistry::ClearFaults() { faults_.Clear(); }

CallSequence& MemoryRegistry::Calls() { return *calls_; }

// The sequence may be shared with other fakes, so their calls are counted in one order. A null
// sequence is refused with std::invalid_argument.
void MemoryRegistry::UseCallSequence(std::shared_ptr<CallSequence> sequence) {
  if (sequence == nullptr) throw std::invalid_argument("no call sequence");
  calls_ = std::move(sequence);
}

// Creates missing keys below HKEY_LOCAL_MACHINE without going through Begin, so no call is
// counted, no fault applies and nothing is journaled.
std::shared_ptr<MemoryRegistry::Key> MemoryRegistry::MakeKeys(const std::string& keyPath) {
  std::shared_ptr<Key> key = roots_.at(kHkeyLocalMachine);
  for (const std::string& part : SplitKeyPath(keyPath)) {
    auto child = key->subkeys.find(part);
    key = child != key->subkeys.end() ? child->second : MakeChild(key, part);
  }
  return key;
}

// An empty keyPath gives the HKEY_LOCAL_MACHINE root itself; any missing piece gives nullptr.
std::shared_ptr<MemoryRegistry::Key> MemoryRegistry::FindKey(const std::string& keyPath) const {
  std::shared_ptr<Key> key = roots_.at(kHkeyLocalMachine);
  for (const std::string& part : SplitKeyPath(keyPath)) {
    auto child = key->subkeys.find(part);
    if (child == key->subkeys.end()) return nullptr;
    key = child->second;
  }
  return key;
}

void MemoryRegistry::SetString(const std::string& keyPath, const std::string& name,
                               const std::string& value) {
  SetRaw(keyPath, name, kRegSz, value);
}

void MemoryRegistry::SetRaw(const std::string& keyPath, const std::string& name, std::uint32_t type,
                            std::string bytes) {
  std::shared_ptr<Key> key = MakeKeys(keyPath);
  auto [entry, inserted] = key->values.try_emplace(name, Value{name, type, {}});
  entry->second.type = type;
  entry->second.bytes = std::move(bytes);
}

// Returns the bytes as stored, without the zero QueryValueEx may add.
std::optional<std::string> MemoryRegistry::GetString(const std::string& keyPath,
                                                     const std::string& name) const {
  std::shared_ptr<Key> key = FindKey(keyPath);
  if (key == nullptr) return std::nullopt;
  auto entry = key->values.find(name);
  if (entry == key->values.end()) return std::nullopt;
  return entry->second.bytes;
}

std::optional<std::uint32_t> MemoryRegistry::GetType(const std::string& keyPath,
                                                     const std::string& name) const {
  std::shared_ptr<Key> key = FindKey(keyPath);
  if (key == nullptr) return std::nullopt;
  auto entry = key->values.find(name);
  if (entry == key->values.end()) return std::nullopt;
  return entry->second.type;
}

bool MemoryRegistry::KeyExists(const std::string& keyPath) const {
  return FindKey(keyPath) != nullptr;
}

// std::sort compares bytes with case, unlike the tree's own order, so "Zeta" comes before "alpha".
std::vector<std::string> MemoryRegistry::AllKeys() const {
  std::vector<std::string> paths;
  CollectPaths(*roots_.at(kHkeyLocalMachine), paths);
  std::sort(paths.begin(), paths.end());
  return paths;
}

// A root adds its own entry only when it has values, and the root with the empty path is named
// "HKEY_LOCAL_MACHINE". Keys below a root always appear.
RegistrySnapshot MemoryRegistry::Snapshot() const {
  RegistrySnapshot snapshot;
  for (const auto& [handle, root] : roots_) {
    if (!root->values.empty()) {
      AddToSnapshot(*root, root->path.empty() ? "HKEY_LOCAL_MACHINE" : root->path, snapshot);
    }
    CollectSnapshot(*root, snapshot);
  }
  return snapshot;
}

int MemoryRegistry::OpenHandleCount() const { return static_cast<int>(handles_.size()); }

namespace {

// Makes a deep copy whose parent links point into the copy, so it shares no node with the live
// tree. deleted is left false, since only keys still in the tree are reached.
std::shared_ptr<MemoryRegistry::Key> CloneKey(const MemoryRegistry::Key& key,
                                              const std::shared_ptr<MemoryRegistry::Key>& parent) {
  auto copy = std::make_shared<MemoryRegistry::Key>();
  copy->name = key.name;
  copy->path = key.path;
  copy->parent = parent;
  copy->values = key.values;
  copy->privateAccess = key.privateAccess;
  for (const auto& [name, child] : key.subkeys) copy->subkeys.emplace(name, CloneKey(*child, copy));
  return copy;
}

}  // namespace

// Used for the durable state, the journal and restores. A copy is needed because the live tree
// keeps changing.
MemoryRegistry::Roots MemoryRegistry::Clone(const Roots& roots) {
  Roots copy;
  for (const auto& [handle, root] : roots) copy.emplace(handle, CloneKey(*root, nullptr));
  return copy;
}

Status MemoryRegistry::FlushKey(RegKey handle) {
  // Counted before Begin, so failed flushes count too.
  ++flushes_;
  if (Status fault = Begin(RegOp::kFlushKey, false, {PathOf(handle, "")}); fault != status::kOk) {
    return fault;
  }
  std::shared_ptr<Key> key;
  if (Status s = Resolve(handle, key); s != status::kOk) return s;
  // A flush through any valid handle makes the whole hive durable. The saved steps before it are
  // then no longer needed.
  if (tracking_) {
    durable_ = Clone(roots_);
    journal_.clear();
  }
  return status::kOk;
}

// Makes the current hive the durable state. Until this is called, FlushKey keeps nothing and
// PowerCut throws.
void MemoryRegistry::TrackDurability() {
  tracking_ = true;
  durable_ = Clone(roots_);
  journal_.clear();
}

void MemoryRegistry::PowerCut(PowerCutKind kind, std::uint64_t seed) {
  if (!tracking_) throw std::logic_error("a power cut needs the durability tracked");
  const Roots* kept = &durable_;
  Roots now;
  std::uint64_t random = seed ^ 0x5245474953545259ull;  // not the file system's numbers
  // With kSeeded, choice 0 or 1 keeps every change and 2 keeps only the last flush. Choice 3 picks
  // one journaled state, the hive just before some change since that flush, and falls back to the
  // last flush when the journal is empty. Any other kind but kEveryNameKept keeps the last flush.
  const std::uint64_t choice = kind == PowerCutKind::kSeeded ? NextRandom(random) % 4 : 0;
  if (kind == PowerCutKind::kEveryNameKept || (kind == PowerCutKind::kSeeded && choice < 2)) {
    now = Clone(roots_);
    kept = &now;
  } else if (kind == PowerCutKind::kSeeded && choice == 3 && !journal_.empty()) {
    kept = &journal_[NextRandom(random) % journal_.size()];
  }
  // kept may point into durable_ or journal_, so it is copied into roots_ before either is
  // replaced.
  roots_ = Clone(*kept);
  // Every open handle is gone. nextHandle_ is not reset, so an old handle now gives
  // kInvalidHandle.
  handles_.clear();
  // The restored hive becomes the new durable state, and the journal starts empty.
  durable_ = Clone(roots_);
  journal_.clear();
}

}  // namespace tolmarin::platform::memory
