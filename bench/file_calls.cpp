// file_calls: what each call the install makes for a copied file costs on
// this system, in microseconds a call, for the benchmark's analysis.
//
//   file_calls SOURCE_FOLDER WORK_FOLDER [/DELETES | /NAMES]
//
// Every plain file of SOURCE_FOLDER is taken through each step in turn;
// each copying step writes into a new subfolder of WORK_FOLDER (which must
// exist and be empty), so that folders fill as an install fills them.
// With /DELETES: only the ways of deleting a folder's files, side by side.
// With /NAMES: the final path of a source file opened by its path and
// opened inside its folder, which the delete's check compares with the path.
#include <windows.h>
#include <winternl.h>

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "files/digest.h"
#include "plain_files.h"

namespace {

// Microsecond reading of the performance counter, meant for differences: the count times a million
// over the frequency, so with a frequency of 10,000,000 a count of 25,000,000 reads 2,500,000.
double Now() {
  // The counter's frequency is fixed while the system runs, so the lambda that initializes this
  // local static queries it once, on the first call.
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
  // Read handle with a sequential-scan hint that lets others read but not write the source while
  // it is copied.
  HANDLE in = CreateFileA(from.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                          FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (in == INVALID_HANDLE_VALUE) return FALSE;
  // CREATE_NEW makes this open fail when the target exists, as CopyFileA does with fail-if-exists,
  // not as the overwrite form does.
  HANDLE out = CreateFileA(to.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                           nullptr);
  // The source handle must be released here, because this path returns before the closes at the
  // end.
  if (out == INVALID_HANDLE_VALUE) {
    CloseHandle(in);
    return FALSE;
  }
  // The static 64 KiB buffer keeps the block off the stack; every call of this function shares it.
  static char buffer[65536];
  DWORD read = 0;
  BOOL ok = TRUE;
  // The loop ends when ReadFile returns zero bytes, which it does at end of file, when a read
  // fails, or once a write fails or writes fewer bytes than were read.
  while (ok && ReadFile(in, buffer, sizeof buffer, &read, nullptr) && read > 0) {
    DWORD written = 0;
    ok = WriteFile(out, buffer, read, &written, nullptr) && written == read;
  }
  // GetFileTime fills creation, last access and last write time, in that order.
  FILETIME times[3];
  // Only the last write time is carried over; the new file keeps its own creation and access
  // times.
  if (ok && GetFileTime(in, &times[0], &times[1], &times[2])) {
    SetFileTime(out, nullptr, nullptr, &times[2]);
  }
  // Both handles are closed whatever happened before, and the result is that of the writes.
  CloseHandle(in);
  CloseHandle(out);
  return ok;
}

// The rights the install's checked handles ask for to look at an entry and
// set its attributes; the right to delete is taken on a second handle.
constexpr DWORD kEntryAccess =
    FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES | READ_CONTROL | SYNCHRONIZE;
// Every sharing mode, so these opens coexist with any other handle on the same entry.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
// Backup semantics lets the same open reach folders as well as files, and opening the reparse
// point opens a link itself rather than what it points to.
constexpr DWORD kEntryFlags = FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT;

// Looks up an export at run time in a module the process already has loaded and casts it to the
// given function pointer type; callers keep the result in a static so the lookup happens once.
template <typename Function>
Function Late(const char* module, const char* name) {
  return reinterpret_cast<Function>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA(module), name)));
}

// Only whether the call succeeds is measured; the path text it writes is thrown away.
bool FinalPathOf(HANDLE handle) {
  using FinalPathName = DWORD(WINAPI*)(HANDLE, LPWSTR, DWORD, DWORD);
  static const auto finalPathName =
      Late<FinalPathName>("kernel32.dll", "GetFinalPathNameByHandleW");
  wchar_t final[MAX_PATH];
  return finalPathName(handle, final, MAX_PATH, 0) != 0;
}

// The result goes into one static buffer, a UNICODE_STRING header plus 64 KiB, reused by every
// call; a status of zero counts as success, and the returned text is never read.
bool ObjectNameOf(HANDLE handle) {
  using QueryObject = LONG(WINAPI*)(HANDLE, int, void*, ULONG, ULONG*);
  static const auto queryObject = Late<QueryObject>("ntdll.dll", "NtQueryObject");
  static unsigned char info[sizeof(UNICODE_STRING) + 65536];
  ULONG got = 0;
  return queryObject(handle, 1, info, sizeof info, &got) == 0;
}

