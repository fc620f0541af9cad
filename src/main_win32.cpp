// tolmarin.exe: the real Win32 backends around the portable core.
#include "app/app.h"
#include "platform/win32/win32_clock.h"
#include "platform/win32/win32_file_system.h"
#include "platform/win32/win32_message_boxes.h"
#include "platform/win32/win32_process.h"
#include "platform/win32/win32_random.h"
#include "platform/win32/win32_registry.h"
#include "platform/win32/win32_windowing.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE /*previous*/, LPSTR /*commandLine*/,
                   int /*show*/) {
  if (tolmarin::platform::win32::RunRemoverIfAsked()) return 0;
  using namespace tolmarin::platform;
  // Before anything else can load a DLL: never from the package's folder.
  win32::RestrictDllSearch();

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
