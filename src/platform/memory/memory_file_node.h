// The tree behind MemoryFileSystem: drives, folders, files and links.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/memory/memory_file_system.h"

namespace tolmarin::platform::memory {

// Wine lists folder entries by their names compared in upper case.
struct UpperLess {
  bool operator()(const std::string& a, const std::string& b) const;
};

struct MemoryFileSystem::Node {
  std::string name;
  bool folder = false;
  std::uint32_t attributes = 0;  // without kDirectory, which `folder` gives
  std::string bytes;
  std::string linkTarget;  // a link's full target path; empty for files and folders
  std::map<std::string, std::unique_ptr<Node>, UpperLess> children;
  int readers = 0;
  int writers = 0;

  bool IsLink() const { return !linkTarget.empty(); }
  std::uint32_t ReportedAttributes() const;
  std::uint64_t TotalBytes() const;  // of this file, or of everything below this folder
};

struct MemoryFileSystem::Drive {
  char letter = 'C';
  std::uint64_t freeBytes = 0;
  bool ready = true;
  std::uint32_t sectorsPerCluster = 8;
  std::uint32_t bytesPerSector = 512;
  std::string currentFolder;
  Node root;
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