// The object's number on its volume, as the checks of the acting handle
// ask for it.
bool FileNumberOf(HANDLE handle, LONGLONG& number) {
  using QueryFile = LONG(WINAPI*)(HANDLE, IO_STATUS_BLOCK*, void*, ULONG, int);
  // Resolved once; the information class below asks for the file number, which the call writes
  // into the LARGE_INTEGER.
  static const auto queryFile = Late<QueryFile>("ntdll.dll", "NtQueryInformationFile");
  IO_STATUS_BLOCK io;
  LARGE_INTEGER found;
  constexpr int kFileInternalInformation = 6;
  // Any nonzero status is a failure and leaves `number` as the caller set it.
  if (queryFile(handle, &io, &found, sizeof found, kFileInternalInformation) != 0) return false;
  number = found.QuadPart;
  return true;
}

// The final path as text, or an empty string when it cannot be had.
std::wstring FinalPathText(HANDLE handle) {
  using FinalPathName = DWORD(WINAPI*)(HANDLE, LPWSTR, DWORD, DWORD);
  static const auto finalPathName =
      Late<FinalPathName>("kernel32.dll", "GetFinalPathNameByHandleW");
  wchar_t final[MAX_PATH];
  const DWORD length = finalPathName(handle, final, MAX_PATH, 0);
  // A return at or above MAX_PATH is the size the call would need, not a length it wrote, so it
  // also yields empty: a 300-character path returns 301 and gives "".
  return length > 0 && length < MAX_PATH ? std::wstring(final, length) : std::wstring();
}

// Whether `acting` is the object of `entry`: the same final path and file
// number (the check before a delete or move through a reopened handle).
bool SameObject(HANDLE entry, HANDLE acting) {
  LONGLONG first = 0;
  LONGLONG second = 0;
  const std::wstring entryPath = FinalPathText(entry);
  // The paths are compared exactly, case included. An empty entry path returns false at once, so
  // two failed lookups never count as a match, and the file numbers are read only when the paths
  // agree.
  return !entryPath.empty() && entryPath == FinalPathText(acting) && FileNumberOf(entry, first) &&
         FileNumberOf(acting, second) && first == second;
}

// Whether the final path of `handle` leads to its own object (the check
// before a rename or delete by a handle's own name).
bool NameLeadsTo(HANDLE handle) {
  // The handle's final path is opened again by name with only the right to read attributes; if
  // that open or the comparison fails, the answer is false.
  const std::wstring path = FinalPathText(handle);
  if (path.empty()) return false;
  // The same flags as the entry opens, so a link at the path is opened itself rather than
  // followed.
  HANDLE named = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES | SYNCHRONIZE, kShareAll, nullptr,
                             OPEN_EXISTING, kEntryFlags, nullptr);
  if (named == INVALID_HANDLE_VALUE) return false;
  // The handle opened by name is closed before the result is returned, whatever that result is.
  const bool same = SameObject(handle, named);
  CloseHandle(named);
  return same;
}

// Reads the file through, with its SHA-256 (`hash`) or without.
BOOL ReadThrough(const std::string& path, bool hash) {
  // The same open as the source in CopyByHand, so the cost of reading compares with the cost of
  // copying.
  HANDLE in = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                          FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (in == INVALID_HANDLE_VALUE) return FALSE;
  static char buffer[65536];
  // Created even when not hashing; only blocks passed to Add count toward the digest.
  tolmarin::files::Sha256Stream digest;
  DWORD read = 0;
  while (ReadFile(in, buffer, sizeof buffer, &read, nullptr) && read > 0) {
    // Each block goes into the digest as it is read, so the file is hashed in one pass whatever
    // its size.
    if (hash) digest.Add(std::string_view(buffer, read));
  }
  CloseHandle(in);
  // Without hashing, any file that opens counts as success; with hashing, success needs a 32-byte
  // digest, the size of a SHA-256.
  return !hash || digest.Digest().size() == 32;
}

// Marks the handle's file for deletion, which happens when the last handle to it is closed.
BOOL MarkDeletedAndClose(HANDLE handle) {
  // The brace initialization sets the DeleteFile member to TRUE.
  FILE_DISPOSITION_INFO info{TRUE};
  const BOOL marked = SetFileInformationByHandle(handle, FileDispositionInfo, &info, sizeof info);
  // The handle is closed even if the mark failed; success needs both the mark and the close.
  return CloseHandle(handle) && marked;
}

