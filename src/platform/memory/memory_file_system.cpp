/*
 * Keeps an in-memory tree of drives, folders, files and links, and answers the file system calls
 * the core makes. Each call opens with Begin, which counts it on the shared CallSequence and
 * applies planned faults and refused writes. With durability tracked, Begin also saves the tree
 * into each drive's journal before a change. Paths go through Resolve, Walk and Follow to a Place,
 * and handles hold nodes rather than names. Flushes and commits record what is on the disk, and
 * PowerCut rebuilds each drive from that record. Helpers that skip Begin let a test set up and
 * inspect the tree uncounted.
 */
#include "platform/memory/memory_file_system.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <utility>

#include "platform/memory/memory_binary_file.h"
#include "platform/memory/memory_file_node.h"
#include "platform/memory/wildcard.h"

namespace tolmarin::platform::memory {

namespace {

using Node = MemoryFileSystem::Node;

// The only attribute bits an entry stores. StoredAttributes drops the rest, kDirectory and
// kReparsePoint among them, which are added when attributes are reported.
constexpr std::uint32_t kKeptBits =
    attr::kReadOnly | attr::kHidden | attr::kSystem | attr::kArchive;

// Linux gives up after this many links in one lookup; Wine then answers kLinkLoop.
constexpr int kMaxLinks = 40;

// Only the create modes count as a change when a file is opened. An existing file opened to write
// changes nothing until its first Write.
bool IsMutating(OpenMode mode) {
  return mode == OpenMode::kCreateAlways || mode == OpenMode::kCreateNew;
}

bool InUse(const Node& node) { return node.InUse(); }

// What Wine shows for an entry found at `named` that leads to `target`.
std::uint32_t ShownAttributes(const Node& named, const Node& target) {
  // A link to a folder shows the folder's attributes with kReparsePoint added; a link to a file
  // shows just the file's.
  std::uint32_t shown = target.ReportedAttributes();
  if (named.IsLink() && target.folder) shown |= attr::kReparsePoint;
  return shown;
}

std::string Hex(std::uint32_t value) {
  char text[16];
  // Lowercase and unpadded, so the snapshot text has one form for each value.
  std::snprintf(text, sizeof text, "0x%x", static_cast<unsigned>(value));
  return text;
}

// Depth first, in each folder's map order, prefixing each name with the path so far: a file b in
// folder a on C: is listed as C:\a\b, right after C:\a.
void Collect(const Node& folder, const std::string& prefix, FileSnapshot* snapshot,
             std::vector<std::string>* paths) {
  for (const auto& entry : folder.children) {
    const Node& node = *entry.second;
    std::string path = prefix + "\\" + node.name;
    if (paths != nullptr) paths->push_back(path);
    if (snapshot != nullptr) {
      // An access list of its own shows; the owner does not, as whoever
      // makes a file owns it.
      const std::string access = node.privateAccess ? " private" : "";
      // A snapshot line reads "link <target>", "folder <hex>[ private]" or "file <hex>[ private]
      // <bytes>", so a test compares contents and attributes in one string.
      if (node.IsLink()) {
        (*snapshot)[path] = "link " + node.linkTarget;
      } else if (node.folder) {
        (*snapshot)[path] = "folder " + Hex(node.ReportedAttributes()) + access;
      } else {
        (*snapshot)[path] = "file " + Hex(node.ReportedAttributes()) + access + " " + node.bytes;
      }
    }
    // Recurses into every entry; files and links have no children, so this returns at once for
    // them.
    Collect(node, path, snapshot, paths);
  }
}

// A copy of the tree below `node` for the journal; each copied node knows
// the node it was taken from, whose bytes a cut goes by.
std::shared_ptr<Node> CloneNode(const std::shared_ptr<Node>& node, Node* parent = nullptr) {
  // Bytes are not copied. A copy keeps names, attributes and links only, and Materialize takes a
  // file's bytes from `origin` when the cut happens.
  auto copy = std::make_shared<Node>();
  copy->name = node->name;
  copy->folder = node->folder;
  copy->attributes = node->attributes;
  copy->lastWrite = node->lastWrite;
  copy->linkTarget = node->linkTarget;
  copy->driveLetter = node->driveLetter;
  copy->owner = node->owner;
  copy->privateAccess = node->privateAccess;
  // Each child's parent is the copy, so the copied tree stands whole on its own.
  copy->parent = parent;
  copy->origin = node;
  for (const auto& [name, child] : node->children) {
    copy->children.emplace(name, CloneNode(child, copy.get()));
  }
  return copy;
}

// What a cut leaves of a file whose bytes in the cache differ from those on
// the disk: the length of either, and each sector holding bytes not yet on
// the disk written back, left as the disk had it (zeros past its old end),
// zero, or junk, each sector on its own, since a disk may write a later
// sector before an earlier one. A byte that no write changed since stays:
// a disk writes a sector whole or not at all, so bytes it already held are
// never lost to a later write of the same sector. (It cannot leave the
// unchanged bytes of such a sector with junk beside them either; the cut
// does, which only makes the sweeps the stricter.)
std::string UnflushedTail(const std::string& durable, const std::string& cached, std::size_t sector,
                          std::uint64_t& random) {
  // An even draw keeps the cached length, an odd one the length on the disk.
  const std::size_t length = NextRandom(random) % 2 == 0 ? cached.size() : durable.size();
  const std::size_t common = std::min(durable.size(), cached.size());
  const auto at = [](const std::string& bytes, std::size_t i) {
    return i < bytes.size() ? bytes[i] : '\0';
  };
  std::string left(length, '\0');
  // Example, sector 2: durable "abcd", cached "abXdef", length 6. Sector 0 ("ab") is unchanged and
  // stays. Sector 1 holds X against c, so it draws a fate, and d stays as it matches. Written
  // gives "Xd", as it was gives "cd", zero gives "\0d", and junk gives a random byte then d.
  // Sector 2 lies past the old end: written gives "ef", while as it was or zero gives two zero
  // bytes.
  for (std::size_t start = 0; start < length; start += sector) {
    const std::size_t end = std::min(start + sector, length);
    bool changed = false;
    for (std::size_t i = start; i < end && !changed; ++i) {
      changed = i >= common || durable[i] != cached[i];
    }
    enum Fate : std::uint64_t { kWritten, kAsItWas, kZero, kJunk };
    // A sector with no changed byte is taken as it was without a draw, so only the changed sectors
    // use up draws.
    const std::uint64_t fate = changed ? NextRandom(random) % 4 : kAsItWas;
    for (std::size_t i = start; i < end; ++i) {
      // Bytes equal in both within the common length are kept whatever the fate; kZero leaves the
      // rest of the sector as the zeros `left` started with.
      if (i < common && durable[i] == cached[i]) {
        left[i] = durable[i];
      } else if (fate == kWritten) {
        left[i] = at(cached, i);
      } else if (fate == kAsItWas) {
        left[i] = at(durable, i);
      } else if (fate == kJunk) {
        left[i] = static_cast<char>(NextRandom(random));
      }
    }
  }
  return left;
}

}  // namespace

// Each byte passes through FoldUpper and is compared as unsigned char. Names that FoldUpper folds
// to the same text are one key, and bytes from 0x80 up sort after the ASCII range.
bool UpperLess::operator()(const std::string& a, const std::string& b) const {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return static_cast<unsigned char>(FoldUpper(x)) < static_cast<unsigned char>(FoldUpper(y));
  });
}

std::uint32_t StoredAttributes(bool folder, std::uint32_t requested) {
  // Example: a folder asked for kReadOnly | kHidden keeps only kHidden; a file asked for 0 gets
  // kArchive.
  std::uint32_t kept = requested & kKeptBits;
  return folder ? kept & ~attr::kReadOnly : kept | attr::kArchive;
}

std::uint32_t MemoryFileSystem::Node::ReportedAttributes() const {
  // kDirectory is added only on the way out, from `folder`.
  return folder ? attributes | attr::kDirectory : attributes;
}

