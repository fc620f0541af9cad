// The Win32 process operations that need a second process, under Wine: the
// removal after the program's end, the single-instance claim, and the
// program started again with administrator rights. The test
// program starts copies of itself; main() gives them their parts.
#include "platform/win32/win32_process.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/win32/unique_handle.h"
#include "platform/win32/wide.h"
#include "platform/win32/win32_channel.h"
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

// A channel's name, new for each test.
std::string NewChannel() {
  static int made = 0;
  char name[33];
  std::snprintf(name, sizeof name, "%08lx%08lx%016x",
                static_cast<unsigned long>(GetCurrentProcessId()),
                static_cast<unsigned long>(GetTickCount()), ++made);
  return name;
}

// The starter's side of a copy's run: what came, in order; the copy's
// "outcome" is answered with "shown".
struct Recorded : CopyEvents {
  std::function<void()> onStart;
  bool doneAtOutcome = false;  // wants nothing more of the copy once it has answered
  int started = 0;
  std::vector<std::string> messages;
  void Started() override {
    ++started;
    if (onStart) onStart();
  }
  bool Received(const std::string& message, CopyChannel& channel) override {
    messages.push_back(message);
    if (message != "outcome") return false;
    EXPECT_EQ(channel.Send("shown"), status::kOk);
    return doneAtOutcome;
  }
};

// A message longer than the pipe's reads, so that it comes in parts.
std::string LongMessage() {
  std::string text;
  for (int i = 0; text.size() < 20000; ++i) text += std::to_string(i) + " ";
  return text;
}

// Starts `program` with `arguments` without waiting for it.
void StartProgram(const std::string& program, const std::string& arguments) {
  std::wstring commandLine = WideText("\"" + program + "\" " + arguments);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  ASSERT_TRUE(CreateProcessW(Wide(program).c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0,
                             nullptr, nullptr, &startup, &started));
  CloseHandle(started.hThread);
  CloseHandle(started.hProcess);
}

