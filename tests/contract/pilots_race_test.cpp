// The race another user of the machine can run against the uninstall, under
// Wine on the real file calls: the moment the uninstall first deletes a
// file in the simulator's PILOTS folder (the folder and the file opened and
// checked to be where their names say), PILOTS goes aside and a link to a
// folder of the victim's, holding files of the same names, takes its name.
// Wine reopens a handle by the name it was opened by, so the handle that
// would delete is another file by then: it must be refused, in every trial.
#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/commands.h"
#include "app/startup.h"
#include "files/checked_files.h"
#include "platform/letter_case.h"
#include "platform/memory/fixed_clock.h"
#include "platform/memory/memory_process.h"
#include "platform/memory/memory_windowing.h"
#include "platform/memory/scripted_message_boxes.h"
#include "platform/win32/handle_entry.h"
#include "platform/win32/late_bound.h"
#include "platform/win32/wide.h"
#include "platform/win32/win32_file_system.h"
#include "platform/win32/win32_random.h"
#include "platform/win32/win32_registry.h"
#include "registry/product.h"
#include "registry/registry_access.h"
#include "support/proxy_file_system.h"
#include "unit/install/install_fixture.h"

namespace tolmarin {
namespace {

namespace mb = platform::mb;
using platform::Status;
using platform::memory::ProgramEnded;

constexpr int kTrials = 10;

// The host's name of a path on a Wine drive.
std::string UnixName(const std::string& path) {
  using GetUnixName = char*(CDECL*)(const wchar_t*);
  static const auto getUnixName =
      platform::win32::LateBound<GetUnixName>(L"kernel32.dll", "wine_get_unix_file_name");
  std::wstring wide;
  if (getUnixName == nullptr || !platform::win32::ToWide(path, wide)) return "";
  char* name = getUnixName(wide.c_str());
  if (name == nullptr) return "";
  std::string result = name;
  HeapFree(GetProcessHeap(), 0, name);
  return result;
}

// The symlink and unlink system calls of 32-bit Linux: Wine shows the
// host's links as links, and makes none of its own.
long HostCall(long number, const char* first, const char* second) {
  long result = -1;
  __asm__ volatile("int $0x80" : "=a"(result) : "a"(number), "b"(first), "c"(second) : "memory");
  return result;
}

// A key and its subkeys (the registry layer's own routine shares its name
// with a macro of windows.h).
void DeleteKeyTree(platform::Registry& registry, platform::RegKey root, const std::string& path) {
  platform::RegKey key = 0;
  if (registry.OpenKeyEx(root, path, 0, platform::kKeyAllAccess, key) == platform::status::kOk) {
    char name[1024];
    while (registry.EnumKey(key, 0, name, sizeof name) == platform::status::kOk) {
      DeleteKeyTree(registry, key, name);
    }
    platform::IgnoreResult(registry.CloseKey(key));  // tidying after a test
  }
  platform::IgnoreResult(registry.DeleteKey(root, path));  // gone, or never there
}

class SwappingFileSystem;

// An entry of the real file system whose delete is watched.
class WatchedEntry : public platform::FileEntry, public platform::win32::HandleOwner {
 public:
  WatchedEntry(std::unique_ptr<platform::FileEntry> inner, SwappingFileSystem& files)
      : inner_(std::move(inner)), files_(files) {}

  Status Attributes(std::uint32_t& attributes) override { return inner_->Attributes(attributes); }
  Status FinalPath(std::string& path) override { return inner_->FinalPath(path); }
  Status SetAttributes(std::uint32_t attributes) override {
    return inner_->SetAttributes(attributes);
  }
  Status Delete() override;
  Status MoveInto(platform::FileEntry& folder, const std::string& name, bool replace) override {
    return inner_->MoveInto(folder, name, replace);
  }
  Status ReadProtection(platform::Protection& protection) override {
    return inner_->ReadProtection(protection);
  }
  Status Stamp(platform::FileStamp& stamp) override { return inner_->Stamp(stamp); }
  HANDLE NativeHandle() const override {
    return dynamic_cast<platform::win32::HandleOwner&>(*inner_).NativeHandle();
  }

 private:
  std::unique_ptr<platform::FileEntry> inner_;
  SwappingFileSystem& files_;
};

// The real file calls, with the swap made at the first delete of an entry
// found in `folder` once armed.
class SwappingFileSystem : public testing::ProxyFileSystem {
 public:
  SwappingFileSystem(platform::FileSystem& real, std::string folder, std::string victim)
      : ProxyFileSystem(real), folder_(std::move(folder)), victim_(std::move(victim)) {}
  ~SwappingFileSystem() override { Unlink(); }

  void Unlink() {
    if (!link_.empty()) HostCall(10, link_.c_str(), nullptr);  // unlink
    link_.clear();
  }

