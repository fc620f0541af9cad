#include "platform/memory/memory_process.h"

#include <utility>

namespace tolmarin::platform::memory {

MemoryProcess::MemoryProcess(std::string arguments) : arguments_(std::move(arguments)) {}

std::string MemoryProcess::Arguments() { return arguments_; }

std::string MemoryProcess::ProgramPath() { return programPath_; }

void MemoryProcess::SetProgramPath(std::string path) { programPath_ = std::move(path); }

void MemoryProcess::EndProgram(std::uint32_t exitCode) {
  ended_ = true;
  exitCode_ = exitCode;
  throw ProgramEnded{exitCode};
}

Status MemoryProcess::StartProgram(const std::string& path) {
  started_.push_back(path);
  return startResult_;
}

Status MemoryProcess::RemoveAfterExit(const std::string& ticket) {
  removals_.push_back(ticket);
  return removeResult_;
}

bool MemoryProcess::ClaimSingleInstance() {
  // The first answer holds for the run, as the real claim does.
  if (claims_++ == 0) claimed_ = !otherInstance_;
  return claimed_;
}

void MemoryProcess::ActivateRunningInstance() { ++activations_; }

bool MemoryProcess::Elevated() { return elevated_; }

Status MemoryProcess::RunElevated(const std::string& arguments,
                                  const std::function<void()>& started, std::uint32_t& exitCode) {
  elevatedStarts_.push_back(arguments);
  if (elevatedResult_ != status::kOk) return elevatedResult_;
  started();
  exitCode = elevatedRun_ ? elevatedRun_(arguments) : 0;
  return status::kOk;
}

const std::vector<std::string>& MemoryProcess::Started() const { return started_; }

void MemoryProcess::SetStartResult(Status result) { startResult_ = result; }

bool MemoryProcess::Ended() const { return ended_; }

}  // namespace tolmarin::platform::memory