// Under Wine, which asks nobody for rights, the copy is started all the
// same; its whole exit code comes back, the arguments with them, and the
// current folder is the one it was. A copy that never connects leaves
// nothing to wait for.
TEST(Win32ProcessTest, RunElevatedStartsTheProgramAgainAndWaitsForIt) {
  Win32Process process;
  EXPECT_FALSE(process.Elevated()) << "a start under Wine counts as the user's own";
  const std::string written = "T:\\elevated-arguments.txt";
  DeleteFileA(written.c_str());
  char before[MAX_PATH];
  GetCurrentDirectoryA(MAX_PATH, before);
  Recorded events;
  std::uint32_t code = 0;
  // A "%NAME%" of a folder is not taken for a variable on the way.
  const Status status = process.RunElevated("--exit 1603 " + written + " /X=\"C:\\%OS%\"",
                                            NewChannel(), events, code);
  ASSERT_EQ(status, status::kOk);
  EXPECT_EQ(events.started, 1);
  EXPECT_TRUE(events.messages.empty());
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

// The copy's messages come whole and in order, a long one too, the last
// ones after its end; the starter's answer reaches it.
TEST(Win32ProcessTest, TheCopyTalksWithItsStarterOverTheChannel) {
  Win32Process process;
  Recorded events;
  std::uint32_t code = 0;
  const std::string channel = NewChannel();
  ASSERT_EQ(process.RunElevated("--copy " + channel + " 0", channel, events, code), status::kOk);
  EXPECT_EQ(code, 7u) << "the copy got the starter's answer";
  EXPECT_EQ(events.messages,
            (std::vector<std::string>{"line one", LongMessage(), "outcome", "after the answer"}));

  // Not waited for once the starter wants nothing more: the copy, its
  // channel still open, gets its answer all the same and ends by itself.
  Recorded early;
  early.doneAtOutcome = true;
  const std::string next = NewChannel();
  ASSERT_EQ(process.RunElevated("--copy " + next + " 0", next, early, code), status::kOk);
  EXPECT_EQ(code, static_cast<std::uint32_t>(STILL_ACTIVE));
  EXPECT_EQ(early.messages, (std::vector<std::string>{"line one", LongMessage(), "outcome"}));
}

// A name someone made first is not used, and nothing is started.
TEST(Win32ProcessTest, AChannelSomeoneMadeFirstIsNotUsed) {
  const std::string channel = NewChannel();
  const KernelHandle squatted(CreateNamedPipeW(PipeName(channel).c_str(), PIPE_ACCESS_DUPLEX,
                                               PIPE_TYPE_MESSAGE, 4, 512, 512, 0, nullptr));
  ASSERT_TRUE(squatted);
  Win32Process process;
  Recorded events;
  std::uint32_t code = 0;
  EXPECT_EQ(process.RunElevated("--copy " + channel + " 0", channel, events, code),
            status::kPipeBusy);
  EXPECT_EQ(events.started, 0);
}

// A process that connects before the copy is put off unheard; the copy,
// which comes later, is heard.
TEST(Win32ProcessTest, OnlyTheCopyStartedIsHeard) {
  Win32Process process;
  Recorded events;
  const std::string channel = NewChannel();
  events.onStart = [&] { StartProgram(ThisProgram(), "--squat " + channel); };
  std::uint32_t code = 0;
  ASSERT_EQ(process.RunElevated("--copy " + channel + " 1500", channel, events, code), status::kOk);
  EXPECT_EQ(code, 7u);
  EXPECT_EQ(events.messages,
            (std::vector<std::string>{"line one", LongMessage(), "outcome", "after the answer"}));
}

// A copy connects only to the channel of the process that started it.
TEST(Win32ProcessTest, ACopyConnectsOnlyToItsStartersChannel) {
  // A pipe takes one client: a new one for each.
  const std::string other = NewChannel();
  StarterPipe othersPipe;
  ASSERT_EQ(othersPipe.Create(other), status::kOk);
  EXPECT_EQ(RunProgram(ThisProgram(), "--connect-via " + other), status::kAccessDenied)
      << "started by another process than the pipe's";
  const std::string own = NewChannel();
  StarterPipe ownPipe;
  ASSERT_EQ(ownPipe.Create(own), status::kOk);
  EXPECT_EQ(RunProgram(ThisProgram(), "--connect " + own), status::kOk);
}

constexpr char kTicket[] = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";

TEST(Win32RemoverTest, ArgumentsCarryTheProcessesAndTheTicketOnly) {
  for (const std::vector<DWORD>& ids :
       {std::vector<DWORD>{4294967295u}, std::vector<DWORD>{12, 4294967295u}}) {
    std::vector<DWORD> waitFor;
    std::string ticket;
    ASSERT_TRUE(ParseRemoverArguments(RemoverArguments(ids, kTicket), waitFor, ticket));
    EXPECT_EQ(waitFor, ids);
    EXPECT_EQ(ticket, kTicket);
  }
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
           "/TOLMARIN-REMOVE-AFTER-EXIT 12,13,14 " + ticket,
           "/TOLMARIN-REMOVE-AFTER-EXIT 12, " + ticket,
           "/TOLMARIN-REMOVE-AFTER-EXIT ,12 " + ticket,
           "/TOLMARIN-REMOVE-AFTER-EXIT 12,0 " + ticket,
       }) {
    std::vector<DWORD> waitFor;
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
  using namespace tolmarin::platform;
  using namespace tolmarin::platform::win32;
  std::string ticket;
  if (const RemoverStart start = WaitAsRemover(ticket); start != RemoverStart::kNone) {
    return ReportAsRemover(start, ticket);
  }
  if (argc == 2 && std::strcmp(argv[1], "--claim") == 0) {
    return Win32Process().ClaimSingleInstance() ? 0 : 1;
  }
  if (argc == 3 && std::strcmp(argv[1], "--remove-after-exit") == 0) return AskForRemoval(argv[2]);
  // The copy's part in the channel's tests: its lines, its outcome, the
  // starter's answer, a line after it; 7 when the answer came. It connects
  // after the delay given.
  if (argc == 4 && std::strcmp(argv[1], "--copy") == 0) {
    Sleep(static_cast<DWORD>(std::atoi(argv[3])));
    Win32Process copy;
    if (const Status connected = copy.ConnectToStarter(argv[2]); connected != status::kOk) {
      return static_cast<int>(connected);
    }
    for (const std::string& message :
         {std::string("line one"), LongMessage(), std::string("outcome")}) {
      if (copy.SendToStarter(message) != status::kOk) return 101;
    }
    std::string answer;
    if (copy.ReceiveFromStarter(answer, 10'000) != status::kOk || answer != "shown") return 102;
    if (copy.SendToStarter("after the answer") != status::kOk) return 103;
    return 7;
  }
  // Connects to a channel as fast as it can and talks as a copy would, to
  // be put off.
  if (argc == 3 && std::strcmp(argv[1], "--squat") == 0) {
    for (int tries = 0; tries < 100; ++tries) {
      HANDLE pipe = CreateFileW(PipeName(argv[2]).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                OPEN_EXISTING, 0, nullptr);
      if (pipe == INVALID_HANDLE_VALUE) {
        Sleep(5);
        continue;
      }
      DWORD mode = PIPE_READMODE_MESSAGE;
      SetNamedPipeHandleState(pipe, &mode, nullptr, nullptr);
      DWORD written = 0;
      for (const char* message : {"outcome", "squatted"}) {
        WriteFile(pipe, message, static_cast<DWORD>(std::strlen(message)), &written, nullptr);
      }
      Sleep(3000);
      CloseHandle(pipe);
      return 0;
    }
    return 1;
  }
  if (argc == 3 && std::strcmp(argv[1], "--connect") == 0) {
    return static_cast<int>(Win32Process().ConnectToStarter(argv[2]));
  }
  if (argc == 3 && std::strcmp(argv[1], "--connect-via") == 0) {
    return static_cast<int>(
        RunProgram(Win32Process().ProgramPath(), std::string("--connect ") + argv[2]));
  }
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
