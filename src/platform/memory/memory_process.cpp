#include "platform/memory/memory_process.h"

#include <utility>

namespace tolmarin::platform::memory {

MemoryProcess::MemoryProcess(std::string arguments) : arguments_(std::move(arguments)) {}

std::string MemoryProcess::Arguments() { return arguments_; }

std::string MemoryProcess::ProgramPath() { return programPath_; }

void MemoryProcess::SetProgramPath(std::string path) { programPath_ = std::move(path); }

void MemoryProcess::EndProgram() {
  ended_ = true;
  throw ProgramEnded{};
}

Status MemoryProcess::StartProgram(const std::string& path) {
  started_.push_back(path);
  return startResult_;
}

Status MemoryProcess::RemoveAfterExit(const std::vector<std::string>& files,
                                      const std::vector<std::string>& folders) {
  removals_.push_back(RemovalRequest{files, folders});
  return removeResult_;
}

bool MemoryProcess::ClaimSingleInstance() {
  // The first answer holds for the run, as the real claim does.
  if (claims_++ == 0) claimed_ = !otherInstance_;
  return claimed_;
}

void MemoryProcess::ActivateRunningInstance() { ++activations_; }

const std::vector<std::string>& MemoryProcess::Started() const { return started_; }

void MemoryProcess::SetStartResult(Status result) { startResult_ = result; }

bool MemoryProcess::Ended() const { return ended_; }

}  // namespace tolmarin::platform::memory