std::uint64_t MemoryFileSystem::Node::TotalBytes() const {
  // Adds up the bytes of every entry below; GetDiskFreeSpace uses it as the drive's used space.
  std::uint64_t total = bytes.size();
  for (const auto& entry : children) total += entry.second->TotalBytes();
  return total;
}

MemoryFileSystem::Node& MemoryFileSystem::Node::Adopt(std::shared_ptr<Node> child) {
  // The parent is set before the node goes into the map; the returned reference stays good because
  // the map holds the node.
  child->parent = this;
  Node& adopted = *child;
  children[adopted.name] = std::move(child);
  return adopted;
}

std::shared_ptr<MemoryFileSystem::Node> MemoryFileSystem::Node::Release(
    const std::string& childName) {
  auto found = children.find(childName);
  if (found == children.end()) return nullptr;
  // Clearing parent is how PathOf and DriveOfNode tell that a node still held by a handle has left
  // the tree; the map's reference passes to the caller.
  std::shared_ptr<Node> child = std::move(found->second);
  children.erase(found);
  child->parent = nullptr;
  return child;
}

// Every file system starts with drive C: and its empty root.
MemoryFileSystem::MemoryFileSystem() { AddDrive('C'); }

MemoryFileSystem::~MemoryFileSystem() {
  // A handle that outlives the file system then answers kInvalidHandle instead of using it.
  for (Handle* handle : openHandles_) handle->Detach();
}

// Every call starts here: the simulated crash, the call counts, the faults.
Status MemoryFileSystem::Begin(FsOp op, bool mutating, std::initializer_list<std::string> paths) {
  // The tree as it was before each mutating call goes into every drive's journal, even if the call
  // then fails or changes nothing. A crashed sequence adds nothing, as Begin below throws.
  if (tracking_ && mutating && !calls_->Crashed()) {
    for (const auto& [letter, drive] : drives_) drive->journal.push_back(CloneNode(drive->root));
  }
  // The observer hears of the call before it is counted, with the operation's number and its
  // paths.
  if (calls_->Observed()) {
    std::string what = "file op " + std::to_string(static_cast<int>(op));
    for (const std::string& path : paths) what += " " + path;
    calls_->Announce(what);
  }
  const bool flush = op == FsOp::kFlush || op == FsOp::kFlushFolder || op == FsOp::kFlushVolume;
  // Counted on the shared sequence first, so the crash countdown and FailNth see the call whatever
  // its own fault.
  Status planned = calls_->Begin(mutating, flush);
  ++callCounts_[op];
  // A fault planned on this file system wins over one planned on the sequence.
  Status own = faults_.Check(op, paths);
  if (own == status::kOk && mutating) {
    // A copy writes only its target.
    const bool copy = op == FsOp::kCopyFile || op == FsOp::kCopyFileNew;
    // For the {from, to} of a copy only `to` is checked; every other mutating call checks all its
    // paths.
    const std::vector<std::string> written(copy ? paths.end() - 1 : paths.begin(), paths.end());
    // A refused write answers kAccessDenied even when the sequence planned another failure, and is
    // tallied in writesRefused_.
    if (refusedWrites_.Check(FsOp::kAny, written) != status::kOk) {
      ++writesRefused_;
      return status::kAccessDenied;
    }
  }
  return own != status::kOk ? own : planned;
}

void MemoryFileSystem::RefuseWrites(const std::vector<std::string>& pathPatterns) {
  // Each call replaces the whole list; an empty list refuses nothing.
  refusedWrites_.Clear();
  for (const std::string& pattern : pathPatterns) {
    // Planned for any operation, from the first match on and persistent, so every later write
    // matching a pattern is refused.
    refusedWrites_.Add(FsOp::kAny, pattern, status::kAccessDenied, 1, true);
  }
}

MemoryFileSystem::Drive* MemoryFileSystem::FindDrive(char letter) const {
  // Looked up through DriveKey, the same key AddDrive stores under.
  auto drive = drives_.find(DriveKey(letter));
  return drive == drives_.end() ? nullptr : drive->second.get();
}

MemoryFileSystem::Drive& MemoryFileSystem::DriveOf(char letter) {
  Drive* drive = FindDrive(letter);
  // Unlike FindDrive, an unknown letter throws rather than giving null.
  if (drive == nullptr) throw std::invalid_argument(std::string("no drive ") + letter + ":");
  return *drive;
}

Status MemoryFileSystem::Resolve(const std::string& path, bool wildcards,
                                 WindowsPath& resolved) const {
  auto driveFolder = [this](char letter) {
    // A relative path on the current drive starts from the current folder. On another drive it
    // starts from that drive's own current folder, or from its root if the drive is unknown.
    if (DriveKey(letter) == DriveKey(currentFolder_[0])) return currentFolder_;
    Drive* drive = FindDrive(letter);
    return drive != nullptr ? drive->currentFolder : std::string{letter, ':', '\\'};
  };
  // The real backend cannot name such a path to the system.
  if (!IsUtf8(path)) return status::kInvalidName;
  return ResolveWindowsPath(path, currentFolder_, driveFolder, wildcards, resolved);
}

Status MemoryFileSystem::Walk(const WindowsPath& path, Place& place, WalkState& state) const {
  Drive* drive = FindDrive(path.drive);
  if (drive == nullptr) return status::kPathNotFound;
  // A helper looks through a drive that is not ready; the core's calls get kNotReady.
  if (!drive->ready && !state.helper) return status::kNotReady;
  place = Place{drive, nullptr, drive->root.get(), ""};
  for (const std::string& part : path.parts) {
    // Only a part before the last may be missing: "C:\a\b" with no a gives kPathNotFound, while
    // with no b it gives kOk and a null node.
    if (place.node == nullptr) return status::kPathNotFound;
    // A link met on the way is followed at once, counting toward the same limit as the rest of the
    // lookup.
    if (place.node->IsLink()) {
      if (Status s = Follow(place, state); s != status::kOk) return s;
      // Wine names a link that leads nowhere as missing, even on the way.
      if (place.node == nullptr) return status::kFileNotFound;
    }
    // fileOnTheWay tells Follow that the path failed at a file, not at a missing folder.
    if (!place.node->folder) {
      state.fileOnTheWay = true;
      return status::kPathNotFound;
    }
    Node* folder = place.node;
    auto child = folder->children.find(part);
    place.parent = folder;
    // A missing last part leaves the place with its folder and name set, which the create calls
    // use.
    place.node = child == folder->children.end() ? nullptr : child->second.get();
    place.name = part;
  }
  return status::kOk;
}

Status MemoryFileSystem::Follow(Place& place, WalkState& state) const {
  while (place.node != nullptr && place.node->IsLink()) {
    // linksFollowed lives in the shared WalkState, so links met in a target's own path count too;
    // the 41st gives kLinkLoop, a loop included.
    if (++state.linksFollowed > kMaxLinks) return kLinkLoop;
    WindowsPath target;
    // A target that no longer resolves counts as leading nowhere.
    if (Resolve(place.node->linkTarget, false, target) != status::kOk) return status::kFileNotFound;
    // Reset so that a file met by this target's walk, not an earlier one, decides the answer
    // below.
    state.fileOnTheWay = false;
    Status s = Walk(target, place, state);
    // A target whose folder is missing: the link leads nowhere. The system
    // resolves the link itself, and says so differently for a file on the way.
    if (s == status::kPathNotFound) return state.fileOnTheWay ? kNotAFolder : status::kFileNotFound;
    if (s != status::kOk) return s;
  }
  return status::kOk;
}

Status MemoryFileSystem::Locate(const std::string& path, bool follow, WindowsPath& resolved,
                                Place& place, bool helper) const {
  // Without `follow`, a link at the last part is the place itself; links earlier in the path are
  // always followed by Walk.
  if (Status s = Resolve(path, false, resolved); s != status::kOk) return s;
  WalkState state;
  state.helper = helper;
  if (Status s = Walk(resolved, place, state); s != status::kOk) return s;
  return follow ? Follow(place, state) : status::kOk;
}

