// A failure of ours anywhere on a command's way meets the user in one place:
// the main window's event method tells it and ends the program, instead of
// letting it unwind into the system's frames.
#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>
#include <string>

#include "app/app.h"
#include "app/startup.h"
#include "files/file_failure.h"
#include "platform/memory/memory_process.h"
#include "platform/memory/memory_windowing.h"
#include "registry/product.h"
#include "support/proxy_file_system.h"
#include "unit/install/install_fixture.h"

namespace tolmarin::app::failure_boundary_test {
namespace {

namespace mb = platform::mb;
using platform::memory::ProgramEnded;

// Windows whose creation can be made to fail, as CreateWindowExA may.
class FailingWindowing : public platform::memory::MemoryWindowing {
 public:
  using MemoryWindowing::MemoryWindowing;
  platform::WindowId CreateWindow(const platform::WindowLayout& layout,
                                  platform::WindowEvents& events) override {
    if (failNext) throw std::runtime_error("CreateWindowExA failed with error 1400");
    return MemoryWindowing::CreateWindow(layout, events);
  }
  bool failNext = false;
};

class FailingProcess : public platform::memory::MemoryProcess {
 public:
  using MemoryProcess::MemoryProcess;
  platform::Status StartProgram(const std::string& path) override {
    if (failNext) throw std::bad_alloc();
    return MemoryProcess::StartProgram(path);
  }
  bool failNext = false;
};

// Plays the user in the next language dialog of `windowing`: English.
void AnswerLanguageDialog(platform::memory::MemoryWindowing& windowing) {
  windowing.OnNextModal([&windowing](platform::WindowId dialog) {
    windowing.ClickControl(dialog, windowing.FindControl(dialog, "btnLanguage(0)"));
  });
}

// The package world of the install tests, run by an App on a platform whose
// file system, windows and process can fail on demand.
struct FailingWorld : testing::PackageWorld {
  explicit FailingWorld(bool installed) {
    if (installed) {
      fake.registry.SetString(product::kRecordKey, "InstalledTo", testing::kDestination);
      fake.registry.SetString(product::kRecordKey, "Fs6InstalledTo", testing::kSimulator);
      fake.registry.SetString(product::kRecordKey, "Season", "1");
      fake.files.MakeFolders("C:\\FS95\\Orvanne\\TEXTURE");
    } else {
      AnswerLanguageDialog(windowing);
    }
    StartUp(run);
  }

  ui::MainWindow& Window() { return run.frmMain(); }
  void PressOnce(ui::Control& picture) {
    windowing.PressAt(Window().form.Id(), Window().picSfondo.Id(),
                      picture.Left() + picture.Width() / 2, picture.Top() + picture.Height() / 2);
  }
  // The user's two presses on an area: the first selects it, the second
  // clicks its shown picture.
  void Click(ui::Control& picture) {
    PressOnce(picture);
    ASSERT_TRUE(picture.Visible());
    PressOnce(picture);
  }

