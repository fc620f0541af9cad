// The account of a run that /LOG asks for, and the message boxes of a run:
// every box is written down in it, and an unattended run shows none.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/message_boxes.h"
#include "platform/process.h"

namespace tolmarin::app {

// A plain UTF-8 file, one line an event, each after the local date and
// time. The file is opened for each line and closed again, so that the
// copy of the program a run hands its work to can add its own lines, and
// what is written stays written whatever happens next.
class RunLog {
 public:
  RunLog(platform::FileSystem& files, platform::Clock& clock) : files_(files), clock_(clock) {}

  // Begins the log at `path`, a full path: a new, empty file, or with
  // `append` the end of the file as a run that handed its work over left it.
  // Without success nothing is written.
  platform::Status Open(const std::string& path, bool append);
  bool IsOpen() const { return !path_.empty(); }
  const std::string& Path() const { return path_; }

  // One event; a line break inside it becomes " | ". A line that cannot be written is lost: there
  // is nowhere else to tell it.
  void Write(const std::string& text);

 private:
  platform::FileSystem& files_;
  platform::Clock& clock_;
  std::string path_;
};

// The boxes of a run. Each is written into the log with its answer where
// there was a choice. In an unattended run none is shown, and each gets the
// answer of a user who accepts every default: its default button.
class RunMessageBoxes : public platform::MessageBoxes {
 public:
  RunMessageBoxes(platform::MessageBoxes& shown, RunLog& log, bool unattended)
      : shown_(shown), log_(log), unattended_(unattended) {}

  int Show(const std::string& text, int style, const std::string& title) override;
  bool Unattended() const override { return unattended_; }
  // The answers are named in the run's language as it is at each box.
  void FollowLanguage(const std::int16_t& language) { language_ = &language; }

 private:
  platform::MessageBoxes& shown_;
  RunLog& log_;
  bool unattended_;
  const std::int16_t* language_ = nullptr;
};

// The running program as the system has it, but that its end is written
// into the log first, with its exit code.
class RunProcess : public platform::Process {
 public:
  RunProcess(platform::Process& process, RunLog& log) : process_(process), log_(log) {}
  void FollowLanguage(const std::int16_t& language) { language_ = &language; }

  std::string Arguments() override { return process_.Arguments(); }
  std::string ProgramPath() override { return process_.ProgramPath(); }
  [[noreturn]] void EndProgram(std::uint32_t exitCode) override;
  platform::Status StartProgram(const std::string& path) override {
    return process_.StartProgram(path);
  }
  platform::Status RemoveAfterExit(const std::string& ticket) override {
    return process_.RemoveAfterExit(ticket);
  }
  bool ClaimSingleInstance() override { return process_.ClaimSingleInstance(); }
  void ActivateRunningInstance() override { process_.ActivateRunningInstance(); }
  bool Elevated() override { return process_.Elevated(); }
  platform::Status RunElevated(const std::string& arguments, const std::function<void()>& started,
                               std::uint32_t& exitCode) override {
    return process_.RunElevated(arguments, started, exitCode);
  }

  // Writes the exit code the run ends with.
  void WriteEnd(std::uint32_t exitCode);

 private:
  platform::Process& process_;
  RunLog& log_;
  const std::int16_t* language_ = nullptr;
};

// A path given on the command line made full, against the current folder
// (and its drive, for a path that begins with a backslash).
std::string FullPath(platform::FileSystem& files, const std::string& path);

}  // namespace tolmarin::app