Status MemoryFileSystem::LocateSourceFile(const std::string& path, Place& place) const {
  WindowsPath resolved;
  if (Status s = Locate(path, true, resolved, place); s != status::kOk) return s;
  if (place.node == nullptr) return status::kFileNotFound;
  // Only a file can be a source: a folder or a drive root answers kAccessDenied.
  if (place.node->folder || place.parent == nullptr) return status::kAccessDenied;
  return status::kOk;
}

Status MemoryFileSystem::BeginFromTo(FsOp op, const std::string& from, const std::string& to,
                                     bool followTarget, Place& source, Place& target) {
  // Counted as one mutating call on both paths before either is looked up, so a fault planned on
  // either path stops it first.
  if (Status fault = Begin(op, true, {from, to}); fault != status::kOk) return fault;
  if (Status s = LocateSourceFile(from, source); s != status::kOk) return s;
  WindowsPath resolved;
  // The caller chooses whether a link at the target is followed: CopyFile writes through it, the
  // others take the link as the name itself.
  return Locate(to, followTarget, resolved, target);
}

MemoryFileSystem::Node& MemoryFileSystem::AddFile(const Place& place, std::string bytes,
                                                  std::uint32_t attributes) {
  auto file = std::make_shared<Node>();
  file->name = place.name;
  file->bytes = std::move(bytes);
  file->attributes = attributes;
  file->owner = programOwner_;
  // A new file gets its folder's private access and the program's owner; its attributes are stored
  // as given.
  file->privateAccess = place.parent->privateAccess;  // its folder's list is inherited
  Written(*file);
  return place.parent->Adopt(std::move(file));
}

void MemoryFileSystem::Written(Node& file) {
  // Each write is stamped 10,000,000 after the one before, so times only increase and no two
  // writes share one.
  lastWrite_ += 10'000'000;
  file.lastWrite = lastWrite_;
}

MemoryFileSystem::Node& MemoryFileSystem::AddFolder(const Place& place) {
  auto folder = std::make_shared<Node>();
  folder->name = place.name;
  folder->folder = true;
  folder->owner = programOwner_;
  folder->privateAccess = place.parent->privateAccess;
  return place.parent->Adopt(std::move(folder));
}

bool MemoryFileSystem::PathOf(const Node& node, std::string& path) const {
  std::vector<const std::string*> names;
  const Node* at = &node;
  // Climbs to the root gathering names, then writes them root first: b in a on C: gives "C:\a\b",
  // and the root alone gives "C:\".
  for (; at->parent != nullptr; at = at->parent) names.push_back(&at->name);
  if (at->driveLetter == 0) return false;  // no longer in the tree
  path = std::string{at->driveLetter, ':'};
  if (names.empty()) path += '\\';
  for (auto it = names.rbegin(); it != names.rend(); ++it) path += "\\" + **it;
  return true;
}

MemoryFileSystem::Drive* MemoryFileSystem::DriveOfNode(const Node& node) const {
  const Node* at = &node;
  while (at->parent != nullptr) at = at->parent;
  // Null for a node out of the tree, whose climb ends at a node without a drive letter.
  return at->driveLetter == 0 ? nullptr : FindDrive(at->driveLetter);
}

std::string MemoryFileSystem::CurrentFolder() {
  // Not through Begin: it crashes and is counted per operation and against planned faults, but
  // adds nothing to the shared sequence and never fails.
  if (calls_->Crashed()) throw SimulatedCrash{};
  ++callCounts_[FsOp::kCurrentFolder];
  IgnoreResult(faults_.Check(FsOp::kCurrentFolder, {currentFolder_}));  // counted, never failing
  return currentFolder_;
}

Status MemoryFileSystem::ChangeFolder(const std::string& path) {
  WindowsPath resolved;
  Place place;
  // A link is followed to check that a folder is there, but the current folder is stored as the
  // path given, not where the link leads.
  if (Status s = Locate(path, true, resolved, place); s != status::kOk) return s;
  if (place.node == nullptr) return status::kFileNotFound;
  if (!place.node->folder) return kNotAFolder;
  currentFolder_ = FormatWindowsPath(resolved);
  // Kept for the drive too, so "D:" later returns to it. FindDrive cannot be null here, since the
  // walk found the drive.
  FindDrive(resolved.drive)->currentFolder = currentFolder_;
  return status::kOk;
}

Status MemoryFileSystem::SetCurrentFolder(const std::string& path) {
  if (Status fault = Begin(FsOp::kSetCurrentFolder, false, {path}); fault != status::kOk) {
    return fault;
  }
  return ChangeFolder(path);
}

// As SetCurrentDirectoryA("D:"): the drive's own current folder.
Status MemoryFileSystem::SetCurrentDrive(const std::string& drive) {
  if (Status fault = Begin(FsOp::kSetCurrentDrive, false, {drive}); fault != status::kOk) {
    return fault;
  }
  // Only the first two characters count: "D:\x" changes to D:'s own current folder, not to D:\x.
  return ChangeFolder(drive.substr(0, 2));
}

Status MemoryFileSystem::GetAttributes(const std::string& path, std::uint32_t& attributes) {
  if (Status fault = Begin(FsOp::kGetAttributes, false, {path}); fault != status::kOk) {
    return fault;
  }
  WindowsPath resolved;
  Place place;
  // Looked up without following, so `named` is the link itself when there is one; Follow then
  // finds what it leads to.
  if (Status s = Locate(path, false, resolved, place); s != status::kOk) return s;
  const Node* named = place.node;
  WalkState state;
  if (Status s = Follow(place, state); s != status::kOk) return s;
  if (place.node == nullptr) return status::kFileNotFound;
  if (resolved.trailingSeparator) {
    // "link\" names the folder behind the link, no longer the link.
    if (!place.node->folder) return status::kPathNotFound;
    named = place.node;
  }
  // A link to a folder reads as that folder's attributes plus kReparsePoint; with a trailing
  // separator it reads as the plain folder.
  attributes = ShownAttributes(*named, *place.node);
  return status::kOk;
}

Status MemoryFileSystem::SetAttributes(const std::string& path, std::uint32_t attributes) {
  if (Status fault = Begin(FsOp::kSetAttributes, true, {path}); fault != status::kOk) {
    return fault;
  }
  WindowsPath resolved;
  Place place;
  if (Status s = Locate(path, true, resolved, place); s != status::kOk) return s;
  if (place.node == nullptr) return status::kFileNotFound;
  // A link is followed, so the attributes go to what it leads to.
  place.node->attributes = StoredAttributes(place.node->folder, attributes);
  return status::kOk;
}

Status MemoryFileSystem::FindEntries(const std::string& pattern, std::vector<DirEntry>& entries) {
  // Cleared first, so the list is empty after any failure.
  entries.clear();
  if (Status fault = Begin(FsOp::kFindEntries, false, {pattern}); fault != status::kOk) {
    return fault;
  }
  WindowsPath resolved;
  if (Status s = Resolve(pattern, true, resolved); s != status::kOk) return s;
  if (resolved.parts.empty() || resolved.trailingSeparator) return status::kFileNotFound;
  // The last part is the mask: "C:\a\*.txt" lists C:\a with the mask *.txt. A pattern naming only
  // a drive root, or ending in a separator, finds nothing.
  std::string mask = resolved.parts.back();
  resolved.parts.pop_back();
  Place place;
  WalkState state;
  if (Status s = Walk(resolved, place, state); s != status::kOk) return s;
  if (Status s = Follow(place, state); s != status::kOk) return s;
  if (place.node == nullptr) return status::kPathNotFound;
  if (!place.node->folder) return status::kInvalidName;  // what Wine answers for "file\*.*"
  bool skipped = false;
  for (const auto& entry : place.node->children) {
    const Node& named = *entry.second;
    if (!FileNameMatch(mask, named.name)) continue;
    Place target{place.drive, place.node, entry.second.get(), named.name};
    WalkState links;
    // Each matching entry's link is followed with a lookup of its own. Entries come in the map's
    // upper-case order, and a folder, or a link to one, has size 0.
    if (Follow(target, links) != status::kOk || target.node == nullptr) {
      skipped = true;  // Wine leaves out what it cannot look at
      continue;
    }
    entries.push_back(DirEntry{named.name, ShownAttributes(named, *target.node),
                               target.node->folder ? 0 : target.node->bytes.size()});
  }
  if (!entries.empty()) return status::kOk;
  // Wine's search stops at such a name with "no more files", unless "." or
  // ".." came first.
  bool dotsMatch = FileNameMatch(mask, ".") || FileNameMatch(mask, "..");
  // Example: mask "x*" with one broken link, "xa", gives kNoMoreFiles; mask "*" over the same
  // folder gives kFileNotFound, as "*" matches the dots.
  return skipped && !dotsMatch ? status::kNoMoreFiles : status::kFileNotFound;
}