// The uninstall's delete of one file: a look, the entry opened by its path
// and checked to be there, its attributes, then the right to delete taken
// on a second handle.
BOOL DeleteCheckedByPath(const std::string& path) {
  // The look first: an attribute query is the cheapest way to learn whether the path names
  // anything before a handle is opened.
  if (GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES) return FALSE;
  // Opened without DELETE and with every sharing mode, as the entry handle of the check.
  HANDLE entry = CreateFileA(path.c_str(), kEntryAccess, kShareAll, nullptr, OPEN_EXISTING,
                             kEntryFlags, nullptr);
  if (entry == INVALID_HANDLE_VALUE) return FALSE;
  BY_HANDLE_FILE_INFORMATION info;
  // Both queries are made for their cost alone; nothing compares their results.
  if (!FinalPathOf(entry) || !GetFileInformationByHandle(entry, &info)) {
    CloseHandle(entry);
    return FALSE;
  }
  // The right to delete is taken on a handle reopened from the first, so it refers to the object
  // already open, not to whatever the path names by now.
  HANDLE deleting = ReOpenFile(entry, DELETE | kEntryAccess, kShareAll, kEntryFlags);
  // The entry handle is closed before the mark, so only the reopened handle holds the file when it
  // is disposed.
  CloseHandle(entry);
  if (deleting == INVALID_HANDLE_VALUE) return FALSE;
  return MarkDeletedAndClose(deleting);
}

// A file opened by its name inside a folder held open: nothing on the way
// to the folder is looked up again.
HANDLE OpenInFolder(HANDLE folder, const std::string& name, DWORD access) {
  using CreateFile = LONG(WINAPI*)(HANDLE*, ACCESS_MASK, OBJECT_ATTRIBUTES*, IO_STATUS_BLOCK*,
                                   LARGE_INTEGER*, ULONG, ULONG, ULONG, ULONG, void*, ULONG);
  static const auto createFile = Late<CreateFile>("ntdll.dll", "NtCreateFile");
  wchar_t wide[MAX_PATH];
  // With -1 the count returned includes the terminating null, so 0 (a failed conversion) and 1 (an
  // empty name) both stop here.
  const int length = MultiByteToWideChar(CP_ACP, 0, name.c_str(), -1, wide, MAX_PATH);
  if (length <= 1) return INVALID_HANDLE_VALUE;
  UNICODE_STRING text;
  text.Buffer = wide;
  // Length leaves out the null and MaximumLength counts it: for "A.DAT" the count is 6, giving 10
  // and 12 bytes.
  text.Length = static_cast<USHORT>((length - 1) * sizeof(wchar_t));
  text.MaximumLength = static_cast<USHORT>(length * sizeof(wchar_t));
  OBJECT_ATTRIBUTES attributes;
  // The folder handle is the root the name is resolved against, so only the last component is
  // looked up.
  InitializeObjectAttributes(&attributes, &text, OBJ_CASE_INSENSITIVE, folder, nullptr);
  IO_STATUS_BLOCK io;
  // The NT call reports failure by its status, not by the handle, so any nonzero status below
  // returns INVALID_HANDLE_VALUE explicitly.
  HANDLE handle = INVALID_HANDLE_VALUE;
  constexpr ULONG kOpen = 1;                     // FILE_OPEN
  constexpr ULONG kNotAFolder = 0x40;            // FILE_NON_DIRECTORY_FILE
  constexpr ULONG kSynchronous = 0x20;           // FILE_SYNCHRONOUS_IO_NONALERT
  constexpr ULONG kOpenReparsePoint = 0x200000;  // FILE_OPEN_REPARSE_POINT
  // SYNCHRONIZE is added to the access the caller asks for, as synchronous I/O requires; the entry
  // must already exist and must not be a folder.
  if (createFile(&handle, access | SYNCHRONIZE, &attributes, &io, nullptr, 0, kShareAll, kOpen,
                 kNotAFolder | kSynchronous | kOpenReparsePoint, nullptr, 0) != 0) {
    return INVALID_HANDLE_VALUE;
  }
  return handle;
}

// A new folder `name` made inside `folder`, open.
HANDLE MakeFolderIn(HANDLE folder, const std::string& name) {
  using CreateFile = LONG(WINAPI*)(HANDLE*, ACCESS_MASK, OBJECT_ATTRIBUTES*, IO_STATUS_BLOCK*,
                                   LARGE_INTEGER*, ULONG, ULONG, ULONG, ULONG, void*, ULONG);
  // The conversion and attributes are those of OpenInFolder; only the access, create disposition
  // and options differ.
  static const auto createFile = Late<CreateFile>("ntdll.dll", "NtCreateFile");
  wchar_t wide[MAX_PATH];
  const int length = MultiByteToWideChar(CP_ACP, 0, name.c_str(), -1, wide, MAX_PATH);
  if (length <= 1) return INVALID_HANDLE_VALUE;
  UNICODE_STRING text;
  text.Buffer = wide;
  text.Length = static_cast<USHORT>((length - 1) * sizeof(wchar_t));
  text.MaximumLength = static_cast<USHORT>(length * sizeof(wchar_t));
  OBJECT_ATTRIBUTES attributes;
  InitializeObjectAttributes(&attributes, &text, OBJ_CASE_INSENSITIVE, folder, nullptr);
  IO_STATUS_BLOCK io;
  HANDLE handle = INVALID_HANDLE_VALUE;
  constexpr ULONG kCreate = 2;                   // FILE_CREATE
  constexpr ULONG kFolder = 0x1;                 // FILE_DIRECTORY_FILE
  constexpr ULONG kSynchronous = 0x20;           // FILE_SYNCHRONOUS_IO_NONALERT
  constexpr ULONG kOpenReparsePoint = 0x200000;  // FILE_OPEN_REPARSE_POINT
  // FILE_CREATE fails when the name already exists, so each folder returned is new; the handle
  // also gets the right to list the folder.
  if (createFile(&handle, kEntryAccess | FILE_LIST_DIRECTORY, &attributes, &io, nullptr,
                 FILE_ATTRIBUTE_NORMAL, kShareAll, kCreate,
                 kFolder | kSynchronous | kOpenReparsePoint, nullptr, 0) != 0) {
    return INVALID_HANDLE_VALUE;
  }
  return handle;
}

