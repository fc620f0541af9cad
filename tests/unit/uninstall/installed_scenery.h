// An installed scenery on the in-memory platform, as the install leaves it:
// the package on D:, the simulator in C:\FS95 with files of its own beside
// ours, the scenery folder, the list with our entry between two others, and
// both registry keys. The platform's file system, registry and message
// boxes are wrapped so that a test sees the order of every removal and the
// mouse pointer at each message.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/app.h"
#include "registry/product.h"
#include "install/file_lists.h"
#include "lang/language_file.h"
#include "scenerylist/scenery_list_format.h"
#include "support/fake_platform.h"

namespace tolmarin::uninstall::testing {

using platform::Status;

// Every deletion, folder removal, file creation and replace, and every
// registry key deletion, in the order asked, as "<what> <path>".
using OperationLog = std::vector<std::string>;

// Forwards every call unchanged to the wrapped file system. Before forwarding a removal, move,
// replace or write, it appends an entry to the shared log, so a failed operation is still listed.
// Reads, attribute changes, folder creation and plain copies go unlogged.
class RecordingFileSystem : public platform::FileSystem {
 public:
  RecordingFileSystem(platform::FileSystem& inner, OperationLog& log) : inner_(inner), log_(log) {}

  std::string CurrentFolder() override { return inner_.CurrentFolder(); }
  Status SetCurrentFolder(const std::string& p) override { return inner_.SetCurrentFolder(p); }
  Status SetCurrentDrive(const std::string& d) override { return inner_.SetCurrentDrive(d); }
  Status GetAttributes(const std::string& p, std::uint32_t& a) override {
    return inner_.GetAttributes(p, a);
  }
  Status SetAttributes(const std::string& p, std::uint32_t a) override {
    return inner_.SetAttributes(p, a);
  }
  Status FindEntries(const std::string& p, std::vector<platform::DirEntry>& e) override {
    return inner_.FindEntries(p, e);
  }
  Status CreateFolder(const std::string& p) override { return inner_.CreateFolder(p); }
  Status RemoveFolder(const std::string& p) override {
    log_.push_back("rmdir " + p);
    return inner_.RemoveFolder(p);
  }
  Status DeleteFile(const std::string& p) override {
    log_.push_back("delete " + p);
    return inner_.DeleteFile(p);
  }
  // A plain copy is forwarded without an entry; only CopyFileNew below logs a write, and that
  // entry names its target.
  Status CopyFile(const std::string& from, const std::string& to) override {
    return inner_.CopyFile(from, to);
  }
  Status MoveFile(const std::string& from, const std::string& to) override {
    log_.push_back("move " + from + " to " + to);
    return inner_.MoveFile(from, to);
  }
  Status ReplaceFile(const std::string& from, const std::string& to) override {
    // The entry names only the target `to`, the file whose content is replaced, not the file it
    // comes from.
    log_.push_back("replace " + to);
    return inner_.ReplaceFile(from, to);
  }
  Status Open(const std::string& p, platform::OpenMode mode,
              std::unique_ptr<platform::BinaryFile>& file) override {
    // Any mode other than kRead is logged as a write of `p` before the open is tried, whether or
    // not it then succeeds.
    if (mode != platform::OpenMode::kRead) log_.push_back("write " + p);
    return inner_.Open(p, mode, file);
  }
  Status CopyFileNew(const std::string& from, const std::string& to) override {
    log_.push_back("write " + to);
    return inner_.CopyFileNew(from, to);
  }
  Status FindLink(const std::string& p, std::string& link) override {
    return inner_.FindLink(p, link);
  }
  std::vector<std::string> Drives() override { return inner_.Drives(); }
  Status GetDiskFreeSpace(const std::string& r, platform::DiskFreeSpace& s) override {
    return inner_.GetDiskFreeSpace(r, s);
  }

 private:
  // Both references are held, not owned: the wrapped file system and the log must outlive this
  // wrapper.
  platform::FileSystem& inner_;
  OperationLog& log_;
};

// Follows the same pattern for the registry: only key and value deletions are logged, each before
// it is forwarded. A value deletion is logged by the value's name alone, without its key.
class RecordingRegistry : public platform::Registry {
 public:
  RecordingRegistry(platform::Registry& inner, OperationLog& log) : inner_(inner), log_(log) {}