Status MemoryFileSystem::CreateFolder(const std::string& path) {
  if (Status fault = Begin(FsOp::kCreateFolder, true, {path}); fault != status::kOk) return fault;
  WindowsPath resolved;
  Place place;
  if (Status s = Locate(path, false, resolved, place); s != status::kOk) return s;
  if (place.node != nullptr) return status::kAlreadyExists;  // a link's name is taken too
  // A drive root has no parent: creating it is refused.
  if (place.parent == nullptr) return status::kAccessDenied;
  AddFolder(place);
  return status::kOk;
}

// In the folder's node, wherever it is now; a fault planned on the path the
// folder was opened by, with the name, matches it.
Status MemoryFileSystem::CreateFolderIn(FileEntry& parent, const std::string& name,
                                        platform::Access access, std::unique_ptr<FileEntry>& made) {
  auto* in = dynamic_cast<Handle*>(&parent);
  const std::string path = in != nullptr ? in->OpenedPath() + "\\" + name : name;
  if (Status fault = Begin(FsOp::kCreateFolder, true, {path}); fault != status::kOk) return fault;
  // Counted before the handle is checked, so a call with a closed or foreign handle still uses up
  // a call.
  if (in == nullptr || !in->IsOpen()) return status::kInvalidHandle;
  if (name.empty() || name == "." || name == ".." ||
      name.find_first_of("\\/:*?\"<>|") != std::string::npos) {
    return status::kInvalidName;
  }
  Node& node = in->Target();
  // The folder's node may have left the tree since it was opened; then there is nowhere to create.
  if (node.parent == nullptr && node.driveLetter == 0) return status::kFileNotFound;
  if (!node.folder) return kNotAFolder;
  Place place;
  place.drive = DriveOfNode(node);
  if (place.drive != nullptr && !place.drive->ready) return status::kNotReady;
  if (node.children.count(name) != 0) return status::kAlreadyExists;  // a link's name too
  place.parent = &node;
  place.name = name;
  Node& folder = AddFolder(place);
  // kPrivate adds a private list; any other access keeps what AddFolder took from the parent.
  folder.privateAccess = folder.privateAccess || access == platform::Access::kPrivate;
  // The new folder comes back opened, named by the parent's opened path and the name.
  made = std::make_unique<Entry>(*this, node.children.at(name), path);
  return status::kOk;
}

Status MemoryFileSystem::RemoveFolder(const std::string& path) {
  if (Status fault = Begin(FsOp::kRemoveFolder, true, {path}); fault != status::kOk) return fault;
  WindowsPath resolved;
  Place place;
  // A link at the path is followed, so the folder behind it goes and the link stays.
  if (Status s = Locate(path, true, resolved, place); s != status::kOk) return s;
  Node* node = place.node;
  if (node == nullptr) return status::kFileNotFound;
  if (!node->folder) return kNotAFolder;
  if (!node->children.empty()) return status::kDirNotEmpty;
  // A drive root cannot be removed, even when empty.
  if (place.parent == nullptr) return status::kAccessDenied;
  place.parent->Release(node->name);
  return status::kOk;
}

Status MemoryFileSystem::DeleteFile(const std::string& path) {
  if (Status fault = Begin(FsOp::kDeleteFile, true, {path}); fault != status::kOk) return fault;
  WindowsPath resolved;
  Place place;
  if (Status s = Locate(path, true, resolved, place); s != status::kOk) return s;
  Node* node = place.node;
  if (node == nullptr) return status::kFileNotFound;
  // A read-only file is refused before an open one: kAccessDenied comes first.
  if (node->folder || (node->attributes & attr::kReadOnly) != 0) return status::kAccessDenied;
  if (InUse(*node)) return status::kSharingViolation;
  // place.drive is set by the walk, so the freed bytes go to the drive that held the file.
  place.drive->freeBytes += node->bytes.size();
  place.parent->Release(node->name);
  return status::kOk;
}

Status MemoryFileSystem::CopyFile(const std::string& from, const std::string& to) {
  Place read;
  Place write;
  if (Status s = BeginFromTo(FsOp::kCopyFile, from, to, true, read, write); s != status::kOk) {
    return s;
  }
  if (write.parent == nullptr) return status::kAccessDenied;  // a drive root
  Node* existing = write.node;
  if (existing != nullptr) {
    if (existing->folder) return status::kAccessDenied;
    // Copying a file onto itself, through a link too, or onto a file someone has open, is a
    // sharing violation.
    if (existing == read.node || InUse(*existing)) return status::kSharingViolation;
    if ((existing->attributes & attr::kReadOnly) != 0) return status::kAccessDenied;
  }
  Drive& drive = *write.drive;
  std::uint64_t oldSize = existing != nullptr ? existing->bytes.size() : 0;
  std::uint64_t newSize = read.node->bytes.size();
  // Example: replacing 100 bytes with 300 while 150 are free needs 200, more than is free, so
  // kDiskFull; with 250 free, 50 remain. A smaller copy adds to the free bytes.
  if (newSize > oldSize && newSize - oldSize > drive.freeBytes) return status::kDiskFull;
  drive.freeBytes = drive.freeBytes + oldSize - newSize;
  // The copy keeps the source's last-write time, as CopyFileA's does.
  if (existing != nullptr) {
    // An existing target keeps its own attributes with kArchive added, and its owner and access
    // list; only its bytes and time change.
    existing->bytes = read.node->bytes;
    existing->attributes |= attr::kArchive;
    existing->lastWrite = read.node->lastWrite;
  } else {
    // A new target takes the source's stored attributes, but its owner and access as AddFile gives
    // any new file.
    AddFile(write, read.node->bytes, read.node->attributes).lastWrite = read.node->lastWrite;
  }
  return status::kOk;
}

Status MemoryFileSystem::CopyFileNew(const std::string& from, const std::string& to) {
  Place read;
  Place write;
  if (Status s = BeginFromTo(FsOp::kCopyFileNew, from, to, false, read, write); s != status::kOk) {
    return s;
  }
  // The target is not followed, so any entry at its name, a link included, is kFileExists.
  if (write.node != nullptr) return status::kFileExists;
  Drive& drive = *write.drive;
  if (read.node->bytes.size() > drive.freeBytes) return status::kDiskFull;
  drive.freeBytes -= read.node->bytes.size();
  AddFile(write, read.node->bytes, read.node->attributes).lastWrite = read.node->lastWrite;
  return status::kOk;
}

