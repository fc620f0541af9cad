// The account of a run that /LOG asks for, and the message boxes of a run:
// every box is written down in it, and an unattended run shows none.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/message_boxes.h"
#include "platform/process.h"

namespace tolmarin::app {

// A plain UTF-8 file, one line an event, each after the local date and
// time. The file is opened once, through a handle checked to be where its
// name says (no link on the way or at the name), and kept open: what each
// line writes goes through that handle, whatever becomes of the name. A copy
// of the program started for a change opens no file: its lines go to the
// program that started it, which writes them with the user's rights.
class RunLog {
 public:
  RunLog(platform::FileSystem& files, platform::Clock& clock) : files_(files), clock_(clock) {}

  // Begins the log at `path`, a full path, as a new, empty file. Without
  // success nothing is written.
  platform::Status Open(const std::string& path);
  // Every line goes to the starter of this run, a copy, unstamped.
  void SendTo(platform::Process& starter) { starter_ = &starter; }
  bool IsOpen() const { return file_ != nullptr || starter_ != nullptr; }

  // One event; a line break inside it becomes " | ". A line that cannot be written is lost: there
  // is nowhere else to tell it.
  void Write(const std::string& text);

 private:
  platform::FileSystem& files_;
  platform::Clock& clock_;
  std::unique_ptr<platform::BinaryFile> file_;
  platform::Process* starter_ = nullptr;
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
// into the log first, with its exit code; a copy started for a change then
// tells its starter how its work ended, and keeps its window until the
// starter's shows again.
class RunProcess : public platform::Process {
 public:
  RunProcess(platform::Process& process, RunLog& log) : process_(process), log_(log) {}
  void FollowLanguage(const std::int16_t& language) { language_ = &language; }
  // This run is a copy, connected to its starter; with `window`, one that
  // stands where the starter's window stood.
  void AsCopy(bool window) {
    copy_ = true;
    window_ = window;
  }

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
  platform::Status RunElevated(const std::string& arguments, const std::string& channel,
                               platform::CopyEvents& events, std::uint32_t& exitCode) override {
    return process_.RunElevated(arguments, channel, events, exitCode);
  }
  platform::Status ConnectToStarter(const std::string& channel) override {
    return process_.ConnectToStarter(channel);
  }
  platform::Status SendToStarter(const std::string& message) override {
    return process_.SendToStarter(message);
  }
  platform::Status ReceiveFromStarter(std::string& message, std::uint32_t milliseconds) override {
    return process_.ReceiveFromStarter(message, milliseconds);
  }
  platform::Status StarterMayList(const std::string& folder) override {
    return process_.StarterMayList(folder);
  }

  // Writes the exit code the run ends with; a copy tells its starter.
  void WriteEnd(std::uint32_t exitCode);

 private:
  platform::Process& process_;
  RunLog& log_;
  const std::int16_t* language_ = nullptr;
  bool copy_ = false;
  bool window_ = false;
  bool ended_ = false;
};

// A path given on the command line made full, against the current folder
// (and its drive, for a path that begins with a backslash).
std::string FullPath(platform::FileSystem& files, const std::string& path);

}  // namespace tolmarin::app
