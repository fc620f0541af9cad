// Plays the system's start of the program's own copy with administrator
// rights: the whole program runs with the arguments it was given, on the
// same machine (files, registry, windows, boxes), holding the rights a
// standard user lacks for as long as it runs.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/app.h"
#include "support/fake_platform.h"

namespace tolmarin::testing {

// A copy's arguments with the name of its channel, which is new every
// time, written as "<channel>".
inline std::string WithoutChannel(std::string arguments) {
  const std::string name = "/TOLMARIN-CHANNEL=";
  const std::size_t at = arguments.find(name);
  if (at != std::string::npos) arguments.replace(at + name.size(), 32, "<channel>");
  return arguments;
}

// The whole program on the fake's machine, started as `process` says (its
// arguments, its rights); the exit code it ends with, by returning or by
// ExitProcess.
inline std::uint32_t RunTheProgram(FakePlatform& fake, platform::memory::MemoryProcess& process) {
  platform::Platform started{fake.registry,  fake.files, process,    fake.messageBoxes,
                             fake.windowing, fake.clock, fake.random};
  try {
    return app::RunProgram(started);
  } catch (const platform::memory::ProgramEnded& end) {
    return end.exitCode;
  }
}

class ElevatedCopies {
 public:
  // For the starts `starter` asks for (the fake's own process unless given).
  explicit ElevatedCopies(FakePlatform& fake, platform::memory::MemoryProcess* starter = nullptr)
      : fake_(fake), starter_(starter != nullptr ? *starter : fake.process) {
    starter_.SetElevatedRun(
        [this](const std::string& arguments, platform::memory::MemoryChannel& channel) {
          return Run(arguments, channel);
        });
  }
  ElevatedCopies(const ElevatedCopies&) = delete;
  ElevatedCopies& operator=(const ElevatedCopies&) = delete;

  // Every copy started, in order, with its arguments and what it asked of
  // its process (removals after its end).
  const std::vector<std::unique_ptr<platform::memory::MemoryProcess>>& Copies() const {
    return copies_;
  }
  // The first window each copy made (its main window), or -1.
  const std::vector<platform::WindowId>& MainWindows() const { return mainWindows_; }
  // How the calls of the file system and the registry counted while the
  // copies ran: changes made outside them are the starting program's own.
  int MutationsInCopies() const { return mutations_; }

  // The copy started `copy`th (0 the first) is killed once it has made
  // `changes` changes: it ends at once, with TerminateProcess's usual exit
  // code and without a word on its channel; what it wrote stays.
  void KillCopyAfter(std::size_t copy, int changes) {
    killedCopy_ = copy;
    killAfter_ = changes;
  }
  // Copies killed so.
  int Killed() const { return killed_; }
  // Called once each copy has ended, while its starter still waits for it.
  void WhenEnded(std::function<void()> ended) { ended_ = std::move(ended); }

 private:
  std::uint32_t Run(const std::string& arguments, platform::memory::MemoryChannel& channel) {
    auto& copy =
        *copies_.emplace_back(std::make_unique<platform::memory::MemoryProcess>(arguments));
    copy.SetProgramPath(starter_.ProgramPath());  // the same file, started again
    copy.SetStarter(&channel);
    const int firstWindow = fake_.windowing.WindowCount();
    const int mutationsBefore = fake_.calls->Mutations();
    platform::Platform elevated{fake_.registry,  fake_.files, copy,        fake_.messageBoxes,
                                fake_.windowing, fake_.clock, fake_.random};
    fake_.SetRefusedWrites(false);
    if (copies_.size() - 1 == killedCopy_) fake_.calls->CrashAfter(killAfter_);
    std::uint32_t code = 0;
    try {
      code = app::RunProgram(elevated);
    } catch (const platform::memory::ProgramEnded& end) {
      code = end.exitCode;
    } catch (const platform::memory::SimulatedCrash&) {
      fake_.calls->Restart();
      ++killed_;
      code = 1;
    }
    channel.Close();
    if (ended_) ended_();
    if (copies_.size() - 1 == killedCopy_ && !fake_.calls->Crashed()) {
      fake_.calls->Restart();  // it ended before the kill came
    }
    fake_.SetRefusedWrites(fake_.standardUser);
    mutations_ += fake_.calls->Mutations() - mutationsBefore;
    mainWindows_.push_back(fake_.windowing.WindowCount() > firstWindow ? firstWindow : -1);
    return code;
  }

  FakePlatform& fake_;
  platform::memory::MemoryProcess& starter_;
  std::vector<std::unique_ptr<platform::memory::MemoryProcess>> copies_;
  std::vector<platform::WindowId> mainWindows_;
  int mutations_ = 0;
  std::size_t killedCopy_ = static_cast<std::size_t>(-1);
  int killAfter_ = 0;
  int killed_ = 0;
  std::function<void()> ended_;
};

}  // namespace tolmarin::testing