Status MemoryFileSystem::ReplaceFile(const std::string& from, const std::string& to) {
  Place moving;
  Place replaced;
  // Wine moves what a link at `from` leads to, and replaces a link at `to`.
  if (Status s = BeginFromTo(FsOp::kReplaceFile, from, to, false, moving, replaced);
      s != status::kOk) {
    return s;
  }
  Node* node = moving.node;
  // Nothing changes until every check below has passed, so a refusal leaves both names as they
  // were.
  if (replaced.parent == nullptr) return status::kAccessDenied;
  if (InUse(*node)) return status::kSharingViolation;
  Node* old = replaced.node;
  if (old != nullptr && old->IsLink()) {
    Place behind = replaced;
    WalkState state;
    // A link at `to` that leads to the moving file changes nothing, and one that leads to a folder
    // is refused; otherwise the link itself is replaced.
    if (Follow(behind, state) == status::kOk && behind.node != nullptr) {
      if (behind.node == node) return status::kOk;
      if (behind.node->folder) return status::kAccessDenied;
    }
  } else if (old != nullptr) {
    if (old == node) return status::kOk;
    if (old->folder || (old->attributes & attr::kReadOnly) != 0) return status::kAccessDenied;
    // An open target is refused with kAccessDenied, while an open source gave kSharingViolation
    // above.
    if (InUse(*old)) return status::kAccessDenied;
  }
  if (moving.drive != replaced.drive) return kNotSameDevice;

  std::shared_ptr<Node> taken = moving.parent->Release(node->name);
  if (old != nullptr) {
    // The replaced entry's bytes go back to free space.
    replaced.drive->freeBytes += old->bytes.size();
    replaced.parent->Release(old->name);
  }
  taken->name = replaced.name;
  replaced.parent->Adopt(std::move(taken));
  // The new names reach the disk at once: the committed tree includes this replace and the journal
  // restarts.
  if (tracking_) Commit(*replaced.drive);  // MOVEFILE_WRITE_THROUGH
  return status::kOk;
}

Status MemoryFileSystem::MoveFile(const std::string& from, const std::string& to) {
  Place moving;
  Place arriving;
  // Wine moves what a link at `from` leads to.
  if (Status s = BeginFromTo(FsOp::kMoveFile, from, to, false, moving, arriving);
      s != status::kOk) {
    return s;
  }
  Node* node = moving.node;
  if (arriving.parent == nullptr) return status::kAccessDenied;
  // No replacing here: any entry at the target name, a link included, refuses the move.
  if (arriving.node != nullptr) return status::kAlreadyExists;
  if (moving.drive != arriving.drive) return kNotSameDevice;
  // Only files reach this line, as LocateSourceFile refuses folders.
  if (InUse(*node)) return status::kSharingViolation;
  std::shared_ptr<Node> taken = moving.parent->Release(node->name);
  taken->name = arriving.name;
  arriving.parent->Adopt(std::move(taken));
  return status::kOk;
}

Status MemoryFileSystem::Open(const std::string& path, OpenMode mode,
                              std::unique_ptr<BinaryFile>& file) {
  // Only the create modes count as mutating, so CrashAfter does not fall on a plain open.
  if (Status fault = Begin(FsOp::kOpen, IsMutating(mode), {path}); fault != status::kOk) {
    return fault;
  }
  return OpenFile(path, mode, platform::Access::kInherited, file);
}

Status MemoryFileSystem::CreateNew(const std::string& path, platform::Access access,
                                   std::unique_ptr<BinaryFile>& file) {
  if (Status fault = Begin(FsOp::kCreateNew, true, {path}); fault != status::kOk) return fault;
  return OpenFile(path, OpenMode::kCreateNew, access, file);
}

Status MemoryFileSystem::OpenFile(const std::string& path, OpenMode mode, platform::Access access,
                                  std::unique_ptr<BinaryFile>& file) {
  WindowsPath resolved;
  if (Status s = Resolve(path, false, resolved); s != status::kOk) return s;
  // A name ending in a separator cannot be a file.
  if (resolved.trailingSeparator) return status::kInvalidName;
  Place place;
  WalkState state;
  if (Status s = Walk(resolved, place, state); s != status::kOk) return s;
  // Checked before the link is followed: kCreateNew refuses any name already taken, even by a link
  // that leads nowhere.
  if (mode == OpenMode::kCreateNew && place.node != nullptr) return status::kFileExists;
  // A link to a missing name in an existing folder follows to an empty place there, so a create
  // makes the file where the link leads.
  if (Status s = Follow(place, state); s != status::kOk) return s;
  Node* node = place.node;
  // A drive root or a folder cannot be opened as a file.
  if (place.parent == nullptr || (node != nullptr && node->folder)) return status::kAccessDenied;
  bool writing = mode != OpenMode::kRead;
  if (node == nullptr) {
    if (!IsMutating(mode)) return status::kFileNotFound;
    node = &AddFile(place, "", attr::kArchive);
    // The new file gets a private list if asked, beside any it inherited.
    node->privateAccess = node->privateAccess || access == platform::Access::kPrivate;
  } else {
    if (writing && (node->attributes & attr::kReadOnly) != 0) return status::kAccessDenied;
    // One writer at a time, and no writer beside readers: with one reader open, a second reader is
    // allowed and a writer is not.
    if (node->writers > 0 || (writing && node->readers > 0)) return status::kSharingViolation;
    if (mode == OpenMode::kCreateAlways) {
      // kCreateAlways empties an existing file at once and frees its bytes, keeping its other
      // attributes with kArchive added.
      place.drive->freeBytes += node->bytes.size();
      node->bytes.clear();
      node->attributes |= attr::kArchive;
      Written(*node);
    }
  }
  // The handle takes the map's shared pointer, so it keeps the node alive after the name goes.
  file = std::make_unique<File>(*this, place.parent->children.at(place.name),
                                FormatWindowsPath(resolved), mode);
  return status::kOk;
}

// As CreateFile with attribute access and every sharing: the link at the
// name is followed, as Wine follows it, so that the handle names where it
// leads. The right to delete and move is asked for when it is used (see
// Entry).
Status MemoryFileSystem::OpenEntry(const std::string& path, std::unique_ptr<FileEntry>& entry) {
  if (Status fault = Begin(FsOp::kOpenEntry, false, {path}); fault != status::kOk) return fault;
  WindowsPath resolved;
  Place place;
  // Locate follows a link at the path, so the entry holds the node behind it while keeping the
  // path as opened.
  if (Status s = Locate(path, true, resolved, place); s != status::kOk) return s;
  if (place.node == nullptr) return status::kFileNotFound;
  std::shared_ptr<Node> node =
      place.parent == nullptr ? place.drive->root : place.parent->children.at(place.name);
  entry = std::make_unique<Entry>(*this, std::move(node), FormatWindowsPath(resolved));
  return status::kOk;
}

// The name is looked up among the children of the folder's node, wherever
// that node is now; a fault planned on the path the folder was opened by,
// with the name, matches it.
Status MemoryFileSystem::OpenEntryIn(FileEntry& folder, const std::string& name,
                                     std::unique_ptr<FileEntry>& entry) {
  auto* in = dynamic_cast<Handle*>(&folder);
  const std::string path = in != nullptr ? in->OpenedPath() + "\\" + name : name;
  if (Status fault = Begin(FsOp::kOpenEntry, false, {path}); fault != status::kOk) return fault;
  // Counted before the folder handle is checked, as in CreateFolderIn.
  if (in == nullptr || !in->IsOpen()) return status::kInvalidHandle;
  if (name.empty() || name == "." || name == ".." ||
      name.find_first_of("\\/:*?\"<>|") != std::string::npos) {
    return status::kInvalidName;
  }
  Node& node = in->Target();
  if (node.parent == nullptr && node.driveLetter == 0) return status::kFileNotFound;
  if (!node.folder) return kNotAFolder;
  Place place;
  place.drive = DriveOfNode(node);
  if (place.drive != nullptr && !place.drive->ready) return status::kNotReady;
  auto child = node.children.find(name);
  if (child == node.children.end()) return status::kFileNotFound;
  place.parent = &node;
  place.node = child->second.get();
  // The name as stored, so a name given in another case takes the stored spelling.
  place.name = child->first;
  WalkState state;
  if (Status s = Follow(place, state); s != status::kOk) return s;
  if (place.node == nullptr) return status::kFileNotFound;
  // After following, place.parent is the folder the link led to, so the node is taken from there.
  std::shared_ptr<Node> found =
      place.parent == nullptr ? place.drive->root : place.parent->children.at(place.name);
  entry = std::make_unique<Entry>(*this, std::move(found), path);
  return status::kOk;
}

