// file_calls: what each call the install makes for a copied file costs on
// this system, in microseconds a call, for the benchmark's analysis.
//
//   file_calls SOURCE_FOLDER WORK_FOLDER
//
// Every plain file of SOURCE_FOLDER is taken through each step in turn;
// each copying step writes into a new subfolder of WORK_FOLDER (which must
// exist and be empty), so that folders fill as an install fills them.
#include <windows.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "plain_files.h"

namespace {

double Now() {
  static LARGE_INTEGER frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return f;
  }();
  LARGE_INTEGER count;
  QueryPerformanceCounter(&count);
  return 1e6 * static_cast<double>(count.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// Copies with the calls CopyFileA makes, less what the install does not need.
BOOL CopyByHand(const std::string& from, const std::string& to) {
  HANDLE in = CreateFileA(from.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                          FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (in == INVALID_HANDLE_VALUE) return FALSE;
  HANDLE out = CreateFileA(to.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                           nullptr);
  if (out == INVALID_HANDLE_VALUE) {
    CloseHandle(in);
    return FALSE;
  }
  static char buffer[65536];
  DWORD read = 0;
  BOOL ok = TRUE;
  while (ok && ReadFile(in, buffer, sizeof buffer, &read, nullptr) && read > 0) {
    DWORD written = 0;
    ok = WriteFile(out, buffer, read, &written, nullptr) && written == read;
  }
  FILETIME times[3];
  if (ok && GetFileTime(in, &times[0], &times[1], &times[2])) {
    SetFileTime(out, nullptr, nullptr, &times[2]);
  }
  CloseHandle(in);
  CloseHandle(out);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: file_calls SOURCE_FOLDER WORK_FOLDER\n");
    return 2;
  }
  const std::string from = std::string(argv[1]) + "\\";
  const std::string work = std::string(argv[2]) + "\\";
  const std::vector<std::string> names = PlainFiles(from);
  if (names.empty()) return 1;

  HWND window = CreateWindowA("STATIC", "file_calls", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr,
                              nullptr, GetModuleHandleA(nullptr), nullptr);
  ShowWindow(window, SW_SHOWNOACTIVATE);
  HANDLE log = CreateFileA((work + "log.txt").c_str(), GENERIC_READ | GENERIC_WRITE,
                           FILE_SHARE_READ, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  DWORD logEnd = 0;
  const std::string line = "file\t" + work + "copies\\TEXTURE\\T00001.DAT\r\n";

  struct Step {
    const char* name;
    const char* folder;  // made first, when given
    std::function<BOOL(const std::string&, const std::string&)> call;
  };
  const std::vector<Step> steps = {
      {"CopyFileA, overwrite allowed (new file)", "a",
       [](const std::string& f, const std::string& t) {
         return CopyFileA(f.c_str(), t.c_str(), FALSE);
       }},
      {"CopyFileA, fail if exists (new file)", "b",
       [](const std::string& f, const std::string& t) {
         return CopyFileA(f.c_str(), t.c_str(), TRUE);
       }},
      {"CreateFile/ReadFile/WriteFile/SetFileTime (new file)", "c", CopyByHand},
      {"SetFileAttributesA normal", "b",
       [](const std::string&, const std::string& t) {
         return SetFileAttributesA(t.c_str(), FILE_ATTRIBUTE_NORMAL);
       }},
      {"GetFileAttributesA", "b",
       [](const std::string&, const std::string& t) {
         return GetFileAttributesA(t.c_str()) != INVALID_FILE_ATTRIBUTES;
       }},
      {"log line: SetFilePointer + WriteFile", nullptr,
       [&](const std::string&, const std::string&) {
         SetFilePointer(log, static_cast<LONG>(logEnd), nullptr, FILE_BEGIN);
         DWORD written = 0;
         BOOL ok = WriteFile(log, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
         logEnd += written;
         return ok;
       }},
      {"PeekMessageA (empty queue)", nullptr,
       [](const std::string&, const std::string&) {
         MSG message;
         while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
         return TRUE;
       }},
      {"GetTickCount", nullptr,
       [](const std::string&, const std::string&) { return GetTickCount() != 0 || true; }},
      {"SetWindowTextA (shown window)", nullptr,
       [&](const std::string&, const std::string& t) { return SetWindowTextA(window, t.c_str()); }},
      {"GetFullPathNameA", "b",
       [](const std::string&, const std::string& t) {
         char full[MAX_PATH];
         return GetFullPathNameA(t.c_str(), MAX_PATH, full, nullptr) != 0;
       }},
      {"GetLongPathNameA", "b",
       [](const std::string&, const std::string& t) {
         char full[MAX_PATH];
         return GetLongPathNameA(t.c_str(), full, MAX_PATH) != 0;
       }},
      {"CreateFileA(no access) + GetFinalPathNameByHandleA + Close", "b",
       [](const std::string&, const std::string& t) {
         using FinalPathName = DWORD(WINAPI*)(HANDLE, LPSTR, DWORD, DWORD);
         static const auto finalPathName = reinterpret_cast<FinalPathName>(reinterpret_cast<void*>(
             GetProcAddress(GetModuleHandleA("kernel32.dll"), "GetFinalPathNameByHandleA")));
         HANDLE handle =
             CreateFileA(t.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
         if (handle == INVALID_HANDLE_VALUE) return FALSE;
         char final[MAX_PATH];
         const DWORD length = finalPathName(handle, final, MAX_PATH, 0);
         CloseHandle(handle);
         return length != 0 ? TRUE : FALSE;
       }},
      {"DeleteFileA (copies made with overwrite allowed)", "a",
       [](const std::string&, const std::string& t) { return DeleteFileA(t.c_str()); }},
      {"DeleteFileA (copies made with fail if exists)", "b",
       [](const std::string&, const std::string& t) { return DeleteFileA(t.c_str()); }},
  };
  // The listing a start-up makes of each package folder, per entry.
  {
    const double start = Now();
    const std::size_t listed = PlainFiles(from).size();
    std::printf("%-55s %8.1f us an entry (%zu entries)\n", "FindFirstFileA/FindNextFileA listing",
                (Now() - start) / static_cast<double>(listed), listed);
  }
  for (const Step& step : steps) {
    const std::string to = step.folder != nullptr ? work + step.folder + "\\" : work;
    if (step.folder != nullptr) CreateDirectoryA(to.c_str(), nullptr);
    long failed = 0;
    const double start = Now();
    for (const std::string& name : names) {
      if (!step.call(from + name, to + name)) ++failed;
    }
    const double each = (Now() - start) / static_cast<double>(names.size());
    std::printf("%-55s %8.1f us a call (%zu calls, %ld failed)\n", step.name, each, names.size(),
                failed);
  }
  CloseHandle(log);
  DestroyWindow(window);
  return 0;
}
