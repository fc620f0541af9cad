// Entries opened by name and changed through their handles: the object
// found at the name stays the one acted on, whatever becomes of the name;
// new files and folders get their access list as they are made.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

#include "file_system_fixture.h"
#include "platform/letter_case.h"

namespace tolmarin::contract {
namespace {

using platform::Access;
using platform::FileEntry;
using platform::FileStamp;
using platform::Protection;
using HandleContract = FileSystemContract;

constexpr Status kStoppedOnLink = 681;
constexpr Status kCannotFlushVolume = 1;  // ERROR_INVALID_FUNCTION

// Opened, or the test stops.
std::unique_ptr<FileEntry> OpenEntry(platform::FileSystem& files, const std::string& path) {
  std::unique_ptr<FileEntry> entry;
  if (files.OpenEntry(path, entry) != status::kOk) throw std::runtime_error("cannot open " + path);
  return entry;
}

std::string FinalPathOf(FileEntry& entry) {
  std::string path;
  EXPECT_EQ(entry.FinalPath(path), status::kOk);
  return path;
}

TEST_F(HandleContract, AnEntryFollowsItsObjectNotItsName) {
  Write("a.txt", "bytes");
  std::unique_ptr<FileEntry> entry = OpenEntry(files, At("a.txt"));
  ASSERT_NE(entry, nullptr);
  EXPECT_TRUE(platform::EqualIgnoringCase(FinalPathOf(*entry), files.LongPath(At("a.txt"))));
  std::uint32_t attributes = 0;
  ASSERT_EQ(entry->Attributes(attributes), status::kOk);
  EXPECT_EQ(attributes & (attr::kDirectory | attr::kReparsePoint), 0u);

  ASSERT_EQ(entry->SetAttributes(attr::kHidden), status::kOk);
  EXPECT_EQ(Attributes("a.txt") & attr::kHidden, attr::kHidden);
  // Others may read it meanwhile; while they do, it cannot be deleted.
  std::unique_ptr<BinaryFile> reading;
  ASSERT_EQ(files.Open(At("a.txt"), OpenMode::kRead, reading), status::kOk);
  EXPECT_EQ(entry->Delete(), status::kSharingViolation);
  reading.reset();
  ASSERT_EQ(entry->Delete(), status::kOk);
  EXPECT_EQ(Attributes("a.txt"), 0xFFFFFFFFu);

  std::unique_ptr<FileEntry> second;
  EXPECT_EQ(files.OpenEntry(At("missing"), second), status::kFileNotFound);
}

TEST_F(HandleContract, AnEntryOpenedInsideAFolderObjectStaysInsideIt) {
  ASSERT_EQ(files.CreateFolder(At("held")), status::kOk);
  Write("held\\a.txt", "first");
  Write("held\\b.txt", "second");
  std::unique_ptr<FileEntry> folder = OpenEntry(files, At("held"));
  std::unique_ptr<FileEntry> entry;
  ASSERT_EQ(files.OpenEntryIn(*folder, "A.TXT", entry), status::kOk);
  EXPECT_TRUE(platform::EqualIgnoringCase(FinalPathOf(*entry), files.LongPath(At("held\\a.txt"))));
  ASSERT_EQ(entry->Delete(), status::kOk);
  EXPECT_EQ(Attributes("held\\a.txt"), 0xFFFFFFFFu);

  for (const char* name : {"", ".", "..", "..\\held\\b.txt", "sub/b.txt"}) {
    EXPECT_EQ(files.OpenEntryIn(*folder, name, entry), status::kInvalidName) << name;
  }
  EXPECT_EQ(files.OpenEntryIn(*folder, "missing", entry), status::kFileNotFound);

  // Moved aside and its name taken by another folder, the folder object is
  // still where the name is looked up; its final path shows where that is.
  ASSERT_EQ(files.CreateFolder(At("elsewhere")), status::kOk);
  ASSERT_EQ(folder->MoveInto(*OpenEntry(files, At("elsewhere")), "aside", false), status::kOk);
  ASSERT_EQ(files.CreateFolder(At("held")), status::kOk);
  Write("held\\b.txt", "another");
  ASSERT_EQ(files.OpenEntryIn(*folder, "b.txt", entry), status::kOk);
  EXPECT_TRUE(platform::EqualIgnoringCase(FinalPathOf(*entry),
                                          files.LongPath(At("elsewhere\\aside\\b.txt"))));
  ASSERT_EQ(entry->Delete(), status::kOk);
  EXPECT_EQ(Read("held\\b.txt"), "another");
}

TEST_F(HandleContract, DeleteKeepsReadOnlyFilesAndFoldersThatHoldSomething) {
  Write("ro.txt", "kept");
  testing::ExpectOk(files.SetAttributes(At("ro.txt"), attr::kReadOnly));
  EXPECT_EQ(OpenEntry(files, At("ro.txt"))->Delete(), status::kAccessDenied);
  EXPECT_EQ(Read("ro.txt"), "kept");

  ASSERT_EQ(files.CreateFolder(At("full")), status::kOk);
  Write("full\\inside.txt", "kept too");
  EXPECT_EQ(OpenEntry(files, At("full"))->Delete(), status::kDirNotEmpty);
  EXPECT_EQ(Read("full\\inside.txt"), "kept too");

  ASSERT_EQ(files.CreateFolder(At("empty")), status::kOk);
  EXPECT_EQ(OpenEntry(files, At("empty"))->Delete(), status::kOk);
  EXPECT_EQ(Attributes("empty"), 0xFFFFFFFFu);
}

TEST_F(HandleContract, MoveIntoAFolderObject) {
  ASSERT_EQ(files.CreateFolder(At("into")), status::kOk);
  Write("moving.txt", "moving");
  Write("into\\there.txt", "there");
  std::unique_ptr<FileEntry> folder = OpenEntry(files, At("into"));
  std::unique_ptr<FileEntry> moving = OpenEntry(files, At("moving.txt"));
  ASSERT_NE(folder, nullptr);
  ASSERT_NE(moving, nullptr);

  EXPECT_EQ(moving->MoveInto(*folder, "there.txt", false), status::kAlreadyExists);
  EXPECT_EQ(Attributes("moving.txt") & attr::kDirectory, 0u);
  EXPECT_EQ(moving->MoveInto(*folder, "sub\\x.txt", false), status::kInvalidName);

  ASSERT_EQ(moving->MoveInto(*folder, "moved.txt", false), status::kOk);
  EXPECT_EQ(Attributes("moving.txt"), 0xFFFFFFFFu);
  EXPECT_TRUE(
      platform::EqualIgnoringCase(FinalPathOf(*moving), files.LongPath(At("into\\moved.txt"))));

  // With `replace`, a plain file of that name gives way in one step.
  ASSERT_EQ(moving->MoveInto(*folder, "there.txt", true), status::kOk);
  EXPECT_EQ(Attributes("into\\moved.txt"), 0xFFFFFFFFu);
  EXPECT_EQ(Read("into\\there.txt"), "moving");
}

TEST_F(HandleContract, AReadOnlyFileMovesAndStaysReadOnly) {
  ASSERT_EQ(files.CreateFolder(At("aside")), status::kOk);
  Write("user.vid", "the user's");
  ASSERT_EQ(files.SetAttributes(At("user.vid"), attr::kReadOnly | attr::kArchive), status::kOk);
  std::unique_ptr<FileEntry> folder = OpenEntry(files, At("aside"));
  std::unique_ptr<FileEntry> moving = OpenEntry(files, At("user.vid"));
  ASSERT_EQ(moving->MoveInto(*folder, "1", false), status::kOk);
  moving.reset();
  EXPECT_EQ(Read("aside\\1"), "the user's");
  EXPECT_EQ(Attributes("aside\\1") & attr::kReadOnly, attr::kReadOnly);
  EXPECT_EQ(Attributes("user.vid"), 0xFFFFFFFFu);
}

TEST_F(HandleContract, AnOpenFileIsChangedThroughItsHandle) {
  std::unique_ptr<BinaryFile> file;
  ASSERT_EQ(files.CreateNew(At("new.txt"), Access::kInherited, file), status::kOk);
  EXPECT_EQ(files.CreateNew(At("new.txt"), Access::kInherited, file), status::kFileExists);
  ASSERT_EQ(files.Open(At("new.txt"), OpenMode::kReadWrite, file), status::kSharingViolation);
  file.reset();
  ASSERT_EQ(files.Open(At("new.txt"), OpenMode::kReadWrite, file), status::kOk);
  std::uint32_t done = 0;
  ASSERT_EQ(file->Write("abcdefgh", 8, done), status::kOk);
  // Cut back; the position stays, and the next write goes where it points.
  ASSERT_EQ(file->Truncate(3), status::kOk);
  EXPECT_EQ(file->Truncate(5), status::kInvalidParameter);
  ASSERT_EQ(file->Seek(3), status::kOk);
  ASSERT_EQ(file->Write("XY", 2, done), status::kOk);
  ASSERT_EQ(file->Flush(), status::kOk);

  ASSERT_EQ(files.CreateFolder(At("dest")), status::kOk);
  std::unique_ptr<FileEntry> folder = OpenEntry(files, At("dest"));
  ASSERT_EQ(file->MoveInto(*folder, "kept.txt", false), status::kOk);
  ASSERT_EQ(file->SetAttributes(attr::kReadOnly), status::kOk);
  ASSERT_EQ(file->Close(), status::kOk);
  EXPECT_EQ(Read("dest\\kept.txt"), "abcXY");
  EXPECT_EQ(Attributes("dest\\kept.txt") & attr::kReadOnly, attr::kReadOnly);

  // A file opened only to be read may not be changed through its handle.
  ASSERT_EQ(files.Open(At("dest\\kept.txt"), OpenMode::kRead, file), status::kOk);
  EXPECT_NE(file->Delete(), status::kOk);
  file.reset();
  EXPECT_EQ(Read("dest\\kept.txt"), "abcXY");
}

// The stamp, checked to read the same with the attributes in one look.
FileStamp StampOf(FileEntry& entry) {
  FileStamp stamp;
  EXPECT_EQ(entry.Stamp(stamp), status::kOk);
  std::uint32_t alone = 0;
  std::uint32_t together = 0;
  FileStamp withAttributes;
  EXPECT_EQ(entry.Attributes(alone), status::kOk);
  EXPECT_EQ(entry.AttributesAndStamp(together, withAttributes), status::kOk);
  EXPECT_EQ(together, alone);
  EXPECT_EQ(withAttributes, stamp);
  return stamp;
}

// A file's size and last-write time, as a handle reads them: a copy keeps
// the time of what it copied, a move and new attributes keep it too, and a
// write through a handle gives a new one.
TEST_F(HandleContract, AStampChangesWithTheBytesOnly) {
  Write("a.bgl", "twelve bytes");
  const FileStamp written = StampOf(*OpenEntry(files, At("a.bgl")));
  EXPECT_EQ(written.size, 12u);
  EXPECT_NE(written.lastWrite, 0u);

  // Times a system keeps may be coarse: what follows happens later.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_EQ(files.CopyFileNew(At("a.bgl"), At("copy.bgl")), status::kOk);
  EXPECT_EQ(StampOf(*OpenEntry(files, At("copy.bgl"))), written);
  ASSERT_EQ(files.CreateFolder(At("into")), status::kOk);
  {
    std::unique_ptr<FileEntry> folder = OpenEntry(files, At("into"));
    std::unique_ptr<FileEntry> moving = OpenEntry(files, At("a.bgl"));
    ASSERT_EQ(moving->MoveInto(*folder, "a.bgl", false), status::kOk);
    ASSERT_EQ(moving->SetAttributes(attr::kReadOnly | attr::kHidden), status::kOk);
    EXPECT_EQ(StampOf(*moving), written);
    ASSERT_EQ(moving->SetAttributes(attr::kNormal), status::kOk);
  }
  EXPECT_EQ(StampOf(*OpenEntry(files, At("into\\a.bgl"))), written);

  std::unique_ptr<BinaryFile> file;
  ASSERT_EQ(files.Open(At("into\\a.bgl"), OpenMode::kReadWrite, file), status::kOk);
  std::uint32_t done = 0;
  ASSERT_EQ(file->Write("TWELVE", 6, done), status::kOk);
  ASSERT_EQ(file->Close(), status::kOk);
  const FileStamp saved = StampOf(*OpenEntry(files, At("into\\a.bgl")));
  EXPECT_EQ(saved.size, 12u) << "saved over with as many bytes";
  EXPECT_GT(saved.lastWrite, written.lastWrite);

  // An open file tells its own, a folder its time.
  ASSERT_EQ(files.Open(At("copy.bgl"), OpenMode::kRead, file), status::kOk);
  EXPECT_EQ(StampOf(*file), written);
  file.reset();
  FileStamp folder;
  EXPECT_EQ(OpenEntry(files, At("into"))->Stamp(folder), status::kOk);
}

// Where the system keeps access lists, what the program makes private is
// the administrators' alone; where it keeps none (Wine), it says so.
TEST_F(HandleContract, PrivateFilesAndFoldersAreTheAdministrators) {
  std::unique_ptr<BinaryFile> file;
  ASSERT_EQ(files.CreateNew(At("private.log"), Access::kPrivate, file), status::kOk);
  Protection protection;
  ASSERT_EQ(file->ReadProtection(protection), status::kOk);
  if (protection.kept) {
    EXPECT_TRUE(protection.ownedByAdministrators);
    EXPECT_FALSE(protection.othersMayChange);
  }
  file.reset();

  std::unique_ptr<FileEntry> scratch = OpenEntry(files, dir);
  std::unique_ptr<FileEntry> made;
  ASSERT_EQ(files.CreateFolderIn(*scratch, "private", Access::kPrivate, made), status::kOk);
  EXPECT_EQ(files.CreateFolderIn(*scratch, "private", Access::kPrivate, made),
            status::kAlreadyExists);
  Protection folder;
  ASSERT_EQ(OpenEntry(files, At("private"))->ReadProtection(folder), status::kOk);
  EXPECT_EQ(folder.kept, protection.kept);
  if (folder.kept) {
    EXPECT_TRUE(folder.ownedByAdministrators);
    EXPECT_FALSE(folder.othersMayChange);
  }
  // What is made inside takes the folder's list.
  ASSERT_EQ(files.CreateNew(At("private\\inside"), Access::kInherited, file), status::kOk);
  Protection inside;
  ASSERT_EQ(file->ReadProtection(inside), status::kOk);
  if (inside.kept) {
    EXPECT_FALSE(inside.othersMayChange);
  }
}

TEST_F(HandleContract, ThroughALinkTheHandleNamesWhereItLeads) {
  if (const std::string why = env->CannotMakeLinks(); !why.empty()) GTEST_SKIP() << why;
  ASSERT_EQ(files.CreateFolder(At("target")), status::kOk);
  Write("target\\file.txt", "the target's");
  env->MakeLink(At("link"), At("target"));

  // Opened by a name through the link, the entry is found elsewhere (Wine,
  // which follows the link) or is the link itself (Windows).
  std::unique_ptr<FileEntry> entry;
  const Status opened = files.OpenEntry(At("link\\file.txt"), entry);
  ASSERT_EQ(opened, status::kOk);
  EXPECT_FALSE(platform::EqualIgnoringCase(FinalPathOf(*entry), At("link\\file.txt")));

  std::unique_ptr<FileEntry> link = OpenEntry(files, At("link"));
  std::uint32_t attributes = 0;
  ASSERT_EQ(link->Attributes(attributes), status::kOk);
  const bool isTheLink = (attributes & attr::kReparsePoint) != 0;
  EXPECT_TRUE(isTheLink ||
              !platform::EqualIgnoringCase(FinalPathOf(*link), files.LongPath(At("link"))));

  // A move into the folder a link names lands where the link leads, or
  // says it stopped there: never silently in a place of the link's name.
  Write("moving.txt", "moving");
  std::unique_ptr<FileEntry> moving = OpenEntry(files, At("moving.txt"));
  const Status moved = moving->MoveInto(*link, "moved.txt", false);
  moving.reset();
  entry.reset();
  if (moved == status::kOk) {
    EXPECT_EQ(Read("target\\moved.txt"), "moving");
  } else {
    EXPECT_TRUE(moved == kStoppedOnLink || moved == status::kAccessDenied || moved == kNotAFolder)
        << moved;
  }
  EXPECT_EQ(Read("target\\file.txt"), "the target's");
}

// A folder is made inside its parent object: no name on the way is looked
// up, so a parent swapped for a link since keeps the new folder, and
// nothing is made where the link leads.
TEST_F(HandleContract, AFolderIsMadeInsideItsParentObject) {
  ASSERT_EQ(files.CreateFolder(At("held")), status::kOk);
  std::unique_ptr<FileEntry> parent = OpenEntry(files, At("held"));
  std::unique_ptr<FileEntry> made;
  ASSERT_EQ(files.CreateFolderIn(*parent, "new", Access::kInherited, made), status::kOk);
  EXPECT_EQ(Attributes("held\\new") & attr::kDirectory, attr::kDirectory);
  EXPECT_TRUE(platform::EqualIgnoringCase(FinalPathOf(*made), files.LongPath(At("held\\new"))));
  made.reset();
  Write("held\\file", "a file");
  for (const char* taken : {"new", "NEW", "file"}) {
    EXPECT_EQ(files.CreateFolderIn(*parent, taken, Access::kInherited, made),
              status::kAlreadyExists)
        << taken;
  }
  for (const char* name : {"", ".", "..", "..\\elsewhere", "a/b"}) {
    EXPECT_EQ(files.CreateFolderIn(*parent, name, Access::kInherited, made), status::kInvalidName)
        << name;
  }
  EXPECT_EQ(Attributes("elsewhere"), 0xFFFFFFFFu);

  if (const std::string why = env->CannotMakeLinks(); !why.empty()) GTEST_SKIP() << why;
  env->MakeLink(At("dangling"), At("nothing"));
  EXPECT_EQ(files.CreateFolderIn(*OpenEntry(files, dir), "dangling", Access::kInherited, made),
            status::kAlreadyExists);
  EXPECT_EQ(Attributes("nothing"), 0xFFFFFFFFu);

  ASSERT_EQ(files.CreateFolder(At("target")), status::kOk);
  ASSERT_EQ(parent->MoveInto(*OpenEntry(files, dir), "aside", false), status::kOk);
  env->MakeLink(At("held"), At("target"));
  ASSERT_EQ(files.CreateFolderIn(*parent, "later", Access::kInherited, made), status::kOk);
  made.reset();
  EXPECT_EQ(Attributes("aside\\later") & attr::kDirectory, attr::kDirectory);
  EXPECT_EQ(Attributes("target\\later"), 0xFFFFFFFFu);
}

// The handle that deletes, moves or sets the attributes of an entry is the
// entry's own object: with the folder it was found in swapped for a link to
// another folder that holds files of the same names, a change either
// reaches the entry's object, wherever it is now, or is refused
// (ERROR_STOPPED_ON_SYMLINK). Under Wine, which reopens a handle by its
// name and renames by it, it is refused; nothing behind the link changes.
TEST_F(HandleContract, AChangeThroughAnEntryNeverReachesWhatASwappedFolderLeadsTo) {
  if (const std::string why = env->CannotMakeLinks(); !why.empty()) GTEST_SKIP() << why;
  for (const char* folder : {"swap", "target", "into"}) {
    ASSERT_EQ(files.CreateFolder(At(folder)), status::kOk);
  }
  for (const char* name : {"a.txt", "m.txt", "s.txt", "n.txt", "d.txt"}) {
    Write(std::string("swap\\") + name, std::string("ours ") + name);
    Write(std::string("target\\") + name, std::string("the victim's ") + name);
  }
  std::unique_ptr<FileEntry> deleting = OpenEntry(files, At("swap\\a.txt"));
  std::unique_ptr<FileEntry> moving = OpenEntry(files, At("swap\\m.txt"));
  std::unique_ptr<FileEntry> marking = OpenEntry(files, At("swap\\s.txt"));
  std::unique_ptr<BinaryFile> open;
  ASSERT_EQ(files.Open(At("swap\\n.txt"), OpenMode::kReadWrite, open), status::kOk);
  std::unique_ptr<BinaryFile> openToDelete;
  ASSERT_EQ(files.Open(At("swap\\d.txt"), OpenMode::kReadWrite, openToDelete), status::kOk);
  std::unique_ptr<FileEntry> into = OpenEntry(files, At("into"));
  const std::uint32_t victimAttributes = Attributes("target\\s.txt");

  ASSERT_EQ(OpenEntry(files, At("swap"))->MoveInto(*OpenEntry(files, dir), "aside", false),
            status::kOk);
  env->MakeLink(At("swap"), At("target"));

  const Status deleted = deleting->Delete();
  const Status moved = moving->MoveInto(*into, "m.txt", false);
  const Status moved2 = open->MoveInto(*into, "n.txt", false);
  const Status deleted2 = openToDelete->Delete();
  const Status marked = marking->SetAttributes(attr::kHidden);
  open.reset();
  openToDelete.reset();
  for (const char* name : {"a.txt", "m.txt", "n.txt", "d.txt"}) {
    EXPECT_EQ(Read(std::string("target\\") + name), std::string("the victim's ") + name) << name;
  }
  EXPECT_EQ(Attributes("target\\s.txt"), victimAttributes);
  EXPECT_TRUE(deleted == status::kOk || deleted == kStoppedOnLink) << deleted;
  EXPECT_EQ(Attributes("aside\\a.txt") == 0xFFFFFFFFu, deleted == status::kOk);
  for (const auto& [result, name] : {std::pair{moved, "m.txt"}, std::pair{moved2, "n.txt"}}) {
    EXPECT_TRUE(result == status::kOk || result == kStoppedOnLink) << name << " " << result;
    EXPECT_EQ(Read(std::string("into\\") + name),
              result == status::kOk ? std::string("ours ") + name : "<cannot open>");
  }
  EXPECT_TRUE(deleted2 == status::kOk || deleted2 == kStoppedOnLink) << deleted2;
  if (marked == status::kOk) {
    EXPECT_EQ(Attributes("aside\\s.txt") & attr::kHidden, attr::kHidden);
  } else {
    EXPECT_EQ(marked, kStoppedOnLink);
  }
}

// What a flush puts on the disk shows only after a power cut (the memory
// backend's power-cut tests); the answers of the calls show here: a folder
// is flushed through a handle of its own, a file is no folder, and a name
// that leads nowhere is told.
TEST_F(HandleContract, FoldersAreFlushedByName) {
  ASSERT_EQ(files.CreateFolder(At("flushed")), status::kOk);
  Write("flushed\\a.txt", "bytes");
  EXPECT_EQ(files.FlushFolder(At("flushed")), status::kOk);
  EXPECT_EQ(files.FlushFolder(dir), status::kOk);
  EXPECT_EQ(files.FlushFolder(At("flushed\\a.txt")), kNotAFolder);
  EXPECT_EQ(files.FlushFolder(At("missing")), status::kFileNotFound);
  EXPECT_EQ(files.FlushFolder(At("missing\\inner")), status::kPathNotFound);
  // The whole volume, with the data of every file written on it; Wine
  // cannot (ERROR_INVALID_FUNCTION), nor can a user without the rights.
  const Status volume = files.FlushVolume(At("flushed\\a.txt"));
  EXPECT_TRUE(volume == status::kOk || volume == kCannotFlushVolume ||
              volume == status::kAccessDenied)
      << volume;
  // A flush leaves the folder as it was, open to every later change.
  EXPECT_EQ(Read("flushed\\a.txt"), "bytes");
  EXPECT_EQ(files.DeleteFile(At("flushed\\a.txt")), status::kOk);
  EXPECT_EQ(files.RemoveFolder(At("flushed")), status::kOk);
}

// Files flushed while the caller goes on: more than are ever held open at
// once, each flushed and closed by the time Wait returns (it can then be
// deleted), the flusher usable again after a wait, and waiting on nothing
// no failure. Dropping a flusher finishes what was handed to it.
TEST_F(HandleContract, FilesFlushedInTheBackgroundAreDoneByTheWait) {
  const auto hand = [&](platform::BackgroundFlush& flush, int from, int to) {
    for (int i = from; i < to; ++i) {
      const std::string name = "f" + std::to_string(i) + ".bgl";
      Write(name, "bytes " + std::to_string(i));
      std::unique_ptr<platform::BinaryFile> file;
      ASSERT_EQ(files.Open(At(name), platform::OpenMode::kReadWrite, file), status::kOk);
      flush.Add(std::move(file));
    }
  };
  std::unique_ptr<platform::BackgroundFlush> flush = files.StartBackgroundFlush();
  EXPECT_EQ(flush->Wait(), status::kOk);
  hand(*flush, 0, 150);
  EXPECT_EQ(flush->Wait(), status::kOk);
  hand(*flush, 150, 160);
  EXPECT_EQ(flush->Wait(), status::kOk);
  hand(*flush, 160, 170);
  flush.reset();
  for (int i = 0; i < 170; ++i) {
    const std::string name = "f" + std::to_string(i) + ".bgl";
    EXPECT_EQ(Read(name), "bytes " + std::to_string(i));
    EXPECT_EQ(files.DeleteFile(At(name)), status::kOk) << name << " is still held open";
  }
}

}  // namespace

// The key store's access list: nobody but administrators may read it.
class KeyContract : public ::testing::Test {
 protected:
  KeyContract() : env(MakeContractEnvironment()), registry(env->Registry()) {}
  std::unique_ptr<ContractEnvironment> env;
  platform::Registry& registry;
};

// RegFlushKey takes an open key or a root, and a key it does not know is
// refused.
TEST_F(KeyContract, KeysAndRootsAreFlushed) {
  platform::RegKey key = 0;
  ASSERT_EQ(registry.CreateKey(platform::kHkeyLocalMachine, env->TestKey(), key), status::kOk);
  ASSERT_EQ(registry.SetValueEx(key, "v", platform::kRegSz, "x", 2), status::kOk);
  EXPECT_EQ(registry.FlushKey(key), status::kOk);
  EXPECT_EQ(registry.FlushKey(platform::kHkeyLocalMachine), status::kOk);
  testing::ExpectOk(registry.CloseKey(key));
  EXPECT_EQ(registry.FlushKey(key), status::kInvalidHandle);
}

TEST_F(KeyContract, PrivateKeysAreReadOnlyByAdministrators) {
  const std::string parent = env->TestKey();
  platform::RegKey key = 0;
  ASSERT_EQ(registry.CreateKey(platform::kHkeyLocalMachine, parent, key), status::kOk);
  testing::ExpectOk(registry.CloseKey(key));
  // Only the last level is made.
  EXPECT_EQ(registry.CreatePrivateKey(platform::kHkeyLocalMachine, parent + "\\a\\b", key),
            status::kFileNotFound);

  ASSERT_EQ(registry.CreatePrivateKey(platform::kHkeyLocalMachine, parent + "\\store", key),
            status::kOk);
  ASSERT_EQ(registry.SetValueEx(key, "id", platform::kRegBinary, "secret", 6), status::kOk);
  Protection protection;
  ASSERT_EQ(registry.ReadKeyProtection(key, protection), status::kOk);
  if (protection.kept) {
    EXPECT_TRUE(protection.ownedByAdministrators);
    EXPECT_FALSE(protection.othersMayRead);
    EXPECT_FALSE(protection.othersMayChange);
  }
  testing::ExpectOk(registry.CloseKey(key));

  // Made again: opened as it is, its values kept.
  ASSERT_EQ(registry.CreatePrivateKey(platform::kHkeyLocalMachine, parent + "\\store", key),
            status::kOk);
  char read[8] = {};
  std::uint32_t size = sizeof read;
  std::uint32_t type = 0;
  ASSERT_EQ(registry.QueryValueEx(key, "id", &type, read, &size), status::kOk);
  EXPECT_EQ(std::string(read, size), "secret");
  testing::ExpectOk(registry.CloseKey(key));
}

}  // namespace tolmarin::contract
