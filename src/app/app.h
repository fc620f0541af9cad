// The running program: the platform, the program state and the windows.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/command_line.h"
#include "app/program_state.h"
#include "app/run_log.h"
#include "lang/wording.h"
#include "platform/platform.h"
#include "ui/folder_dialog.h"
#include "ui/language_dialog.h"
#include "ui/main_window.h"

namespace tolmarin::app {

class App : public platform::WindowEvents {
 public:
  // A run with these arguments, written into `log` (open or not).
  App(platform::Platform& platform, CommandLine commandLine, RunLog& log);
  // A run with the arguments the platform's process has, without a log.
  explicit App(platform::Platform& platform);
  ~App() override;

  platform::Platform& platform;
  const CommandLine commandLine;
  ProgramState state;

  RunLog& Log() { return *log_; }
  // The change that runs here and not in a copy of the program: in a copy
  // started for it, and in a process that holds administrator rights.
  bool ChangesHere();

  // Message n in the current language, looked up now.
  const std::string& Message(int number) const;
  // Everything the user reads, in the current language as it is now.
  lang::Wording Words() const;

  // frmMain, created by start-up once the package folder is known.
  ui::MainWindow& frmMain();
  bool HasMainWindow() const { return mainWindow_ != nullptr; }
  void CreateMainWindow();
  // frmLanguage, created on first use and kept.
  ui::LanguageDialog& frmLanguage();
  // frmChooseDir, created on first use and kept.
  ui::FolderDialog& frmChooseDir();

  // While an install runs, the close box and Esc ask whether to stop it
  // instead of ending the program; the copy looks at the window's messages
  // between files.
  class StoppableWork {
   public:
    explicit StoppableWork(App& app) : app_(app) {
      app_.stoppable_ = true;
      app_.messagesLookedAt_ = false;
    }
    ~StoppableWork() {
      app_.stoppable_ = false;
      app_.stopWanted_ = false;
    }
    StoppableWork(const StoppableWork&) = delete;
    StoppableWork& operator=(const StoppableWork&) = delete;

   private:
    App& app_;
  };
  // Handles the window's pending messages, when kMessageCheckIntervalMs has
  // passed since it last did; true when the user asked to stop and confirmed
  // it.
  bool StopAsked();

  // Runs a command at the failure boundary: a failure is told to the user
  // and ends the program. While it runs, the window's clicks and presses
  // wait for it; one that comes while another runs does nothing.
  void AtBoundary(const std::function<void()>& work);

  // frmMain's events. Each runs its work at the failure boundary: a failure
  // is told to the user and ends the program. While a command runs (the
  // messages are looked at during a copy), clicks and presses wait for it.
  void OnMouseDown(platform::ControlId control, int button, int shift, double x, double y) override;
  void OnMouseMove(platform::ControlId control, int button, int shift, double x, double y) override;
  void OnClick(platform::ControlId control) override;
  void OnActivate(platform::ControlId control) override;
  // Every window is scaled anew for the new text size, and the main window
  // centred again, so that it fits.
  void OnDpiChanged() override;
  void OnClose() override;
  void OnEscape() override;

 private:
  void TakeLanguageFromCommandLine();

  std::unique_ptr<RunLog> ownLog_;
  RunLog* log_;
  std::unique_ptr<ui::MainWindow> mainWindow_;
  std::unique_ptr<ui::LanguageDialog> languageDialog_;
  std::unique_ptr<ui::FolderDialog> folderDialog_;
  bool busy_ = false;              // a command of the main window runs
  bool stoppable_ = false;         // it is an install that may be stopped
  bool stopWanted_ = false;        // the close box or Esc was used meanwhile
  bool closeAsked_ = false;        // closed while a command ran that cannot be stopped
  bool messagesLookedAt_ = false;  // by StopAsked, during this work
  std::uint32_t messagesLookedAtTick_ = 0;
};

// Looking at the window's messages costs about as much as copying a small
// file (a round trip to the window system), and a press needs no faster
// answer than this.
inline constexpr std::uint32_t kMessageCheckIntervalMs = 10;

// The whole run: the command line, then start-up and the main window's
// events until the program ends, or the change a copy started for it or an
// unattended run makes. Gives the exit code (platform::exit_code).
std::uint32_t RunProgram(platform::Platform& platform);

}  // namespace tolmarin::app