  Status CreateKey(platform::RegKey r, const std::string& p, platform::RegKey& k) override {
    return inner_.CreateKey(r, p, k);
  }
  Status OpenKey(platform::RegKey r, const std::string& p, platform::RegKey& k) override {
    return inner_.OpenKey(r, p, k);
  }
  Status OpenKeyEx(platform::RegKey r, const std::string& p, std::uint32_t o, std::uint32_t a,
                   platform::RegKey& k) override {
    return inner_.OpenKeyEx(r, p, o, a, k);
  }
  Status SetValueEx(platform::RegKey k, const std::string& n, std::uint32_t t, const void* d,
                    std::uint32_t s) override {
    return inner_.SetValueEx(k, n, t, d, s);
  }
  Status QueryValueEx(platform::RegKey k, const std::string& n, std::uint32_t* t, void* d,
                      std::uint32_t* s) override {
    return inner_.QueryValueEx(k, n, t, d, s);
  }
  Status EnumKey(platform::RegKey k, std::uint32_t i, char* b, std::uint32_t l) override {
    return inner_.EnumKey(k, i, b, l);
  }
  Status DeleteKey(platform::RegKey r, const std::string& p) override {
    log_.push_back("regdelete " + p);
    return inner_.DeleteKey(r, p);
  }
  Status DeleteValue(platform::RegKey k, const std::string& n) override {
    log_.push_back("regdeletevalue " + n);
    return inner_.DeleteValue(k, n);
  }
  Status QueryInfoKey(platform::RegKey k, std::uint32_t& s, std::uint32_t& v) override {
    return inner_.QueryInfoKey(k, s, v);
  }
  Status CloseKey(platform::RegKey k) override { return inner_.CloseKey(k); }

 private:
  platform::Registry& inner_;
  OperationLog& log_;
};

// The main window's mouse pointer when each box came up.
class PointerWatchingBoxes : public platform::MessageBoxes {
 public:
  PointerWatchingBoxes(platform::MessageBoxes& inner, std::function<int()> pointer)
      : inner_(inner), pointer_(std::move(pointer)) {}
  // The pointer is read before the box is shown, so pointers[i] belongs to the i-th call of Show.
  int Show(const std::string& text, int style, const std::string& title) override {
    pointers.push_back(pointer_());
    return inner_.Show(text, style, title);
  }
  // Public, so that a test reads the pointers straight after the run.
  std::vector<int> pointers;

 private:
  platform::MessageBoxes& inner_;
  std::function<int()> pointer_;
};

// These three paths match the registry values and the list's entry that the constructor writes, so
// tests can compare against them.
inline constexpr char kSim[] = "C:\\FS95";
inline constexpr char kScenery[] = "C:\\FS95\\Orvanne";
inline constexpr char kListPath[] = "C:\\FS95\\scenery\\world.vis";

// The area's path is the folder with "\*.bgl" appended; with the default folder that gives
// C:\FS95\Orvanne\*.bgl.
inline scenerylist::SceneryArea OurEntry(const std::string& folder = kScenery) {
  return scenerylist::SceneryArea{30, 1, folder + "\\*.bgl", "Durirezo Orvanne V1.00"};
}

// The simulator's list with our entry between two of its own.
inline std::string ListFile(bool withOurEntry = true) {
  // Each area and text goes in at a pre-incremented count, so the first lands at index 1. With our
  // entry, areaCount ends at 3 and our area is at 2; without it, areaCount is 2.
  scenerylist::SceneryList list;
  list.text1 = "C:\\FS95\\SCENERY";
  list.text2 = "World";
  list.areas[++list.areaCount] = {10, 1, "C:\\FS95\\SCENERY\\*.bgl", "Default Scenery"};
  if (withOurEntry) list.areas[++list.areaCount] = OurEntry();
  list.areas[++list.areaCount] = {20, 2, "D:\\LAKES\\*.bgl", "Lakes"};
  list.texts[++list.textCount] = "kept";
  // The formatted bytes come back as a std::string, so the constructor and tests can write them
  // with WriteFile. The layout is filled but not used.
  std::vector<std::uint8_t> bytes;
  scenerylist::ListLayout layout;
  scenerylist::FormatSceneryList(list, bytes, layout);
  return std::string(bytes.begin(), bytes.end());
}

class InstalledScenery {
 public:
  // `arguments` is handed to the FakePlatform as it stands. Because `fake` is the first member
  // declared, it is built before the wrappers that hold references into it.
  explicit InstalledScenery(const std::string& arguments = "") : fake(arguments) {
    auto& files = fake.files;
    files.AddDrive('D');
    // Each message's text is its number, so a test sees which one was shown.
    std::string language = "LanguageName = English\r\n";
    // Writes 32 lines of the form "n mn", CR LF ended; for n = 7 the line is "7 m7".
    for (int n = 1; n <= 32; ++n) language += std::to_string(n) + " m" + std::to_string(n) + "\r\n";
    files.WriteFile("D:\\Pkg\\tolmarin.eng", language);
    for (const char* name : {"ORVANNE.BGL", "ORVAPT.BGL"}) Package("SCENERY", name);
    for (const char* name : {"ORVBLD01.R8", "ORVRWY.R8"}) Package("TEXTURE", name);
    for (const char* name : {"ORVGRD01.R8", "ORVGRD02.R8"}) Package("WINTER", name);
    for (const char* name : {"ORVANNE1.STN", "ORVANNE2.STN"}) Package("MOD", name);
    Package("VID", "ORVAPPR.VID");
    Package("ADV", "ORVTOUR.APL");
    Package("WAV_WPP", "ORVTWR01.WAV");
    Package("SC_BGL", "ORVAREA.BGL");

    // Installed copies hold only their file name as content. Both texture folders of the package
    // land in \TEXTURE\, and the SC_BGL file lands at the scenery folder's root.
    for (const char* name : {"ORVANNE.BGL", "ORVAPT.BGL"}) Installed("\\SCENERY\\", name);
    for (const char* name : {"ORVBLD01.R8", "ORVRWY.R8", "ORVGRD01.R8", "ORVGRD02.R8"}) {
      Installed("\\TEXTURE\\", name);
    }
    Installed("\\", "ORVAREA.BGL");

    // Files placed in the simulator's own folders hold "ours", unlike the simulator's files
    // written next.
    for (const char* path :
         {"C:\\FS95\\PILOTS\\ORVANNE1.STN", "C:\\FS95\\PILOTS\\ORVANNE2.STN",
          "C:\\FS95\\VIDEOS\\ORVAPPR.VID", "C:\\FS95\\ADV\\ORVTOUR.APL",
          "C:\\FS95\\ADV\\WAV\\ORVTWR01.WAV"}) {
      files.WriteFile(path, "ours");
    }
    // The simulator's own files, some named like ours in other folders.
    for (const char* path :
         {"C:\\FS95\\FLTSIM95.EXE", "C:\\FS95\\PILOTS\\CESSNA.STN", "C:\\FS95\\VIDEOS\\ORVANNE1.STN",
          "C:\\FS95\\ADV\\LESSON1.APL", "C:\\FS95\\ADV\\WAV\\ORVTOUR.APL",
          "C:\\FS95\\scenery\\munich.bgl", "C:\\AUTOEXEC.BAT", "C:\\ORVAREA.BGL",
          "C:\\SCENERY\\ROOT.BGL", "D:\\ROOT.TXT"}) {
      // Every decoy holds "theirs"; for example, C:\ORVAREA.BGL and VIDEOS\ORVANNE1.STN match our
      // names but not our folders.
      files.WriteFile(path, "theirs");
    }
    // The list starts with our entry in the middle, as ListFile() builds it by default.
    files.WriteFile(kListPath, ListFile());

    fake.registry.SetString(product::kSimulatorKey, "InstalledTo", kSim);
    // The record names both the scenery folder and the simulator folder, matching kScenery and
    // kSim.
    fake.registry.SetString(product::kRecordKey, "InstalledTo", kScenery);
    fake.registry.SetString(product::kRecordKey, "Fs6InstalledTo", kSim);
    fake.registry.SetString(product::kRecordKey, "Season", "3");
    fake.registry.SetString(product::kRecordKey, "Language", "0");
    fake.registry.SetString(product::kUninstallKey, "DisplayName", product::kProductName);
    fake.registry.SetString(product::kUninstallKey, "UninstallString",
                            "\"D:\\Pkg\\tolmarin.exe\" /UNINSTALL /INSTALLDIRD:\\Pkg\\");
    // The current folder is set last, to the package folder.
    files.SetCurrentFolder("D:\\Pkg");
  }

