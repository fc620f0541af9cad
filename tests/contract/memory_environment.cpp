// The contract against the in-memory fakes, in their default (Wine) modes.
#include "contract_environment.h"
#include "platform/memory/memory_file_system.h"
#include "platform/memory/memory_registry.h"
#include "platform/memory/seeded_random.h"

namespace tolmarin::contract {

namespace {

// Builds the contract's environment from in-memory fakes: each instance owns its own registry,
// file system and seeded random source, so two environments share no state.
class MemoryEnvironment : public ContractEnvironment {
 public:
  // The scratch folder and drive D are made up front, so Scratch() and OtherDriveRoot() name
  // places that already exist.
  MemoryEnvironment() {
    files_.MakeFolders("C:\\contract");
    files_.AddDrive('D');
  }

  platform::Registry& Registry() override { return registry_; }
  platform::FileSystem& Files() override { return files_; }
  platform::Random& Random() override { return random_; }
  std::string TestKey() override { return "SOFTWARE\\TolmarinContract\\1"; }
  std::string Scratch() override { return "C:\\contract"; }
  std::string OtherDriveRoot() override { return "D:\\"; }
  std::string CannotMakeLinks() override { return ""; }
  // Forwards to the fake's helper, which throws std::invalid_argument rather than returning a
  // status for a relative target or a path that already exists.
  void MakeLink(const std::string& path, const std::string& target) override {
    files_.MakeLink(path, target);
  }

 private:
  platform::memory::MemoryRegistry registry_;
  platform::memory::MemoryFileSystem files_;
  platform::memory::SeededRandom random_;
};

}  // namespace

std::unique_ptr<ContractEnvironment> MakeContractEnvironment() {
  return std::make_unique<MemoryEnvironment>();
}

}  // namespace tolmarin::contract