// Nothing here has a short name: the path, made full.
std::string MemoryFileSystem::LongPath(const std::string& path) {
  // Like CurrentFolder it crashes and counts per operation, but takes no planned fault; a path
  // that does not resolve comes back as given.
  if (calls_->Crashed()) throw SimulatedCrash{};
  ++callCounts_[FsOp::kLongPath];
  WindowsPath resolved;
  return Resolve(path, false, resolved) == status::kOk ? FormatWindowsPath(resolved) : path;
}

// Only links Wine can see count: one that leads nowhere looks like a missing
// part, and a loop cannot be looked at at all.
Status MemoryFileSystem::FindLink(const std::string& path, std::string& link) {
  link.clear();
  if (Status fault = Begin(FsOp::kFindLink, false, {path}); fault != status::kOk) return fault;
  WindowsPath resolved;
  if (Status s = Resolve(path, false, resolved); s != status::kOk) return s;
  Drive* drive = FindDrive(resolved.drive);
  // An unknown drive has no links: kOk with `link` empty.
  if (drive == nullptr) return status::kOk;
  if (!drive->ready) return status::kNotReady;
  WindowsPath walked;
  walked.drive = resolved.drive;
  Node* folder = drive->root.get();
  // Walks part by part and stops at the first link: in "C:\a\b", where a is a link to a folder,
  // the answer is "C:\a".
  for (const std::string& part : resolved.parts) {
    auto child = folder->children.find(part);
    if (child == folder->children.end()) return status::kOk;
    walked.parts.push_back(part);
    Node* node = child->second.get();
    if (node->IsLink()) {
      Place target{drive, folder, node, part};
      WalkState state;
      Status s = Follow(target, state);
      if (s == status::kOk && target.node != nullptr) link = FormatWindowsPath(walked);
      // A link leading nowhere counts as no link; any other failure of the follow, kLinkLoop among
      // them, is the answer.
      if (s == status::kFileNotFound || s == status::kPathNotFound) return status::kOk;
      return s;
    }
    // A file in the middle of the path ends the search with no link.
    if (!node->folder) return status::kOk;
    folder = node;
  }
  return status::kOk;
}

Status MemoryFileSystem::GetDiskFreeSpace(const std::string& root, DiskFreeSpace& space) {
  if (Status fault = Begin(FsOp::kDiskFree, false, {root}); fault != status::kOk) return fault;
  WindowsPath resolved;
  // A path that cannot be resolved is reported as a missing path.
  if (Resolve(root, false, resolved) != status::kOk) return status::kPathNotFound;
  Place place;
  WalkState state;
  if (Status s = Walk(resolved, place, state); s != status::kOk) return s;
  if (Status s = Follow(place, state); s != status::kOk) return s;
  if (place.node == nullptr || !place.node->folder) return status::kPathNotFound;
  const Drive& drive = *place.drive;
  // With the default 8 sectors of 512 bytes a cluster is 4096 bytes, so 10,000 free bytes give 2
  // free clusters, the remainder dropped. Counts above 32 bits are capped at 0xFFFFFFFF.
  std::uint64_t cluster = std::uint64_t{drive.sectorsPerCluster} * drive.bytesPerSector;
  auto clusters = [cluster](std::uint64_t bytes) {
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(bytes / cluster, 0xFFFFFFFFu));
  };
  space.sectorsPerCluster = drive.sectorsPerCluster;
  space.bytesPerSector = drive.bytesPerSector;
  space.freeClusters = clusters(drive.freeBytes);
  // The total is the free space plus every byte the drive's tree holds.
  space.totalClusters = clusters(drive.freeBytes + drive.root->TotalBytes());
  return status::kOk;
}

Status MemoryFileSystem::ToAnsiCodePage(const std::string& text, std::string& bytes) {
  if (CodePageFromUtf8(text, *ansiCodePage_, bytes)) return status::kOk;
  // On failure `bytes` is left empty rather than partly converted.
  bytes.clear();
  return status::kNoUnicodeTranslation;
}

std::vector<std::string> MemoryFileSystem::Drives() {
  std::vector<std::string> roots;
  for (const auto& [letter, drive] : drives_) roots.push_back(std::string{letter, ':', '\\'});
  return roots;
}

void MemoryFileSystem::AddDrive(char letter, std::uint64_t freeBytes) {
  auto& drive = drives_[DriveKey(letter)];
  // Adding a drive that exists keeps its tree and settings and only sets its free bytes.
  if (drive == nullptr) {
    drive = std::make_unique<Drive>();
    drive->letter = DriveKey(letter);
    drive->currentFolder = std::string{drive->letter, ':', '\\'};
    // The root's drive letter is where PathOf and DriveOfNode stop.
    drive->root->folder = true;
    drive->root->driveLetter = drive->letter;
  }
  drive->freeBytes = freeBytes;
}

void MemoryFileSystem::SetFreeBytes(char letter, std::uint64_t freeBytes) {
  DriveOf(letter).freeBytes = freeBytes;
}

std::uint64_t MemoryFileSystem::FreeBytes(char letter) const {
  Drive* drive = FindDrive(letter);
  if (drive == nullptr) throw std::invalid_argument(std::string("no drive ") + letter + ":");
  return drive->freeBytes;
}

void MemoryFileSystem::SetDriveReady(char letter, bool ready) { DriveOf(letter).ready = ready; }

void MemoryFileSystem::SetKeepsAccessLists(char letter, bool keeps) {
  DriveOf(letter).keepsAccessLists = keeps;
}

void MemoryFileSystem::SetDiskGeometry(char letter, std::uint32_t sectorsPerCluster,
                                       std::uint32_t bytesPerSector) {
  // A zero would make GetDiskFreeSpace divide by a zero cluster size.
  if (sectorsPerCluster == 0 || bytesPerSector == 0) {
    throw std::invalid_argument("disk geometry must not be zero");
  }
  Drive& drive = DriveOf(letter);
  drive.sectorsPerCluster = sectorsPerCluster;
  drive.bytesPerSector = bytesPerSector;
}

MemoryFileSystem::Node* MemoryFileSystem::HelperNode(const std::string& path) const {
  WindowsPath resolved;
  Place place;
  // Walked with the helper flag, so a drive that is not ready is still looked through, and nothing
  // is counted.
  if (Locate(path, true, resolved, place, true) != status::kOk) return nullptr;
  return place.node;
}

MemoryFileSystem::Node& MemoryFileSystem::HelperFolders(const std::string& path) {
  WindowsPath resolved;
  if (Resolve(path, false, resolved) != status::kOk) {
    throw std::invalid_argument("not a usable path: " + path);
  }
  Drive& drive = DriveOf(resolved.drive);
  Node* node = drive.root.get();
  // Creates each missing part as a folder and follows links on the way. New folders get the node
  // defaults, not the program's owner, and no private list.
  for (const std::string& part : resolved.parts) {
    auto child = node->children.find(part);
    if (child == node->children.end()) {
      auto folder = std::make_shared<Node>();
      folder->name = part;
      folder->folder = true;
      node->Adopt(std::move(folder));
      child = node->children.find(part);
    }
    Place place{&drive, node, child->second.get(), part};
    WalkState state;
    state.helper = true;
    if (Follow(place, state) != status::kOk || place.node == nullptr) {
      throw std::invalid_argument("a link that leads nowhere is in the way: " + path);
    }
    node = place.node;
    // A file in the way throws rather than being replaced.
    if (!node->folder) throw std::invalid_argument("a file is in the way: " + path);
  }
  return *node;
}