  // The program state as start-up leaves it for an installed scenery.
  void PrepareState() {
    // The main window is created first, and the language files are read from the package folder.
    // SourceFolder is set before RebuildFileLists is handed the state, and the remaining fields
    // mirror the constants above.
    app.CreateMainWindow();
    app::ProgramState& state = app.state;
    lang::LoadLanguages(fake.files, state.Texts);
    state.SourceFolder = "D:\\Pkg\\";
    install::RebuildFileLists(fake.files, state);
    state.InstallFolder = kScenery;
    state.SimFolder = kSim;
    state.SceneryListPath = kListPath;
    state.SceneryEntry = OurEntry();
  }

  // Looks up the main form's window in the fake windowing; the boxes wrapper calls this each time
  // a box is shown.
  int MainPointer() { return fake.windowing.Window(app.frmMain().form.Id()).pointer; }

  // What the file system and the registry hold.
  std::vector<std::string> Paths() { return fake.files.AllPaths(); }
  std::vector<std::string> Keys() { return fake.registry.AllKeys(); }

  // The declaration order matters: `fake` and `log` come before the wrappers that reference them,
  // and `platform` comes before `app`, so each member is built after what it refers to.
  tolmarin::testing::FakePlatform fake;
  OperationLog log;
  RecordingFileSystem recordingFiles{fake.files, log};
  RecordingRegistry recordingRegistry{fake.registry, log};
  // The lambda captures `this` but is only called when a box is shown, by which time `app` and its
  // window exist.
  PointerWatchingBoxes boxes{fake.messageBoxes, [this] { return MainPointer(); }};
  // The platform gets the recording wrappers for the registry, files and boxes; process,
  // windowing, clock and random are the fake's own and go unlogged.
  platform::Platform platform{recordingRegistry, recordingFiles, fake.process, boxes,
                             fake.windowing, fake.clock, fake.random};
  app::App app{platform};

 private:
  // Writes a package file under D:\Pkg\<folder>\<name> whose content is folder followed by name.
  void Package(const std::string& folder, const std::string& name) {
    fake.files.WriteFile("D:\\Pkg\\" + folder + "\\" + name, folder + name);
  }
  // Writes an installed copy at kScenery + folder + name; `folder` must begin and end with a
  // backslash.
  void Installed(const std::string& folder, const std::string& name) {
    fake.files.WriteFile(kScenery + folder + name, name);
  }
};

}  // namespace tolmarin::uninstall::testing
