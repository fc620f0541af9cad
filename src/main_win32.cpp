// tolmarin.exe: the real Win32 backends around the portable core.
#include "app/app.h"
#include "platform/process.h"
#include "platform/win32/win32_clock.h"
#include "platform/win32/win32_file_system.h"
#include "platform/win32/win32_message_boxes.h"
#include "platform/win32/win32_process.h"
#include "platform/win32/win32_random.h"
#include "platform/win32/win32_registry.h"
#include "platform/win32/win32_remover.h"
#include "platform/win32/win32_windowing.h"
#include "uninstall/removal_after_exit.h"

namespace {

// The copy that removes the uninstaller once it has ended: it acts only on
// the record its ticket names, and needs nothing but the registry and the
// files.
int RemoveAsRecorded(tolmarin::platform::win32::RemoverStart start, const std::string& ticket) {
  using namespace tolmarin::platform;
  if (start == win32::RemoverStart::kRefused) return static_cast<int>(exit_code::kInvalidArguments);
  if (start != win32::RemoverStart::kReady) return static_cast<int>(exit_code::kFailed);
  win32::Win32Registry registry;
  win32::Win32FileSystem files;
  const bool done =
      tolmarin::uninstall::CarryOutRemoval(registry, files, ticket, [] { Sleep(100); });
  return static_cast<int>(done ? exit_code::kDone : exit_code::kInvalidArguments);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE /*previous*/, LPSTR /*commandLine*/,
                   int /*show*/) {
  using namespace tolmarin::platform;
  // Before anything else can load a DLL: never from the program's folder
  // nor the current one, in every start the program makes of itself.
  win32::RestrictDllSearch();
  std::string ticket;
  if (const win32::RemoverStart start = win32::WaitAsRemover(ticket);
      start != win32::RemoverStart::kNone) {
    return RemoveAsRecorded(start, ticket);
  }

  win32::Win32Registry registry;
  win32::Win32FileSystem files;
  win32::Win32Process process;
  win32::Win32MessageBoxes messageBoxes;
  win32::Win32Windowing windowing(instance);
  win32::Win32Clock clock;
  win32::Win32Random random;
  Platform platform{registry, files, process, messageBoxes, windowing, clock, random};

  process.EndProgram(tolmarin::app::RunProgram(platform));
}