MemoryFileSystem::Node& MemoryFileSystem::HelperParent(const std::string& path, std::string& name) {
  WindowsPath resolved;
  if (Resolve(path, false, resolved) != status::kOk || resolved.parts.empty()) {
    throw std::invalid_argument("not a usable file path: " + path);
  }
  // Splits off the last part: "C:\a\b.txt" gives the folder C:\a, made if missing, and the name
  // b.txt.
  name = resolved.parts.back();
  resolved.parts.pop_back();
  return HelperFolders(FormatWindowsPath(resolved));
}

void MemoryFileSystem::WriteFile(const std::string& path, std::string_view bytes,
                                 std::uint32_t attributes) {
  std::string name;
  Node& parent = HelperParent(path, name);
  auto found = parent.children.find(name);
  Node* entry = nullptr;
  if (found == parent.children.end()) {
    auto file = std::make_shared<Node>();
    file->name = name;
    entry = &parent.Adopt(std::move(file));
  } else if (found->second->folder || found->second->IsLink()) {
    throw std::invalid_argument("a folder or link is in the way: " + path);
  } else {
    entry = found->second.get();
  }
  entry->bytes = std::string(bytes);
  // Marked as already on the disk, so a power cut keeps what a test wrote.
  entry->durableBytes = entry->bytes;
  entry->attributes = StoredAttributes(false, attributes);
  Written(*entry);
  // With tracking on, the names are committed too, leaving nothing in any drive's journal.
  if (tracking_) CommitAll();
}

void MemoryFileSystem::MakeFolders(const std::string& path) {
  HelperFolders(path);
  if (tracking_) CommitAll();
}

void MemoryFileSystem::MakeLink(const std::string& path, const std::string& target) {
  WindowsPath to;
  // Only "X:\..." or "X:/..." is taken as a target, and it is stored in resolved form.
  bool full = target.size() >= 3 && target[1] == ':' && (target[2] == '\\' || target[2] == '/');
  if (!full || Resolve(target, false, to) != status::kOk) {
    throw std::invalid_argument("a link's target must be a full path: " + target);
  }
  std::string name;
  Node& parent = HelperParent(path, name);
  if (parent.children.count(name) != 0) {
    throw std::invalid_argument("something is in the way of the link: " + path);
  }
  auto link = std::make_shared<Node>();
  link->name = name;
  link->linkTarget = FormatWindowsPath(to);
  parent.Adopt(std::move(link));
}

bool MemoryFileSystem::Rename(const std::string& from, const std::string& to) {
  std::string name;
  std::string newName;
  Node& parent = HelperParent(from, name);
  Node& newParent = HelperParent(to, newName);
  // Both names must lead to the same folder node; only the name changes.
  if (&parent != &newParent) throw std::invalid_argument("a rename stays in its folder: " + to);
  // Gives false, not a throw, when the old name is missing or the new one is taken.
  if (parent.children.count(name) == 0 || parent.children.count(newName) != 0) return false;
  std::shared_ptr<Node> moving = parent.Release(name);
  moving->name = newName;
  parent.Adopt(std::move(moving));
  return true;
}

Status MemoryFileSystem::FlushFolder(const std::string& path) {
  if (Status fault = Begin(FsOp::kFlushFolder, false, {path}); fault != status::kOk) return fault;
  WindowsPath resolved;
  Place place;
  if (Status s = Locate(path, true, resolved, place); s != status::kOk) return s;
  if (place.node == nullptr) return status::kFileNotFound;
  if (!place.node->folder) return kNotAFolder;
  // A folder flush commits the names and attributes of its whole drive, not of this folder only,
  // and makes no file's bytes durable.
  if (tracking_) Commit(*place.drive);
  return status::kOk;
}

namespace {

// The files are flushed one after another, in the order they were handed
// over, when the caller waits: a cut before that finds none of them flushed.
class DeferredFlush : public BackgroundFlush {
 public:
  ~DeferredFlush() override {
    // Dropped on the way out of a simulated crash: the process is gone, and
    // so are the flushes it had not waited for.
    if (std::uncaught_exceptions() == 0) IgnoreResult(Wait());
  }
  void Add(std::unique_ptr<BinaryFile> file) override { files_.push_back(std::move(file)); }
  // Flushes and then closes each file in turn, going on after a failure, and returns the first
  // failure; the files are gone afterwards either way.
  Status Wait() override {
    Status first = status::kOk;
    for (auto& file : files_) {
      const Status flushed = file->Flush();
      const Status closed = file->Close();
      // For one file, a flush failure comes before a close failure.
      if (first == status::kOk) first = flushed != status::kOk ? flushed : closed;
    }
    files_.clear();
    return first;
  }

 private:
  std::vector<std::unique_ptr<BinaryFile>> files_;
};

}  // namespace

std::unique_ptr<BackgroundFlush> MemoryFileSystem::StartBackgroundFlush() {
  // Nothing starts here: Add only collects, and Wait or the destructor does the work.
  return std::make_unique<DeferredFlush>();
}

Status MemoryFileSystem::FlushVolume(const std::string& path) {
  if (Status fault = Begin(FsOp::kFlushVolume, false, {path}); fault != status::kOk) return fault;
  WindowsPath resolved;
  if (Status s = Resolve(path, true, resolved); s != status::kOk) return s;
  auto drive = drives_.find(DriveKey(resolved.drive));
  if (drive == drives_.end()) return status::kPathNotFound;
  if (!drive->second->ready) return status::kNotReady;
  if (tracking_) {
    // Every file on the drive has its cached bytes made durable, then the names are committed.
    std::vector<Node*> pending = {drive->second->root.get()};
    while (!pending.empty()) {
      Node* node = pending.back();
      pending.pop_back();
      node->durableBytes = node->bytes;
      for (const auto& [name, child] : node->children) pending.push_back(child.get());
    }
    Commit(*drive->second);
  }
  return status::kOk;
}

void MemoryFileSystem::Commit(Drive& drive, Node* flushed) {
  // The flushed file's bytes first; then a copy of the tree as it now stands becomes the disk's
  // names, and the journal restarts empty.
  if (flushed != nullptr) flushed->durableBytes = flushed->bytes;
  drive.durableRoot = CloneNode(drive.root);
  drive.journal.clear();
}

void MemoryFileSystem::CommitAll() {
  for (const auto& [letter, drive] : drives_) Commit(*drive);
}

void MemoryFileSystem::TrackDurability() {
  // From here on, what is on the disk is what the tree now holds: every file's bytes and every
  // drive's names.
  tracking_ = true;
  std::vector<Node*> pending;
  for (const auto& [letter, drive] : drives_) pending.push_back(drive->root.get());
  while (!pending.empty()) {
    Node* node = pending.back();
    pending.pop_back();
    node->durableBytes = node->bytes;
    for (const auto& [name, child] : node->children) pending.push_back(child.get());
  }
  CommitAll();
}

std::shared_ptr<MemoryFileSystem::Node> MemoryFileSystem::Materialize(const Node& copy,
                                                                      PowerCutKind kind,
                                                                      std::size_t sector,
                                                                      std::uint64_t& random) const {
  auto node = std::make_shared<Node>();
  node->name = copy.name;
  node->folder = copy.folder;
  node->attributes = copy.attributes;
  node->lastWrite = copy.lastWrite;  // the time is the names' and attributes' kind: as they were
  node->linkTarget = copy.linkTarget;
  node->driveLetter = copy.driveLetter;
  node->owner = copy.owner;
  node->privateAccess = copy.privateAccess;
  // A file's bytes come from the live node it was copied from, as they are at the cut. With
  // kSeeded and unflushed bytes they are torn by UnflushedTail, else they are its durable bytes.
  if (!copy.folder && copy.origin != nullptr) {
    const std::string& durable = copy.origin->durableBytes;
    const std::string& cached = copy.origin->bytes;
    node->bytes = kind == PowerCutKind::kSeeded && cached != durable
                      ? UnflushedTail(durable, cached, sector, random)
                      : durable;
    // The result is durable at once, so a second cut starts from what this one left.
    node->durableBytes = node->bytes;
  }
  for (const auto& [name, child] : copy.children) {
    std::shared_ptr<Node> made = Materialize(*child, kind, sector, random);
    made->parent = node.get();
    node->children.emplace(name, std::move(made));
  }
  return node;
}