// The folder a path is in, opened once and held for the files after it.
HANDLE HeldFolder(const std::string& path) {
  // The folder path and handle of the previous call persist, so consecutive files of one folder
  // share a single open.
  static std::string held;
  static HANDLE folder = INVALID_HANDLE_VALUE;
  // Everything before the last backslash: "C:\w\b\A.DAT" gives "C:\w\b". A path without a
  // backslash is kept whole.
  const std::string name = path.substr(0, path.find_last_of('\\'));
  if (name != held) {
    // Switching folders closes the previous handle; the last folder held stays open until the
    // process ends.
    if (folder != INVALID_HANDLE_VALUE) CloseHandle(folder);
    // A failed open is remembered like a good one, so later files of that folder get
    // INVALID_HANDLE_VALUE without another try.
    folder = CreateFileA(name.c_str(), kEntryAccess, kShareAll, nullptr, OPEN_EXISTING, kEntryFlags,
                         nullptr);
    held = name;
    // The final path query is charged to the file that caused the switch, once per folder.
    if (folder != INVALID_HANDLE_VALUE) FinalPathOf(folder);
  }
  return folder;
}

// Everything after the last backslash; with none, find_last_of gives npos, npos + 1 wraps to 0,
// and the whole path is returned.
std::string NameIn(const std::string& path) { return path.substr(path.find_last_of('\\') + 1); }

// The uninstall's delete inside a held folder: the file opened there with
// the entry rights, its final path and attributes, then the right to delete
// on a second handle; with `direct`, the right to delete on the first.
BOOL DeleteInHeldFolder(const std::string& path, bool direct) {
  // With `direct` the right to delete is asked for on this first open, which saves the reopen.
  HANDLE h =
      OpenInFolder(HeldFolder(path), NameIn(path), direct ? DELETE | kEntryAccess : kEntryAccess);
  if (h == INVALID_HANDLE_VALUE) return FALSE;
  BY_HANDLE_FILE_INFORMATION info;
  if (!FinalPathOf(h) || !GetFileInformationByHandle(h, &info)) {
    CloseHandle(h);
    return FALSE;
  }
  // Here the first handle is marked itself, after the same queries the reopening route runs.
  if (direct) return MarkDeletedAndClose(h);
  // Reopened with the entry flags; the handle opened in the folder is closed before the mark.
  HANDLE deleting = ReOpenFile(h, DELETE | kEntryAccess, kShareAll, kEntryFlags);
  CloseHandle(h);
  return deleting != INVALID_HANDLE_VALUE && MarkDeletedAndClose(deleting);
}

