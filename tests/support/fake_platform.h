// The in-memory platform in one piece, for tests of whole commands. The file
// system and the registry count their calls in one sequence (`calls`), so a
// sweep can fail the nth call of either, or crash after the nth change.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/memory/call_sequence.h"
#include "platform/memory/fixed_clock.h"
#include "platform/memory/memory_file_system.h"
#include "platform/memory/memory_process.h"
#include "platform/memory/memory_registry.h"
#include "platform/memory/memory_windowing.h"
#include "platform/memory/scripted_message_boxes.h"
#include "platform/memory/seeded_random.h"
#include "platform/platform.h"
#include "ui/disk_error_question.h"

namespace tolmarin::testing {

struct FakePlatform {
  explicit FakePlatform(const std::string& arguments = "")
      : process(arguments), windowing(&files), clock(platform::Date{15, 7, 2026}, "15/07/2026") {
    registry.UseCallSequence(calls);
    files.UseCallSequence(calls);
  }

  std::shared_ptr<platform::memory::CallSequence> calls =
      std::make_shared<platform::memory::CallSequence>();
  platform::memory::MemoryRegistry registry;
  platform::memory::MemoryFileSystem files;
  platform::memory::MemoryProcess process;
  platform::memory::ScriptedMessageBoxes messageBoxes;
  platform::memory::MemoryWindowing windowing;
  platform::memory::FixedClock clock;
  platform::memory::SeededRandom random;
  platform::Platform platform{registry, files, process, messageBoxes, windowing, clock, random};
  // The "Disk Error" dialog on these boxes, for the work to ask.
  ui::DiskErrorQuestion diskErrors{messageBoxes};

  // A user without administrator rights: the process holds none, and every
  // key below HKEY_LOCAL_MACHINE and the simulator's folders refuse writes
  // (SetRefusedWrites lifts and restores that for a copy with the rights).
  void SetStandardUser(bool standard) {
    standardUser = standard;
    process.SetElevated(!standard);
    SetRefusedWrites(standard);
  }
  void SetRefusedWrites(bool refused) {
    registry.RefuseWrites(refused ? std::vector<std::string>{"*"} : std::vector<std::string>{});
    files.RefuseWrites(refused ? protectedFolders : std::vector<std::string>{});
  }
  bool standardUser = false;
  std::vector<std::string> protectedFolders = {"C:\\FS95", "C:\\FS95\\*"};
};

// Plays the user in the next language dialog: presses the button of
// `language`.
inline void AnswerLanguageDialog(FakePlatform& fake, int language = 0) {
  fake.windowing.OnNextModal([&fake, language](platform::WindowId dialog) {
    fake.windowing.ClickControl(
        dialog,
        fake.windowing.FindControl(dialog, "btnLanguage(" + std::to_string(language) + ")"));
  });
}

// A BMP header (and nothing more) of the given size: enough for the
// windowing fake, which reads only the size.
inline std::string BitmapOfSize(int width, int height) {
  std::string bmp(54, '\0');
  auto put = [&](int at, int value) {
    for (int i = 0; i < 4; ++i) {
      bmp[static_cast<std::size_t>(at + i)] = static_cast<char>(value >> (8 * i));
    }
  };
  bmp[0] = 'B';
  bmp[1] = 'M';
  put(2, 54);
  put(14, 40);
  put(18, width);
  put(22, height);
  return bmp;
}

}  // namespace tolmarin::testing
