// The copy that removes the uninstaller after the program's end acts only on
// the removal the uninstall wrote down, once, and only with its ticket.
#include "uninstall/removal_after_exit.h"

#include <gtest/gtest.h>

#include <string>

#include "files/checked_files.h"
#include "registry/product.h"
#include "support/fake_platform.h"

namespace tolmarin::uninstall::removal_after_exit_test {
namespace {

using platform::memory::FileSnapshot;

constexpr char kCopy[] = "C:\\FS95\\Orvanne\\Uninstall\\tolmarin.exe";

struct RemovalWorld {
  RemovalWorld() {
    fake.files.WriteFile(kCopy, "MZ the program", platform::attr::kReadOnly);
    fake.files.WriteFile("C:\\Docs\\other.doc", "the user's document");
    fake.files.MakeFolders("C:\\users\\me");
  }

  // What the uninstall arranges, and the ticket the copy was started with.
  std::string Arrange() {
    EXPECT_EQ(ArrangeRemovalAfterExit(fake.platform, record), platform::status::kOk);
    return fake.process.RemovalRequests().empty() ? "" : fake.process.RemovalRequests().back();
  }

  bool Carry(const std::string& ticket) {
    return CarryOutRemoval(fake.registry, fake.files, ticket, [] {});
  }

  testing::FakePlatform fake;
  RemovalRecord record{{kCopy}, {"C:\\FS95\\Orvanne\\Uninstall", "C:\\FS95\\Orvanne"}};
};

TEST(RemovalAfterExit, TheRecordedRemovalGoesOnceWithItsTicketAndTheRecordWithIt) {
  RemovalWorld w;
  const std::string ticket = w.Arrange();
  ASSERT_EQ(ticket.size(), 64u);
  EXPECT_TRUE(w.fake.registry.KeyExists(product::kRemovalKey));
  // A user's file in the scenery folder keeps that folder; the copy,
  // read-only as its medium left it, and its own folder go.
  w.fake.files.WriteFile("C:\\FS95\\Orvanne\\NOTES.TXT", "the user's notes");

  EXPECT_TRUE(w.Carry(ticket));
  EXPECT_FALSE(w.fake.files.FileExists(kCopy));
  EXPECT_FALSE(w.fake.files.FolderExists("C:\\FS95\\Orvanne\\Uninstall"));
  EXPECT_EQ(w.fake.files.ReadFile("C:\\FS95\\Orvanne\\NOTES.TXT"), "the user's notes");
  EXPECT_FALSE(w.fake.registry.KeyExists(product::kRemovalKey));
  EXPECT_FALSE(w.fake.registry.KeyExists(product::kVendorKey)) << "an empty vendor key goes too";

  // Used once: the same ticket again finds nothing to do.
  w.fake.files.WriteFile(kCopy, "MZ a later install's copy");
  EXPECT_FALSE(w.Carry(ticket));
  EXPECT_TRUE(w.fake.files.FileExists(kCopy));
}

// Whatever the copy is given, without the record's own ticket nothing goes.
TEST(RemovalAfterExit, ATicketThatIsNotTheRecordsRemovesNothing) {
  RemovalWorld w;
  const std::string ticket = w.Arrange();
  std::string other = ticket;
  other[63] = other[63] == '0' ? '1' : '0';
  for (const std::string& given :
       {other, std::string(), ticket.substr(0, 63), ticket + "0", std::string(64, '0')}) {
    SCOPED_TRACE(given);
    const FileSnapshot before = w.fake.files.Snapshot();
    EXPECT_FALSE(w.Carry(given));
    EXPECT_EQ(w.fake.files.Snapshot(), before);
    EXPECT_TRUE(w.fake.registry.KeyExists(product::kRemovalKey)) << "the record waits for its copy";
  }

  // A ticket with no record behind it, and a record nobody but its own
  // copy knows the ticket of.
  RemovalWorld none;
  EXPECT_FALSE(none.Carry(ticket));
  EXPECT_TRUE(none.fake.files.FileExists(kCopy));
}

// The record is the administrators' alone; the files it names are acted on
// where they are, never through a link that came in their place.
TEST(RemovalAfterExit, NothingGoesThroughALinkInPlaceOfARecordedFolder) {
  RemovalWorld w;
  const std::string ticket = w.Arrange();
  w.fake.files.WriteFile("C:\\Victim\\tolmarin.exe", "the victim's");
  ASSERT_TRUE(w.fake.files.Rename("C:\\FS95\\Orvanne\\Uninstall", "C:\\FS95\\Orvanne\\Aside"));
  w.fake.files.MakeLink("C:\\FS95\\Orvanne\\Uninstall", "C:\\Victim");

  EXPECT_TRUE(w.Carry(ticket));
  EXPECT_EQ(w.fake.files.ReadFile("C:\\Victim\\tolmarin.exe"), "the victim's");
  EXPECT_TRUE(w.fake.files.FolderExists("C:\\Victim"));
}

TEST(RemovalAfterExit, WithoutTheSystemsGeneratorNothingIsArranged) {
  RemovalWorld w;
  w.fake.random.FailSecrets(platform::status::kAccessDenied);
  EXPECT_EQ(ArrangeRemovalAfterExit(w.fake.platform, w.record), files::kNoSecretNumbers);
  EXPECT_TRUE(w.fake.process.RemovalRequests().empty());
  EXPECT_FALSE(w.fake.registry.KeyExists(product::kRemovalKey));

  // A copy that cannot be started leaves no record behind.
  w.fake.random.FailSecrets(platform::status::kOk);
  w.fake.process.SetRemoveResult(platform::status::kAccessDenied);
  EXPECT_EQ(ArrangeRemovalAfterExit(w.fake.platform, w.record), platform::status::kAccessDenied);
  EXPECT_FALSE(w.fake.registry.KeyExists(product::kRemovalKey));
  EXPECT_FALSE(w.fake.registry.KeyExists(product::kVendorKey));
}

}  // namespace
}  // namespace tolmarin::uninstall::removal_after_exit_test