// The deletes of one folder's files, the ways taking turns file by file so
// that what else the machine does falls on all of them alike.
int CompareDeletes(const std::string& from, const std::string& work,
                   const std::vector<std::string>& names) {
  // One way of deleting, with its summed time in microseconds, the calls made and the failures.
  struct Way {
    const char* name;
    std::function<BOOL(const std::string&)> call;
    double total = 0;
    long calls = 0;
    long failed = 0;
  };
  // Ten ways. The entries after "in a held folder: open, dispose, close only" each add one query
  // to that bare sequence, so their differences from it show what that query costs.
  std::vector<Way> ways = {
      {"DeleteFileA", [](const std::string& t) { return DeleteFileA(t.c_str()); }},
      {"by path, checked (look, open, final path, reopen)", DeleteCheckedByPath},
      {"in a held folder (open there, final path, reopen)",
       [](const std::string& t) { return DeleteInHeldFolder(t, false); }},
      {"in a held folder, the right to delete at once",
       [](const std::string& t) { return DeleteInHeldFolder(t, true); }},
      {"in a held folder: open, dispose, close only",
       [](const std::string& t) {
         HANDLE h = OpenInFolder(HeldFolder(t), NameIn(t), DELETE | kEntryAccess);
         return h != INVALID_HANDLE_VALUE && MarkDeletedAndClose(h);
       }},
      {"  the same + GetFinalPathNameByHandleW",
       [](const std::string& t) {
         HANDLE h = OpenInFolder(HeldFolder(t), NameIn(t), DELETE | kEntryAccess);
         return h != INVALID_HANDLE_VALUE && FinalPathOf(h) && MarkDeletedAndClose(h);
       }},
      {"  the same + NtQueryObject (name)",
       [](const std::string& t) {
         HANDLE h = OpenInFolder(HeldFolder(t), NameIn(t), DELETE | kEntryAccess);
         return h != INVALID_HANDLE_VALUE && ObjectNameOf(h) && MarkDeletedAndClose(h);
       }},
      {"  the same + GetFileInformationByHandle",
       [](const std::string& t) {
         HANDLE h = OpenInFolder(HeldFolder(t), NameIn(t), DELETE | kEntryAccess);
         BY_HANDLE_FILE_INFORMATION info;
         return h != INVALID_HANDLE_VALUE && GetFileInformationByHandle(h, &info) &&
                MarkDeletedAndClose(h);
       }},
      {"  the same + GetFileInformationByHandleEx (basic)",
       [](const std::string& t) {
         HANDLE h = OpenInFolder(HeldFolder(t), NameIn(t), DELETE | kEntryAccess);
         FILE_BASIC_INFO info;
         return h != INVALID_HANDLE_VALUE &&
                GetFileInformationByHandleEx(h, FileBasicInfo, &info, sizeof info) &&
                MarkDeletedAndClose(h);
       }},
      {"  the same + GetFileInformationByHandleEx (basic, standard)",
       [](const std::string& t) {
         HANDLE h = OpenInFolder(HeldFolder(t), NameIn(t), DELETE | kEntryAccess);
         FILE_BASIC_INFO basic;
         FILE_STANDARD_INFO standard;
         return h != INVALID_HANDLE_VALUE &&
                GetFileInformationByHandleEx(h, FileBasicInfo, &basic, sizeof basic) &&
                GetFileInformationByHandleEx(h, FileStandardInfo, &standard, sizeof standard) &&
                MarkDeletedAndClose(h);
       }},
  };
  // The copies go into a new subfolder "x" of the work folder; the results of creating it and of
  // the copies are not checked, so a copy that is missing shows up as a failed delete.
  const std::string folder = work + "x\\";
  CreateDirectoryA(folder.c_str(), nullptr);
  for (const std::string& name : names)
    CopyFileA((from + name).c_str(), (folder + name).c_str(), TRUE);
  for (std::size_t i = 0; i < names.size(); ++i) {
    // Round robin: with 10 ways and 25 files, ways 0 to 4 get three files and ways 5 to 9 get two,
    // and each file is deleted once.
    Way& way = ways[i % ways.size()];
    const double start = Now();
    if (!way.call(folder + names[i])) ++way.failed;
    // The timed span covers the std::function dispatch and the building of the path passed to it,
    // as well as the delete.
    way.total += Now() - start;
    ++way.calls;
  }
  for (const Way& way : ways) {
    // Each average is the way's summed time over its own count of calls.
    std::printf("delete: %-50s %8.1f us a file (%ld files, %ld failed)\n", way.name,
                way.total / static_cast<double>(way.calls), way.calls, way.failed);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Three arguments run the step timings; a fourth chooses /NAMES or, for anything else, the
  // delete comparison.
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: file_calls SOURCE_FOLDER WORK_FOLDER [/DELETES]\n");
    return 2;
  }
  // Both folders get a trailing backslash here, as PlainFiles and every path concatenation below
  // expect.
  const std::string from = std::string(argv[1]) + "\\";
  const std::string work = std::string(argv[2]) + "\\";
  const std::vector<std::string> names = PlainFiles(from);
  // With no files there is nothing to time, and the exit code is 1.
  if (names.empty()) return 1;
  // Compares the final path of the first file opened by its full path with that of the same file
  // opened inside its held folder; the handle is printed too, so a failed open shows as
  // INVALID_HANDLE_VALUE.
  if (argc == 4 && std::string(argv[3]) == "/NAMES") {
    using FinalPathName = DWORD(WINAPI*)(HANDLE, LPSTR, DWORD, DWORD);
    // Not kept in a static, as this branch runs once.
    const auto finalPathName = Late<FinalPathName>("kernel32.dll", "GetFinalPathNameByHandleA");
    char a[MAX_PATH] = "";
    char b[MAX_PATH] = "";
    HANDLE byPath = CreateFileA((from + names[0]).c_str(), kEntryAccess, kShareAll, nullptr,
                                OPEN_EXISTING, kEntryFlags, nullptr);
    finalPathName(byPath, a, MAX_PATH, 0);
    HANDLE inFolder = OpenInFolder(HeldFolder(from + names[0]), names[0], kEntryAccess);
    finalPathName(inFolder, b, MAX_PATH, 0);
    std::printf("by path: %s\nin folder: %s (%p)\n", a, b, inFolder);
    return 0;
  }
  // Any fourth argument other than /NAMES leads here.
  if (argc == 4) return CompareDeletes(from, work, names);

  // A STATIC window, shown without being activated, gives the message and caption steps a real
  // window to work on.
  HWND window = CreateWindowA("STATIC", "file_calls", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr,
                              nullptr, GetModuleHandleA(nullptr), nullptr);
  ShowWindow(window, SW_SHOWNOACTIVATE);
  // CREATE_NEW: log.txt must not exist yet in the work folder.
  HANDLE log = CreateFileA((work + "log.txt").c_str(), GENERIC_READ | GENERIC_WRITE,
                           FILE_SHARE_READ, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  // Where the next log line starts, advanced by the bytes each write reports.
  DWORD logEnd = 0;
  // One fixed sample line, written once for each call of the log step.
  const std::string line = "file\t" + work + "copies\\TEXTURE\\T00001.DAT\r\n";

  struct Step {
    const char* name;
    const char* folder;  // made first, when given
    std::function<BOOL(const std::string&, const std::string&)> call;
  };
  // Steps run in this order, each once for every source file. Steps naming the same folder act on
  // what earlier steps put there: "b" holds the fail-if-exists copies most later steps look at,
  // "d", "e" and "f" hold copies made only for the three delete steps, and the last two steps
  // empty "a" and "b".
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
       [](const std::string&, const std::string& t) -> BOOL {
         return SetFileAttributesA(t.c_str(), FILE_ATTRIBUTE_NORMAL);
       }},
      {"GetFileAttributesA", "b",
       [](const std::string&, const std::string& t) -> BOOL {
         return GetFileAttributesA(t.c_str()) != INVALID_FILE_ATTRIBUTES;
       }},
      {"log line: SetFilePointer + WriteFile", nullptr,
       [&](const std::string&, const std::string&) {
         // The file pointer is set before each write, as a log kept open and appended to would
         // have it.
         SetFilePointer(log, static_cast<LONG>(logEnd), nullptr, FILE_BEGIN);
         DWORD written = 0;
         BOOL ok = WriteFile(log, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
         // Advancing by what was written makes the next line follow exactly where this one ended.
         logEnd += written;
         return ok;
       }},
      {"PeekMessageA (empty queue)", nullptr,
       [](const std::string&, const std::string&) {
         // Drains every message waiting for the thread; with nothing posted, the cost measured is
         // that of checking an empty queue.
         MSG message;
         while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
         return TRUE;
       }},
      {"GetTickCount", nullptr,
       [](const std::string&, const std::string&) { return GetTickCount() != 0 || true; }},
      {"SetWindowTextA (shown window)", nullptr,
       [&](const std::string&, const std::string& t) { return SetWindowTextA(window, t.c_str()); }},
      {"GetFullPathNameA", "b",
       [](const std::string&, const std::string& t) -> BOOL {
         char full[MAX_PATH];
         return GetFullPathNameA(t.c_str(), MAX_PATH, full, nullptr) != 0;
       }},
      {"GetLongPathNameA", "b",
       [](const std::string&, const std::string& t) -> BOOL {
         char full[MAX_PATH];
         return GetLongPathNameA(t.c_str(), full, MAX_PATH) != 0;
       }},
      {"CreateFileA(no access) + GetFinalPathNameByHandleA + Close", "b",
       [](const std::string&, const std::string& t) -> BOOL {
         using FinalPathName = DWORD(WINAPI*)(HANDLE, LPSTR, DWORD, DWORD);
         // Resolved once for this step, as Late does for the helpers above.
         static const auto finalPathName = reinterpret_cast<FinalPathName>(reinterpret_cast<void*>(
             GetProcAddress(GetModuleHandleA("kernel32.dll"), "GetFinalPathNameByHandleA")));
         // Zero access asks for no rights on the file, and backup semantics lets the same open
         // reach folders.
         HANDLE handle =
             CreateFileA(t.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
         if (handle == INVALID_HANDLE_VALUE) return FALSE;
         char final[MAX_PATH];
         const DWORD length = finalPathName(handle, final, MAX_PATH, 0);
         CloseHandle(handle);
         return length != 0 ? TRUE : FALSE;
       }},
      {"CopyFileA, fail if exists (copies to delete below)", "d",
       [](const std::string& f, const std::string& t) {
         // "d", "e" and "f" each get the same copies, so each delete step below starts with a full
         // folder.
         return CopyFileA(f.c_str(), t.c_str(), TRUE);
       }},
      {"CopyFileA, fail if exists (copies to delete below)", "e",
       [](const std::string& f, const std::string& t) {
         return CopyFileA(f.c_str(), t.c_str(), TRUE);
       }},
      {"CopyFileA, fail if exists (copies to delete below)", "f",
       [](const std::string& f, const std::string& t) {
         return CopyFileA(f.c_str(), t.c_str(), TRUE);
       }},
      {"CreateFileA (entry rights) + CloseHandle", "b",
       [](const std::string&, const std::string& t) -> BOOL {
         // The entry open alone: the baseline that the next steps each add one call to.
         HANDLE h = CreateFileA(t.c_str(), kEntryAccess, kShareAll, nullptr, OPEN_EXISTING,
                                kEntryFlags, nullptr);
         return h != INVALID_HANDLE_VALUE && CloseHandle(h);
       }},
      {"  the same + GetFinalPathNameByHandleW", "b",
       [](const std::string&, const std::string& t) -> BOOL {
         HANDLE h = CreateFileA(t.c_str(), kEntryAccess, kShareAll, nullptr, OPEN_EXISTING,
                                kEntryFlags, nullptr);
         const bool named = h != INVALID_HANDLE_VALUE && FinalPathOf(h);
         return h != INVALID_HANDLE_VALUE && CloseHandle(h) && named;
       }},
      {"  the same + NtQueryObject (name)", "b",
       [](const std::string&, const std::string& t) -> BOOL {
         HANDLE h = CreateFileA(t.c_str(), kEntryAccess, kShareAll, nullptr, OPEN_EXISTING,
                                kEntryFlags, nullptr);
         const bool named = h != INVALID_HANDLE_VALUE && ObjectNameOf(h);
         return h != INVALID_HANDLE_VALUE && CloseHandle(h) && named;
       }},
      {"  the same + ReOpenFile (DELETE)", "b",
       [](const std::string&, const std::string& t) -> BOOL {
         HANDLE h = CreateFileA(t.c_str(), kEntryAccess, kShareAll, nullptr, OPEN_EXISTING,
                                kEntryFlags, nullptr);
         if (h == INVALID_HANDLE_VALUE) return FALSE;
         // The delete right is only taken, never used: no disposition is set, so the copies in "b"
         // stay.
         HANDLE d = ReOpenFile(h, DELETE | kEntryAccess, kShareAll, kEntryFlags);
         CloseHandle(h);
         return d != INVALID_HANDLE_VALUE && CloseHandle(d);
       }},
      {"CreateFileA (entry rights) + NtQueryInformationFile (file number)", "b",
       [](const std::string&, const std::string& t) -> BOOL {
         HANDLE h = CreateFileA(t.c_str(), kEntryAccess, kShareAll, nullptr, OPEN_EXISTING,
                                kEntryFlags, nullptr);
         LONGLONG number = 0;
         // The file number query runs only when the open succeeded; the handle is closed in either
         // case before the result is returned.
         const bool read = h != INVALID_HANDLE_VALUE && FileNumberOf(h, number);
         return h != INVALID_HANDLE_VALUE && CloseHandle(h) && read;
       }},
      {"  ReOpenFile (DELETE), checked the same object", "b",
       [](const std::string&, const std::string& t) -> BOOL {
         HANDLE h = CreateFileA(t.c_str(), kEntryAccess, kShareAll, nullptr, OPEN_EXISTING,
                                kEntryFlags, nullptr);
         if (h == INVALID_HANDLE_VALUE) return FALSE;
         HANDLE d = ReOpenFile(h, DELETE | kEntryAccess, kShareAll, kEntryFlags);
         // SameObject compares the final path and the file number of the original and the reopened
         // handle.
         const bool same = d != INVALID_HANDLE_VALUE && SameObject(h, d);
         CloseHandle(h);
         return d != INVALID_HANDLE_VALUE && CloseHandle(d) && same;
       }},
      {"  the name checked to lead to the handle's object", "b",
       [](const std::string&, const std::string& t) -> BOOL {
         HANDLE h = CreateFileA(t.c_str(), kEntryAccess, kShareAll, nullptr, OPEN_EXISTING,
                                kEntryFlags, nullptr);
         // NameLeadsTo opens the handle's final path again by name and compares that object with
         // the handle's.
         const bool leads = h != INVALID_HANDLE_VALUE && NameLeadsTo(h);
         return h != INVALID_HANDLE_VALUE && CloseHandle(h) && leads;
       }},
      {"read a file through", "b",
       [](const std::string&, const std::string& t) { return ReadThrough(t, false); }},
      {"  the same + its SHA-256 (a backup's digest)", "b",
       [](const std::string&, const std::string& t) { return ReadThrough(t, true); }},
      {"folder: CreateDirectoryA, opened again, final path", "g",
       [](const std::string&, const std::string& t) -> BOOL {
         // One new folder for each source file, named after it with ".d"; when that name exists
         // the step fails.
         if (!CreateDirectoryA((t + ".d").c_str(), nullptr)) return FALSE;
         HANDLE h = CreateFileA((t + ".d").c_str(), kEntryAccess, kShareAll, nullptr, OPEN_EXISTING,
                                kEntryFlags, nullptr);
         const bool named = h != INVALID_HANDLE_VALUE && FinalPathOf(h);
         return h != INVALID_HANDLE_VALUE && CloseHandle(h) && named;
       }},
      {"folder: NtCreateFile inside a held folder, final path", "h",
       [](const std::string&, const std::string& t) -> BOOL {
         // HeldFolder gives the folder "h" here, opened once for the whole step, and each new
         // folder is made inside it by name alone.
         HANDLE h = MakeFolderIn(HeldFolder(t), NameIn(t) + ".d");
         const bool named = h != INVALID_HANDLE_VALUE && FinalPathOf(h);
         return h != INVALID_HANDLE_VALUE && CloseHandle(h) && named;
       }},
      {"NtCreateFile in a held folder + CloseHandle", "b",
       [](const std::string&, const std::string& t) -> BOOL {
         // The right to delete is taken but no disposition is set, so the copies in "b" stay for
         // the later steps.
         HANDLE h = OpenInFolder(HeldFolder(t), NameIn(t), DELETE | FILE_READ_ATTRIBUTES);
         return h != INVALID_HANDLE_VALUE && CloseHandle(h);
       }},
      {"delete by path, checked (look, open, final path, reopen)", "d",
       [](const std::string&, const std::string& t) { return DeleteCheckedByPath(t); }},
      {"delete in a held folder (NtCreateFile, attributes, dispose)", "e",
       [](const std::string&, const std::string& t) -> BOOL {
         // The right to delete is taken on the first open, with only the right to read attributes
         // besides, not the entry rights of the checked route.
         HANDLE h = OpenInFolder(HeldFolder(t), NameIn(t), DELETE | FILE_READ_ATTRIBUTES);
         if (h == INVALID_HANDLE_VALUE) return FALSE;
         BY_HANDLE_FILE_INFORMATION info;
         if (!GetFileInformationByHandle(h, &info)) {
           CloseHandle(h);
           return FALSE;
         }
         return MarkDeletedAndClose(h);
       }},
      {"  the same + NtQueryObject (name)", "f",
       [](const std::string&, const std::string& t) -> BOOL {
         HANDLE h = OpenInFolder(HeldFolder(t), NameIn(t), DELETE | FILE_READ_ATTRIBUTES);
         if (h == INVALID_HANDLE_VALUE) return FALSE;
         BY_HANDLE_FILE_INFORMATION info;
         if (!ObjectNameOf(h) || !GetFileInformationByHandle(h, &info)) {
           CloseHandle(h);
           return FALSE;
         }
         return MarkDeletedAndClose(h);
       }},
      {"DeleteFileA (copies made with overwrite allowed)", "a",
       [](const std::string&, const std::string& t) { return DeleteFileA(t.c_str()); }},
      {"DeleteFileA (copies made with fail if exists)", "b",
       [](const std::string&, const std::string& t) { return DeleteFileA(t.c_str()); }},
  };
  // The listing a start-up makes of each package folder, per entry.
  {
    // Times one full listing of the source folder and divides by its entries; the count is nonzero
    // because `names`, from the same folder, was not empty.
    const double start = Now();
    const std::size_t listed = PlainFiles(from).size();
    std::printf("%-55s %8.1f us an entry (%zu entries)\n", "FindFirstFileA/FindNextFileA listing",
                (Now() - start) / static_cast<double>(listed), listed);
  }
  for (const Step& step : steps) {
    // Steps without a folder get the work folder itself; for them the path arguments are unused,
    // except as the caption SetWindowTextA sets.
    const std::string to = step.folder != nullptr ? work + step.folder + "\\" : work;
    // CreateDirectoryA fails without effect when an earlier step already made the folder.
    if (step.folder != nullptr) CreateDirectoryA(to.c_str(), nullptr);
    long failed = 0;
    const double start = Now();
    for (const std::string& name : names) {
      if (!step.call(from + name, to + name)) ++failed;
    }
    // The loop's whole time over the file count: 2,000 files in 50,000 us give 25.0 us a call,
    // including the std::function call and the building of both paths.
    const double each = (Now() - start) / static_cast<double>(names.size());
    std::printf("%-55s %8.1f us a call (%zu calls, %ld failed)\n", step.name, each, names.size(),
                failed);
  }
  // The last folder HeldFolder opened is not closed here; it stays open until the process exits.
  CloseHandle(log);
  DestroyWindow(window);
  return 0;
}