  testing::ProxyFileSystem files{fake.files};
  FailingWindowing windowing{&fake.files};
  FailingProcess process = [] {
    FailingProcess started("/INSTALLDIRD:\\Pkg");
    started.SetProgramPath("D:\\Pkg\\tolmarin.exe");
    return started;
  }();
  platform::Platform failing{fake.registry, files,      process,    fake.messageBoxes,
                             windowing,     fake.clock, fake.random};
  App run{failing};
};

// The first call of `operation` throws what `fail` throws.
void ThrowOn(FailingWorld& world, const std::string& operation, std::function<void()> fail) {
  world.files.before = [operation, fail, done = false](const std::string& called) mutable {
    if (called != operation || done) return;
    done = true;
    fail();
  };
}

void OutOfMemory() { throw std::bad_alloc(); }

TEST(FailureBoundary, AFailureOnEveryCommandsWayIsToldAndEndsTheProgram) {
  struct Case {
    const char* command;
    bool installed;
    std::function<void(FailingWorld&)> run;
    std::string told;  // what the last message says happened
  };
  const Case cases[] = {
      {"install", false,
       [&](FailingWorld& w) {
         w.fake.messageBoxes.QueueAnswer(mb::kAnswerYes);
         ThrowOn(w, "CreateNew", OutOfMemory);
         w.Click(w.Window().ImgInstCessnaOn);
       },
       "There is not enough memory."},
      {"season change", true,
       [&](FailingWorld& w) {
         w.fake.messageBoxes.QueueAnswer(mb::kAnswerYes);
         ThrowOn(w, "CreateNew", [] { throw std::runtime_error("disk went away"); });
         // The stored winter is shown: one click on it asks to install it again.
         w.PressOnce(w.Window().imgWinterOn);
       },
       "Something went wrong that the program did not expect (disk went away)."},
      {"uninstall", true,
       [&](FailingWorld& w) {
         // This record has no log: the uninstall asks whether to drop it.
         w.fake.messageBoxes.QueueAnswer(mb::kAnswerYes);
         w.fake.messageBoxes.QueueAnswer(mb::kAnswerYes);
         ThrowOn(w, "Open", OutOfMemory);
         w.Click(w.Window().imgTrashcanOn);
       },
       "There is not enough memory."},
      {"credits", false,
       [&](FailingWorld& w) {
         w.windowing.failNext = true;
         w.Click(w.Window().imgInstAboutOn);
       },
       "Something went wrong that the program did not expect (CreateWindowExA failed with "
       "error 1400)."},
      {"simulator start", true,
       [&](FailingWorld& w) {
         w.fake.messageBoxes.QueueAnswer(mb::kAnswerYes);
         w.process.failNext = true;
         w.Click(w.Window().imgSeasonCessnaOn);
       },
       "There is not enough memory."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    FailingWorld world(c.installed);
    EXPECT_THROW(c.run(world), ProgramEnded);
    const auto& boxes = world.fake.messageBoxes.Shown();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().text, c.told + "\r\rThe program cannot go on and ends now.");
    EXPECT_EQ(boxes.back().style, mb::kStopOk);
    EXPECT_EQ(boxes.back().title, product::kProductName);
  }
}

TEST(FailureBoundary, AnUnreadableLanguageFileInTheRefreshAfterAnInstallIsTold) {
  // Started with "/UNINSTALL" and no record: the install's closing refresh
  // then finds the record and reads the language files again.
  testing::PackageWorld w;
  FailingProcess process{"/UNINSTALL /INSTALLDIRD:\\Pkg"};
  process.SetProgramPath("D:\\Pkg\\tolmarin.exe");
  testing::ProxyFileSystem files{w.fake.files};
  platform::memory::MemoryWindowing windowing{&w.fake.files};
  platform::Platform platform{w.fake.registry, files,        process,      w.fake.messageBoxes,
                              windowing,       w.fake.clock, w.fake.random};
  AnswerLanguageDialog(windowing);
  App app(platform);
  StartUp(app);
  ASSERT_FALSE(app.state.Installed);
  w.fake.messageBoxes.QueueAnswer(mb::kAnswerYes);  // install
  // From the second open on: the first copies it into the uninstaller's folder.
  w.fake.files.FailOn(platform::memory::FsOp::kOpen, "D:\\Pkg\\tolmarin.eng",
                      platform::status::kSharingViolation, 2, true);
  ui::Control& aircraft = app.frmMain().ImgInstCessnaOn;
  const double x = aircraft.Left() + 10;
  const double y = aircraft.Top() + 10;
  windowing.PressAt(app.frmMain().form.Id(), app.frmMain().picSfondo.Id(), x, y);
  EXPECT_THROW(windowing.PressAt(app.frmMain().form.Id(), app.frmMain().picSfondo.Id(), x, y),
               ProgramEnded);
  const auto& boxes = w.fake.messageBoxes.Shown();
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes.back().text,
            "The file D:\\Pkg\\tolmarin.eng could not be read: the file is in use by another "
            "program.\r\rThe program cannot go on and ends now.");
}

}  // namespace
}  // namespace tolmarin::app::failure_boundary_test
