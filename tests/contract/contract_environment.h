// What a contract test needs of a backend: its registry, file system and
// random numbers, a registry key and a scratch folder of the test's own, a
// second drive, and links inside the scratch folder. Each backend's
// environment file provides MakeContractEnvironment.
#pragma once

#include <memory>
#include <string>

#include "platform/file_system.h"
#include "platform/random.h"
#include "platform/registry.h"

namespace tolmarin::contract {

class ContractEnvironment {
 public:
  virtual ~ContractEnvironment() = default;
  virtual platform::Registry& Registry() = 0;
  virtual platform::FileSystem& Files() = 0;
  virtual platform::Random& Random() = 0;
  // A key below HKEY_LOCAL_MACHINE that does not exist yet, removed with
  // everything below it when the environment goes.
  virtual std::string TestKey() = 0;
  // An empty folder (no trailing backslash), removed when the environment goes.
  virtual std::string Scratch() = 0;
  // The root of an existing drive other than the scratch folder's ("D:\").
  virtual std::string OtherDriveRoot() = 0;
  // Why links cannot be made here, or "" when MakeLink works.
  virtual std::string CannotMakeLinks() = 0;
  // A symbolic link at `path` to `target` (which need not exist), both full
  // paths inside the scratch folder spelt in the letter case of what exists.
  // Throws when the link cannot be made.
  virtual void MakeLink(const std::string& path, const std::string& target) = 0;
};

// A fresh environment for one test.
std::unique_ptr<ContractEnvironment> MakeContractEnvironment();

}  // namespace tolmarin::contract