void MemoryFileSystem::PowerCut(PowerCutKind kind, std::uint64_t seed) {
  if (!tracking_) throw std::logic_error("a power cut needs the durability tracked");
  std::uint64_t random = seed;
  for (const auto& [letter, drive] : drives_) {
    std::shared_ptr<Node> kept = drive->durableRoot;
    // kEveryNameKept keeps every name change, while bytes still go by what was flushed.
    if (kind == PowerCutKind::kEveryNameKept) kept = CloneNode(drive->root);
    if (kind == PowerCutKind::kSeeded) {
      // Each drive's journal on its own: most often all of it went to the
      // disk (the hardest case for a line written ahead), else up to any point.
      const std::uint64_t choice = NextRandom(random) % 4;
      // A draw of 0 or 1 keeps the live names, and 3 keeps a random journal entry, the tree before
      // one change since the last commit. A 2, or a 3 with an empty journal, keeps the committed
      // names.
      if (choice < 2) {
        kept = CloneNode(drive->root);
      } else if (choice == 3 && !drive->journal.empty()) {
        kept = drive->journal[NextRandom(random) % drive->journal.size()];
      }
    }
    // The sector size used for tearing is the drive's bytes per sector.
    drive->root = Materialize(*kept, kind, drive->bytesPerSector, random);
  }
  // Every handle opened before the cut is dead; the process that held it is gone.
  for (Handle* handle : openHandles_) handle->Detach();
  openHandles_.clear();
  // What the cut left becomes the new disk state for both names and bytes.
  CommitAll();
}

std::optional<std::string> MemoryFileSystem::ReadFile(const std::string& path) const {
  Node* node = HelperNode(path);
  // Read through links and uncounted; a folder or a missing path gives nullopt.
  if (node == nullptr || node->folder) return std::nullopt;
  return node->bytes;
}

std::optional<std::uint32_t> MemoryFileSystem::Attributes(const std::string& path) const {
  WindowsPath resolved;
  Place place;
  // Like GetAttributes, but uncounted and without the trailing-separator case.
  if (Locate(path, false, resolved, place, true) != status::kOk) return std::nullopt;
  const Node* named = place.node;
  WalkState state;
  state.helper = true;
  if (Follow(place, state) != status::kOk || place.node == nullptr) return std::nullopt;
  return ShownAttributes(*named, *place.node);
}

bool MemoryFileSystem::FileExists(const std::string& path) const {
  Node* node = HelperNode(path);
  return node != nullptr && !node->folder;
}

bool MemoryFileSystem::FolderExists(const std::string& path) const {
  Node* node = HelperNode(path);
  return node != nullptr && node->folder;
}

std::vector<std::string> MemoryFileSystem::AllPaths() const {
  std::vector<std::string> paths;
  for (const auto& [letter, drive] : drives_) {
    // Sorted as plain strings, not in the maps' case-folded order.
    Collect(*drive->root, std::string{letter, ':'}, nullptr, &paths);
  }
  std::sort(paths.begin(), paths.end());
  return paths;
}

FileSnapshot MemoryFileSystem::Snapshot() const {
  FileSnapshot snapshot;
  for (const auto& [letter, drive] : drives_) {
    Collect(*drive->root, std::string{letter, ':'}, &snapshot, nullptr);
  }
  return snapshot;
}

// Counts handles of any kind, entries as well as files.
int MemoryFileSystem::OpenFileCount() const { return static_cast<int>(openHandles_.size()); }

std::optional<std::pair<Owner, bool>> MemoryFileSystem::AccessOf(const std::string& path) const {
  Node* node = HelperNode(path);
  if (node == nullptr) return std::nullopt;
  // Read through links, from the node they lead to.
  return std::pair{node->owner, node->privateAccess};
}

void MemoryFileSystem::SetAccess(const std::string& path, Owner owner, bool privateAccess) {
  Node* node = HelperNode(path);
  if (node == nullptr) throw std::invalid_argument("nothing at " + path);
  node->owner = owner;
  node->privateAccess = privateAccess;
}

// Faults planned here are checked in Begin after the shared sequence counts the call, and win over
// its planned failure.
void MemoryFileSystem::FailOn(FsOp op, std::string pathPattern, Status error, int nth,
                              bool persistent) {
  faults_.Add(op, std::move(pathPattern), error, nth, persistent);
}

void MemoryFileSystem::ClearFaults() { faults_.Clear(); }

int MemoryFileSystem::CallCount(FsOp op) const {
  // kAny sums every operation counted, CurrentFolder and LongPath included, which the shared
  // sequence does not see.
  if (op == FsOp::kAny) {
    int total = 0;
    for (const auto& entry : callCounts_) total += entry.second;
    return total;
  }
  auto count = callCounts_.find(op);
  return count == callCounts_.end() ? 0 : count->second;
}

CallSequence& MemoryFileSystem::Calls() { return *calls_; }

void MemoryFileSystem::UseCallSequence(std::shared_ptr<CallSequence> sequence) {
  if (sequence == nullptr) throw std::invalid_argument("no call sequence");
  // A sequence shared with other fakes makes FailNth and CrashAfter count their calls together
  // with these.
  calls_ = std::move(sequence);
}

void MemoryFileSystem::CrashAfter(int calls) { calls_->CrashAfter(calls); }

const SingleByteCodePage kCodePage1251 = {
    1251, {u'\u0402', u'\u0403', u'\u201A', u'\u0453', u'\u201E', u'\u2026', u'\u2020', u'\u2021',
           u'\u20AC', u'\u2030', u'\u0409', u'\u2039', u'\u040A', u'\u040C', u'\u040B', u'\u040F',
           u'\u0452', u'\u2018', u'\u2019', u'\u201C', u'\u201D', u'\u2022', u'\u2013', u'\u2014',
           u'\u0098', u'\u2122', u'\u0459', u'\u203A', u'\u045A', u'\u045C', u'\u045B', u'\u045F',
           u'\u00A0', u'\u040E', u'\u045E', u'\u0408', u'\u00A4', u'\u0490', u'\u00A6', u'\u00A7',
           u'\u0401', u'\u00A9', u'\u0404', u'\u00AB', u'\u00AC', u'\u00AD', u'\u00AE', u'\u0407',
           u'\u00B0', u'\u00B1', u'\u0406', u'\u0456', u'\u0491', u'\u00B5', u'\u00B6', u'\u00B7',
           u'\u0451', u'\u2116', u'\u0454', u'\u00BB', u'\u0458', u'\u0405', u'\u0455', u'\u0457',
           u'\u0410', u'\u0411', u'\u0412', u'\u0413', u'\u0414', u'\u0415', u'\u0416', u'\u0417',
           u'\u0418', u'\u0419', u'\u041A', u'\u041B', u'\u041C', u'\u041D', u'\u041E', u'\u041F',
           u'\u0420', u'\u0421', u'\u0422', u'\u0423', u'\u0424', u'\u0425', u'\u0426', u'\u0427',
           u'\u0428', u'\u0429', u'\u042A', u'\u042B', u'\u042C', u'\u042D', u'\u042E', u'\u042F',
           u'\u0430', u'\u0431', u'\u0432', u'\u0433', u'\u0434', u'\u0435', u'\u0436', u'\u0437',
           u'\u0438', u'\u0439', u'\u043A', u'\u043B', u'\u043C', u'\u043D', u'\u043E', u'\u043F',
           u'\u0440', u'\u0441', u'\u0442', u'\u0443', u'\u0444', u'\u0445', u'\u0446', u'\u0447',
           u'\u0448', u'\u0449', u'\u044A', u'\u044B', u'\u044C', u'\u044D', u'\u044E', u'\u044F'}};

}  // namespace tolmarin::platform::memory