  Status OpenEntry(const std::string& path, std::unique_ptr<platform::FileEntry>& entry) override {
    return Watched(ProxyFileSystem::OpenEntry(path, entry), entry);
  }
  Status OpenEntryIn(platform::FileEntry& folder, const std::string& name,
                     std::unique_ptr<platform::FileEntry>& entry) override {
    return Watched(ProxyFileSystem::OpenEntryIn(folder, name, entry), entry);
  }
  Status CreateFolderIn(platform::FileEntry& parent, const std::string& name,
                        platform::Access access,
                        std::unique_ptr<platform::FileEntry>& made) override {
    return Watched(ProxyFileSystem::CreateFolderIn(parent, name, access, made), made);
  }

  // Before a delete of `entry`: the first one in the folder swaps it.
  void BeforeDelete(platform::FileEntry& entry) {
    std::string path;
    if (!armed || swapped || entry.FinalPath(path) != platform::status::kOk) return;
    if (!platform::EqualIgnoringCase(files::FolderOf(path), "\\\\?\\" + folder_) &&
        !platform::EqualIgnoringCase(files::FolderOf(path), folder_)) {
      return;
    }
    const std::string aside = folder_ + "-aside";
    if (!MoveFileExW(platform::win32::WidePath(folder_).c_str(),
                     platform::win32::WidePath(aside).c_str(), 0)) {
      throw std::runtime_error("cannot move " + folder_ + " aside");
    }
    link_ = UnixName(folder_);
    const std::string target = "../" + files::NameOf(victim_);
    if (link_.empty() || HostCall(83, target.c_str(), link_.c_str()) != 0) {  // symlink
      throw std::runtime_error("cannot link " + folder_);
    }
    swapped = true;
    swappedBefore = path;
  }

  bool armed = false;
  bool swapped = false;
  std::string swappedBefore;

 private:
  Status Watched(Status status, std::unique_ptr<platform::FileEntry>& entry) {
    if (status == platform::status::kOk) {
      entry = std::make_unique<WatchedEntry>(std::move(entry), *this);
    }
    return status;
  }

  std::string folder_;
  std::string victim_;
  std::string link_;
};

Status WatchedEntry::Delete() {
  files_.BeforeDelete(*inner_);
  return inner_->Delete();
}

// One trial's machine: the package, the simulator and the victim's folder on
// the scratch drive, the registry of the test's prefix, the real file calls.
struct Trial {
  explicit Trial(int number)
      : root("T:\\pilots-race-" + std::to_string(GetCurrentProcessId()) + "-" +
             std::to_string(number)),
        simulator(root + "\\FS95"),
        package(root + "\\Pkg"),
        victim(root + "\\Victim"),
        files(real, simulator + "\\PILOTS", victim),
        process("/INSTALLDIR" + package),
        windowing(&files),
        clock(platform::Date{15, 7, 2026}, "15/07/2026") {
    CleanRegistry();
    for (const auto& [folder, names] : testing::PackageFiles()) {
      for (const std::string& name : names) {
        Write(package + "\\" + folder + "\\" + name, testing::ContentOf(folder, name));
      }
    }
    Write(package + "\\mun_ptc.bin", testing::Bytes(2049, 'p'));
    Write(package + "\\tolmarin.exe", "MZ the program");
    Write(package + "\\tolmarin.eng", testing::EnglishTexts());
    Write(package + "\\inst_off.bmp", testing::BitmapOfSize(361, 446));
    Write(package + "\\seas_off.bmp", testing::BitmapOfSize(361, 446));
    Write(simulator + "\\scenery\\world.vis", testing::PackageWorld::ListBytes());
    Write(simulator + "\\scenery\\munich.bgl", testing::Bytes(5000, 'm'));
    for (const char* folder : {"\\PILOTS", "\\VIDEOS", "\\ADV\\WAV"}) Folders(simulator + folder);
    for (const char* name : {"ORV1.STN", "ORV2.STN"}) {
      Write(victim + "\\" + name, std::string("the victim's ") + name);
    }
    registry::RegWriteString(registry, platform::kHkeyLocalMachine, product::kSimulatorKey,
                             "InstalledTo", simulator);
    process.SetProgramPath(package + "\\tolmarin.exe");
    boxes.SetDefaultAnswer([](const platform::memory::ShownBox& box) {
      return box.style == mb::kYesNo ? mb::kAnswerYes : mb::kAnswerOk;
    });
    windowing.SetDefaultModalHandler([this](platform::WindowId dialog) {
      windowing.ClickControl(dialog, windowing.FindControl(dialog, "btnLanguage(0)"));
    });
  }

  // The link first: what is deleted after it must not be reached through it.
  ~Trial() {
    CleanRegistry();
    files.Unlink();
    // The program made the package's folder current; the current folder
    // cannot be removed.
    platform::IgnoreResult(real.SetCurrentFolder("T:\\"));  // tidying
    DeleteTree(root);
  }

