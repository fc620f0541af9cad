// The Win32 process operations that need a second process, under Wine: the
// removal after the program's end, the single-instance claim, and the
// program started again with administrator rights. The test
// program starts copies of itself; main() gives them their parts.
#include "platform/win32/win32_process.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "platform/win32/wide.h"
#include "platform/win32/win32_remover.h"
#include "platform/win32/windows_api.h"

namespace tolmarin::platform::win32 {
namespace {

// The system's form of a UTF-8 path, long ones in the "\\?\" form.
std::wstring Wide(const std::string& path) { return WidePath(path).str(); }

bool Exists(const std::string& path) {
  return GetFileAttributesW(Wide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::wstring TempFolder() {
  std::wstring folder;
  FillWide([](wchar_t* buffer, DWORD size) { return GetTempPathW(size, buffer); }, folder);
  return folder;
}

// The remover copies now in the temp folder.
std::set<std::wstring> RemoverCopies() {
  std::set<std::wstring> names;
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW((TempFolder() + L"tolmarin-*.exe").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do names.insert(found.cFileName);
  while (FindNextFileW(search, &found));
  FindClose(search);
  return names;
}

// Starts `program` with `arguments` and returns its exit code.
DWORD RunProgram(const std::string& program, const std::string& arguments) {
  std::wstring commandLine = WideText("\"" + program + "\" " + arguments);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  if (!CreateProcessW(Wide(program).c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0,
                      nullptr, nullptr, &startup, &started)) {
    ADD_FAILURE() << "cannot start " << program << ": " << GetLastError();
    return 0xFFFFFFFF;
  }
  WaitForSingleObject(started.hProcess, 60'000);
  DWORD code = 0xFFFFFFFF;
  GetExitCodeProcess(started.hProcess, &code);
  CloseHandle(started.hThread);
  CloseHandle(started.hProcess);
  return code;
}

std::string ThisProgram() { return Win32Process().ProgramPath(); }

TEST(Win32ProcessTest, ProgramPathIsTheRunningFile) {
  const std::string path = ThisProgram();
  ASSERT_GE(path.size(), 3u);
  EXPECT_EQ(path.substr(1, 2), ":\\") << path;
  const std::string name = "win32_process_test.exe";
  ASSERT_GE(path.size(), name.size());
  EXPECT_EQ(_stricmp(path.substr(path.size() - name.size()).c_str(), name.c_str()), 0) << path;
  EXPECT_TRUE(Exists(path));
}

TEST(Win32ProcessTest, OneInstanceAtATime) {
  const std::string self = ThisProgram();
  EXPECT_EQ(RunProgram(self, "--claim"), 0u) << "nobody holds the claim";
  {
    Win32Process process;
    EXPECT_TRUE(process.ClaimSingleInstance());
    EXPECT_TRUE(process.ClaimSingleInstance()) << "asked again in the same run";
    EXPECT_EQ(RunProgram(self, "--claim"), 1u) << "a second instance is refused";
  }
  EXPECT_EQ(RunProgram(self, "--claim"), 0u) << "free again once the first has ended";
}

// Under Wine, which asks nobody for rights, the copy is started all the
// same; its whole exit code comes back, the arguments with them, and the
// current folder is the one it was.
TEST(Win32ProcessTest, RunElevatedStartsTheProgramAgainAndWaitsForIt) {
  Win32Process process;
  EXPECT_FALSE(process.Elevated()) << "a start under Wine counts as the user's own";
  const std::string written = "T:\\elevated-arguments.txt";
  DeleteFileA(written.c_str());
  char before[MAX_PATH];
  GetCurrentDirectoryA(MAX_PATH, before);
  int started = 0;
  std::uint32_t code = 0;
  // A "%NAME%" of a folder is not taken for a variable on the way.
  const Status status = process.RunElevated(
      "--exit 1603 " + written + " /X=\"C:\\%OS%\"", [&] { ++started; }, code);
  ASSERT_EQ(status, status::kOk);
  EXPECT_EQ(started, 1);
  EXPECT_EQ(code, 1603u);
  char after[MAX_PATH];
  GetCurrentDirectoryA(MAX_PATH, after);
  EXPECT_STREQ(after, before);
  HANDLE file = CreateFileA(written.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  char text[512] = {};
  DWORD read = 0;
  ReadFile(file, text, sizeof text - 1, &read, nullptr);
  CloseHandle(file);
  DeleteFileA(written.c_str());
  EXPECT_STREQ(text, "/X=\"C:\\%OS%\"");
}

constexpr char kTicket[] = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";

TEST(Win32RemoverTest, ArgumentsCarryTheProcessAndTheTicketOnly) {
  DWORD waitFor = 0;
  std::string ticket;
  ASSERT_TRUE(ParseRemoverArguments(RemoverArguments(4294967295u, kTicket), waitFor, ticket));
  EXPECT_EQ(waitFor, 4294967295u);
  EXPECT_EQ(ticket, kTicket);
}

TEST(Win32RemoverTest, ArgumentsNotMadeByTheProgramAreRefused) {
  const std::string ticket = kTicket;
  for (const std::string& arguments : {
           std::string("/UNINSTALL"),
           std::string("/TOLMARIN-REMOVE-AFTER-EXIT"),
           std::string("/TOLMARIN-REMOVE-AFTER-EXIT 12"),
           "/TOLMARIN-REMOVE-AFTER-EXIT " + ticket,
           "/TOLMARIN-REMOVE-AFTER-EXIT 0 " + ticket,
           "/TOLMARIN-REMOVE-AFTER-EXIT -12 " + ticket,
           "/TOLMARIN-REMOVE-AFTER-EXIT 99999999999 " + ticket,
           "/TOLMARIN-REMOVE-AFTER-EXIT 12  " + ticket,
           "/TOLMARIN-REMOVE-AFTER-EXIT 12 " + ticket + " ",
           "/TOLMARIN-REMOVE-AFTER-EXIT 12 " + ticket + " \"C:\\Docs\\other.doc\"",
           "/TOLMARIN-REMOVE-AFTER-EXIT 12 " + ticket.substr(1),
           "/TOLMARIN-REMOVE-AFTER-EXIT 12 " + ticket.substr(0, 63) + "A",
           "/TOLMARIN-REMOVE-AFTER-EXIT 12 \"" + ticket + "\"",
           std::string("/TOLMARIN-REMOVE-AFTER-EXIT 1 1 \"C:\\Docs\\other.doc\" \"C:\\users\\me\""),
           std::string("/TOLMARIN-REMOVE-AFTER-EXIT 12 1 \"\\\\?\\unix\\etc\\passwd\""),
       }) {
    DWORD waitFor = 0;
    std::string parsed;
    EXPECT_FALSE(ParseRemoverArguments(arguments, waitFor, parsed)) << arguments;
  }
}

// Where the copy of this program started as the remover writes what it
// was given, and whether the program it waited for had ended by then.
std::string ReportOf(const std::string& ticket) { return "T:\\remover-" + ticket + ".txt"; }

std::string ReadText(const std::string& path) {
  HANDLE file = CreateFileW(Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return "<none>";
  char text[512] = {};
  DWORD read = 0;
  ReadFile(file, text, sizeof text - 1, &read, nullptr);
  CloseHandle(file);
  return text;
}

// A copy of this program asks for the removal, then marks its own end; the
// remover's copy of it, started in a private folder of the temp folder,
// waits for that end, is given the ticket and nothing else, and is gone
// when it has ended.
TEST(Win32RemoverTest, TheRemoverWaitsForTheProgramsEndAndIsGivenTheTicket) {
  const std::string ticket = "fedcba9876543210fedcba9876543210fedcba9876543210fedcba98765432" +
                             std::to_string(GetCurrentProcessId() % 10) + "0";
  const std::string root = "T:\\remover-" + std::to_string(GetCurrentProcessId());
  ASSERT_TRUE(CreateDirectoryW(Wide(root).c_str(), nullptr));
  const std::string program = root + "\\tolmarin.exe";
  ASSERT_TRUE(CopyFileW(Wide(ThisProgram()).c_str(), Wide(program).c_str(), TRUE));
  DeleteFileW(Wide(ReportOf(ticket)).c_str());

  const std::set<std::wstring> copiesBefore = RemoverCopies();
  EXPECT_EQ(RunProgram(program, "--remove-after-exit " + ticket), 0u) << "RemoveAfterExit's status";
  bool done = false;
  for (int waited = 0; waited < 300 && !done; ++waited) {
    done = ReadText(ReportOf(ticket)) != "<none>" && RemoverCopies() == copiesBefore;
    if (!done) Sleep(100);
  }
  EXPECT_EQ(ReadText(ReportOf(ticket)), ticket + " after the end");
  EXPECT_EQ(RemoverCopies(), copiesBefore) << "the remover's copy vanished when it ended";

  // Started by anyone with the remover's mark and anything else, it does
  // nothing and says so.
  EXPECT_EQ(
      RunProgram(program, "/TOLMARIN-REMOVE-AFTER-EXIT 1 1 \"" + program + "\" \"" + root + "\""),
      87u);
  EXPECT_TRUE(Exists(program));

  DeleteFileW(Wide(ReportOf(ticket)).c_str());
  DeleteFileW(Wide(root + "\\ended").c_str());
  DeleteFileW(Wide(program).c_str());
  EXPECT_TRUE(RemoveDirectoryW(Wide(root).c_str()));
}

// The copy's part in TheRemoverWaitsForTheProgramsEndAndIsGivenTheTicket:
// ask, wait a moment, mark the end beside itself, and end.
int AskForRemoval(const std::string& ticket) {
  Win32Process process;
  const Status result = process.RemoveAfterExit(ticket);
  Sleep(300);
  const std::string program = process.ProgramPath();
  const std::string ended = program.substr(0, program.find_last_of('\\')) + "\\ended";
  HANDLE made = CreateFileW(Wide(ended).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (made == INVALID_HANDLE_VALUE) return 100;
  CloseHandle(made);
  return static_cast<int>(result);
}

// The remover's part: what it was given, and whether the end was marked.
int ReportAsRemover(RemoverStart start, const std::string& ticket) {
  if (start == RemoverStart::kRefused) return 87;
  if (start != RemoverStart::kReady) return 1603;
  const std::string root = "T:\\remover-";
  bool ended = false;
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW(L"T:\\remover-*", &found);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      const std::string name = Utf8Text(found.cFileName);
      if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 &&
          Exists("T:\\" + name + "\\ended")) {
        ended = true;
      }
    } while (FindNextFileW(search, &found));
    FindClose(search);
  }
  const std::string text = ticket + (ended ? " after the end" : " before the end");
  HANDLE file = CreateFileW(Wide(ReportOf(ticket)).c_str(), GENERIC_WRITE, 0, nullptr,
                            CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  DWORD written = 0;
  WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  CloseHandle(file);
  return 0;
}

}  // namespace
}  // namespace tolmarin::platform::win32

int main(int argc, char** argv) {
  using namespace tolmarin::platform::win32;
  std::string ticket;
  if (const RemoverStart start = WaitAsRemover(ticket); start != RemoverStart::kNone) {
    return ReportAsRemover(start, ticket);
  }
  if (argc == 2 && std::strcmp(argv[1], "--claim") == 0) {
    return Win32Process().ClaimSingleInstance() ? 0 : 1;
  }
  if (argc == 3 && std::strcmp(argv[1], "--remove-after-exit") == 0) return AskForRemoval(argv[2]);
  // The copy's part in RunElevatedStartsTheProgramAgainAndWaitsForIt: the
  // arguments after the file, as the command line has them, then the end.
  if (argc >= 4 && std::strcmp(argv[1], "--exit") == 0) {
    const std::string arguments = ArgumentsOf(GetCommandLineA());
    const std::string tail = arguments.substr(arguments.find(argv[3]) + std::strlen(argv[3]) + 1);
    HANDLE file = CreateFileA(argv[3], GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    WriteFile(file, tail.data(), static_cast<DWORD>(tail.size()), &written, nullptr);
    CloseHandle(file);
    Win32Process().EndProgram(static_cast<std::uint32_t>(std::atoi(argv[2])));
  }
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
