// The tree behind MemoryFileSystem: drives, folders, files and links.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/memory/memory_file_system.h"

namespace tolmarin::platform::memory {

// Wine lists folder entries by their names compared in upper case.
struct UpperLess {
  bool operator()(const std::string& a, const std::string& b) const;
};

// A node stays alive while a handle holds it, after its name is gone too;
// `parent` is null once it is no longer in the tree (and for a drive root).
struct MemoryFileSystem::Node {
  std::string name;
  bool folder = false;
  std::uint32_t attributes = 0;  // without kDirectory, which `folder` gives
  std::string bytes;
  std::uint64_t lastWrite = 0;  // of a file: as FileStamp counts it
  std::string linkTarget;       // a link's full target path; empty for files and folders
  std::map<std::string, std::shared_ptr<Node>, UpperLess> children;
  Node* parent = nullptr;
  char driveLetter = 0;  // of a drive's root only
  int readers = 0;
  int writers = 0;
  Owner owner = Owner::kUser;
  bool privateAccess = false;  // made with Access::kPrivate
  // A file's bytes as they are on the disk (tracked durability): what its
  // last flush wrote.
  std::string durableBytes;
  // In a copy of the tree kept for a power cut: the node it was taken from.
  std::shared_ptr<Node> origin;

  bool IsLink() const { return !linkTarget.empty(); }
  bool InUse() const { return readers + writers > 0; }
  std::uint32_t ReportedAttributes() const;
  std::uint64_t TotalBytes() const;  // of this file, or of everything below this folder
  // Puts `child` into this folder under its name; takes it out again.
  Node& Adopt(std::shared_ptr<Node> child);
  std::shared_ptr<Node> Release(const std::string& childName);
};

struct MemoryFileSystem::Drive {
  char letter = 'C';
  std::uint64_t freeBytes = 0;
  bool ready = true;
  bool keepsAccessLists = true;
  std::uint32_t sectorsPerCluster = 8;
  std::uint32_t bytesPerSector = 512;
  std::string currentFolder;
  std::shared_ptr<Node> root = std::make_shared<Node>();
  // Tracked durability: the names and attributes on the disk, and the tree
  // before each change since, in order (the drive's journal).
  std::shared_ptr<Node> durableRoot;
  std::vector<std::shared_ptr<Node>> journal;
};

// Where a path leads: the entry its last part names (null when nothing has
// that name) and the folder holding it (null for a drive root).
struct MemoryFileSystem::Place {
  Drive* drive = nullptr;
  Node* parent = nullptr;
  Node* node = nullptr;
  std::string name;
};

// The attribute bits a file or folder keeps: a plain file always has
// kArchive, and Wine ignores kReadOnly on folders.
std::uint32_t StoredAttributes(bool folder, std::uint32_t requested);

}  // namespace tolmarin::platform::memory
