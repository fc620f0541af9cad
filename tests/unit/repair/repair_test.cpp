// The repair of an installation: each way it can be damaged is put back
// from the package (two at once too), what has no way back is named and
// left as it is, and the check afterwards finds what was left and nothing
// else.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/repair_command.h"
#include "app/verify_command.h"
#include "app/verify_words.h"
#include "log/unfinished_work.h"
#include "platform/memory/memory_process.h"
#include "registry/product.h"
#include "registry/registry_access.h"
#include "support/elevated_copy.h"
#include "support/expect_ok.h"
#include "support/snapshots.h"
#include "unit/install/install_fixture.h"
#include "unit/install/scenery_list_edits.h"

namespace tolmarin::repair_test {

namespace {

namespace ec = platform::exit_code;
using Kind = verify::Difference::Kind;
using platform::kHkeyLocalMachine;

// One file of the simulator's, one put in PILOTS and one texture in the installation's folder: the
// three paths whose installed bytes are compared after a repair.
constexpr char kMunich[] = "C:\\FS95\\scenery\\munich.bgl";
constexpr char kStation[] = "C:\\FS95\\PILOTS\\ORV1.STN";
constexpr char kTexture[] = "C:\\FS95\\Orvanne\\TEXTURE\\GRD2.R8";

// Keeps the order of the differences, so comparing with Case::left checks their order as well.
std::vector<Kind> KindsOf(const std::vector<verify::Difference>& differences) {
  std::vector<Kind> kinds;
  for (const verify::Difference& d : differences) kinds.push_back(d.kind);
  return kinds;
}

struct Case {
  const char* what;
  std::function<void(testing::PackageWorld&)> damage;
  int answer;  // to the question; 0 when none is to be asked
  std::uint32_t code;
  // Empty when the check must find nothing; a case that leaves something skips the byte comparison
  // at the end.
  std::vector<Kind> left;  // what the check still finds afterwards
};

// Each case installs afresh, damages, repairs and checks again: what was
// put back holds the installed bytes, and nothing is left unfinished.
TEST(Repair, PutsBackEachDamageAndNamesWhatItCannot) {
  using platform::mb::kAnswerCancel;
  using platform::mb::kAnswerNo;
  using platform::mb::kAnswerYes;
  // Answers: Yes repairs, No keeps a changed file and gives kNotAsInstalled, Cancel changes
  // nothing and gives kDeclined; a case with 0 expects no question at all.
  const Case cases[] = {
      {"a file deleted",
       [](testing::PackageWorld& w) { testing::ExpectOk(w.fake.files.DeleteFile(kStation)); },
       kAnswerYes,
       ec::kDone,
       {}},
      {"the textures' folder deleted with every texture",
       [](testing::PackageWorld& w) {
         // Each file under TEXTURE is deleted first, then the folder itself.
         for (const auto& [path, bytes] : w.fake.files.Snapshot()) {
           if (path.rfind("C:\\FS95\\Orvanne\\TEXTURE\\", 0) == 0) {
             testing::ExpectOk(w.fake.files.DeleteFile(path));
           }
         }
         testing::ExpectOk(w.fake.files.RemoveFolder("C:\\FS95\\Orvanne\\TEXTURE"));
       },
       kAnswerYes,
       ec::kDone,
       {}},
      {"a texture overwritten, the user agrees",
       [](testing::PackageWorld& w) { w.fake.files.WriteFile(kTexture, "another texture"); },
       kAnswerYes,
       ec::kDone,
       {}},
      {"a texture overwritten, the user keeps it",
       [](testing::PackageWorld& w) { w.fake.files.WriteFile(kTexture, "another texture"); },
       kAnswerNo,
       ec::kNotAsInstalled,
       {Kind::kChanged}},
      {"the list's entry removed",
       [](testing::PackageWorld& w) { testing::RemoveOurSceneryEntry(w.fake); },
       kAnswerYes,
       ec::kDone,
       {}},
      {"the simulator's file put back to its own bytes",
       [](testing::PackageWorld& w) { w.fake.files.WriteFile(kMunich, testing::Bytes(5000, 'm')); },
       kAnswerYes,
       ec::kDone,
       {}},
      {"the simulator's file another version: named, left alone",
       [](testing::PackageWorld& w) { w.fake.files.WriteFile(kMunich, testing::Bytes(6000, 'n')); },
       0,
       ec::kNotAsInstalled,
       {Kind::kPatchUnknown}},
      {"a value changed and one of the entry deleted",
       [](testing::PackageWorld& w) {
         w.fake.registry.SetString(product::kRecordKey, "InstalledFrom", "E:\\Elsewhere\\");
         // Two damages to the records in one case: a changed InstalledFrom and a value deleted
         // from the uninstall entry.
         ASSERT_TRUE(registry::RegDeleteValue(w.fake.registry, kHkeyLocalMachine,
                                              product::kUninstallKey, "UninstallString"));
       },
       kAnswerYes,
       ec::kDone,
       {}},
      {"the system list's entry deleted",
       [](testing::PackageWorld& w) {
         ASSERT_TRUE(
             registry::RegDeleteTree(w.fake.registry, kHkeyLocalMachine, product::kUninstallKey));
       },
       kAnswerYes,
       ec::kDone,
       {}},
      {"an entry of an earlier build, its modify command turned off",
       [](testing::PackageWorld& w) {
         // A DWORD 1 written as NoModify; the repair must leave the check finding nothing
         // afterwards.
         w.fake.registry.SetRaw(product::kUninstallKey, "NoModify", platform::kRegDword,
                                std::string("\1\0\0\0", 4));
       },
       kAnswerYes,
       ec::kDone,
       {}},
      {"two at once: a texture deleted and the list's entry removed",
       [](testing::PackageWorld& w) {
         testing::ExpectOk(w.fake.files.DeleteFile(kTexture));
         testing::RemoveOurSceneryEntry(w.fake);
       },
       kAnswerYes,
       ec::kDone,
       {}},
      {"without the medium: the entry comes back, the texture is named",
       [](testing::PackageWorld& w) {
         testing::ExpectOk(w.fake.files.DeleteFile(kTexture));
         testing::RemoveOurSceneryEntry(w.fake);
         // Drive D not ready: without it the texture cannot come back, so the check still finds it
         // missing and the code is kNotAsInstalled.
         w.fake.files.SetDriveReady('D', false);
       },
       kAnswerYes,
       ec::kNotAsInstalled,
       {Kind::kMissing}},
      {"the user says No: nothing changes",
       [](testing::PackageWorld& w) { testing::ExpectOk(w.fake.files.DeleteFile(kTexture)); },
       kAnswerCancel,
       ec::kDeclined,
       {Kind::kMissing}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::PackageWorld w;
    w.StartInstalled();
    // The three files' bytes right after installing, in the same order as the comparison at the
    // end.
    std::vector<std::optional<std::string>> installed;
    for (const char* path : {kStation, kTexture, kMunich}) {
      installed.push_back(w.fake.files.ReadFile(path));
    }
    c.damage(w);
    const platform::memory::FileSnapshot damaged = w.fake.files.Snapshot();
    // An answer is queued only when a question is expected.
    if (c.answer != 0) w.fake.messageBoxes.QueueAnswer(c.answer);
    const std::size_t boxes = w.Boxes().size();
    EXPECT_EQ(app::RepairInstallation(w.app), c.code);
    // Cancel shows just the question (1), Yes or No the question and the outcome (2), and with no
    // question only the outcome (1).
    EXPECT_EQ(w.Boxes().size(), boxes + (c.answer == kAnswerCancel ? 1
                                         : c.answer                ? 2
                                                                   : 1))
        << "the question, then the outcome";
    log::UnfinishedWork unfinished;
    // No record of unfinished work remains after any case: reading it gives kFileNotFound.
    EXPECT_EQ(log::ReadUnfinished(w.fake.registry, unfinished), platform::status::kFileNotFound);
    const verify::VerifyReport after = app::CheckInstallation(w.fake.platform);
    EXPECT_EQ(KindsOf(after.differences), c.left);
    // After Cancel the files must be exactly as the damage left them.
    if (c.code == ec::kDeclined) {
      EXPECT_SAME_SNAPSHOT(damaged, w.fake.files.Snapshot());
      continue;
    }
    // What was put back holds what the install wrote, byte for byte.
    if (!c.left.empty()) continue;
    std::size_t i = 0;
    for (const char* path : {kStation, kTexture, kMunich}) {
      EXPECT_EQ(w.fake.files.ReadFile(path), installed[i++]) << path;
    }
  }
}

// A script's run from the system list's modify command, as a standard
// user: the copy with the rights gets the language and /S and nothing else
// (the uninstaller's folder is no package), asks nothing, puts back what is
// missing from the record's package and keeps the file someone changed.
TEST(Repair, AnUnattendedRunPutsBackWhatIsMissingAndKeepsWhatWasChanged) {
  testing::PackageWorld w;
  w.StartInstalled();
  const std::optional<std::string> station = w.fake.files.ReadFile(kStation);
  testing::ExpectOk(w.fake.files.DeleteFile(kStation));
  w.fake.files.WriteFile(kTexture, "the user's own texture");
  w.fake.SetStandardUser(true);
  // Started from the uninstall folder with /LOG; the expected elevated command line below carries
  // /S, the language and INSTALLDIR, but not /LOG.
  platform::memory::MemoryProcess process(
      "/REPAIR /S /LOG=C:\\repair.log /INSTALLDIRC:\\FS95\\Orvanne\\Uninstall");
  process.SetProgramPath("C:\\FS95\\Orvanne\\Uninstall\\tolmarin.exe");
  process.SetElevated(false);
  testing::ElevatedCopies copies(w.fake, &process);
  const std::size_t boxes = w.Boxes().size();
  // The deleted station file comes back, but the changed texture is kept, so the run ends as not
  // installed as it was.
  EXPECT_EQ(testing::RunTheProgram(w.fake, process), ec::kNotAsInstalled);
  EXPECT_EQ(w.Boxes().size(), boxes) << "unattended: no box";
  // Being a standard user and not elevated, the run starts exactly one elevated copy;
  // WithoutChannel puts "<channel>" for the channel's value before the comparison.
  ASSERT_EQ(process.ElevatedStarts().size(), 1u);
  EXPECT_EQ(testing::WithoutChannel(process.ElevatedStarts()[0]),
            "/S /LANG=eng /TOLMARIN-ELEVATED=REPAIR /TOLMARIN-CHANNEL=<channel> "
            "/INSTALLDIR\"C:\\FS95\\Orvanne\\Uninstall\\\"");
  EXPECT_EQ(w.fake.files.ReadFile(kStation), station);
  EXPECT_EQ(w.fake.files.ReadFile(kTexture), "the user's own texture");
  // A missing log reads as "", so the find fails and prints an empty log.
  const std::string log = w.fake.files.ReadFile("C:\\repair.log").value_or("");
  EXPECT_NE(log.find("were changed since they were installed and are kept"), std::string::npos)
      << log;
}

}  // namespace

}  // namespace tolmarin::repair_test