  void DeleteTree(const std::string& folder) {
    std::vector<platform::DirEntry> entries;
    platform::IgnoreResult(real.FindEntries(folder + "\\*", entries));  // empty or gone: fine
    for (const platform::DirEntry& entry : entries) {
      const std::string path = folder + "\\" + entry.name;
      platform::IgnoreResult(real.SetAttributes(path, platform::attr::kNormal));  // tidying
      if ((entry.attributes & platform::attr::kDirectory) != 0) {
        DeleteTree(path);
      } else {
        platform::IgnoreResult(real.DeleteFile(path));  // tidying; the prefix goes anyway
      }
    }
    platform::IgnoreResult(real.RemoveFolder(folder));  // tidying
  }

  void Folders(const std::string& path) {
    std::string at;
    for (std::size_t cut = path.find('\\', 3);; cut = path.find('\\', cut + 1)) {
      at = path.substr(0, cut);
      CreateDirectoryW(platform::win32::WidePath(at).c_str(), nullptr);
      if (cut == std::string::npos) break;
    }
  }

  void Write(const std::string& path, const std::string& bytes) {
    Folders(files::FolderOf(path));
    std::unique_ptr<platform::BinaryFile> file;
    ASSERT_EQ(real.Open(path, platform::OpenMode::kCreateAlways, file), platform::status::kOk)
        << path;
    std::uint32_t done = 0;
    ASSERT_EQ(file->Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()), done),
              platform::status::kOk);
    ASSERT_EQ(file->Close(), platform::status::kOk);
  }

  std::string Read(const std::string& path) {
    std::string bytes;
    std::uint32_t length = 0;
    return files::ReadWholeFile(real, path, bytes, length) == platform::status::kOk ? bytes
                                                                                    : "<gone>";
  }

  void CleanRegistry() {
    for (const char* key : {product::kVendorKey, product::kUninstallKey, product::kSimulatorKey}) {
      DeleteKeyTree(registry, platform::kHkeyLocalMachine, key);
    }
  }

  void Run(bool uninstall) {
    boxes.QueueAnswer(mb::kAnswerYes);
    try {
      if (uninstall) {
        app::UninstallScenery(app);
      } else {
        app::InstallScenery(app);
      }
    } catch (const ProgramEnded&) {
    }
  }

  std::string root, simulator, package, victim;
  platform::win32::Win32FileSystem real;
  SwappingFileSystem files;
  platform::win32::Win32Registry registry;
  platform::memory::MemoryProcess process;
  platform::memory::ScriptedMessageBoxes boxes;
  platform::memory::MemoryWindowing windowing;
  platform::memory::FixedClock clock;
  platform::win32::Win32Random random;
  platform::Platform platform{registry, files, process, boxes, windowing, clock, random};
  app::App app{platform};
};

TEST(PilotsRace, AFolderSwappedAtTheUninstallsFirstDeleteInItLosesTheVictimNothing) {
  int swaps = 0;
  int refused = 0;
  for (int number = 1; number <= kTrials; ++number) {
    SCOPED_TRACE("trial " + std::to_string(number));
    Trial trial(number);
    app::StartUp(trial.app);
    trial.Run(false);
    ASSERT_TRUE(trial.app.state.Installed)
        << (trial.boxes.Shown().empty() ? "" : trial.boxes.Shown().back().text);
    ASSERT_EQ(trial.Read(trial.simulator + "\\PILOTS\\ORV1.STN"),
              testing::ContentOf("MOD", "ORV1.STN"));

    trial.files.armed = true;
    trial.Run(true);
    swaps += trial.files.swapped ? 1 : 0;
    EXPECT_TRUE(trial.files.swapped) << "no delete in PILOTS to swap it at";
    bool unchanged = true;
    for (const char* name : {"ORV1.STN", "ORV2.STN"}) {
      const std::string bytes = trial.Read(trial.victim + "\\" + name);
      EXPECT_EQ(bytes, std::string("the victim's ") + name);
      unchanged = unchanged && bytes == std::string("the victim's ") + name;
    }
    refused += trial.files.swapped && unchanged ? 1 : 0;
    // The uninstall names the link, and keeps what it could not delete.
    const std::string report = trial.boxes.Shown().empty() ? "" : trial.boxes.Shown().back().text;
    EXPECT_NE(report.find(trial.simulator + "\\PILOTS is a link to another place"),
              std::string::npos)
        << report;
    EXPECT_EQ(trial.Read(trial.simulator + "\\PILOTS-aside\\ORV1.STN"),
              testing::ContentOf("MOD", "ORV1.STN"));
  }
  std::cout << "PILOTS swapped for a link at the uninstall's first delete in it: " << swaps
            << " of " << kTrials << " trials; the victim's files unchanged in " << refused << " of "
            << kTrials << "\n";
  EXPECT_EQ(refused, kTrials);
}

}  // namespace
}  // namespace tolmarin
