// File system behaviour both backends must share: the memory fake is held
// to what the real calls do under Wine.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "file_system_fixture.h"
#include "support/expect_ok.h"

namespace tolmarin::contract {
namespace {

// Folder names match without regard to letter case, so "SUB" finds the "Sub" just made and is
// refused as already existing.
TEST_F(FileSystemContract, FolderCreationAndRemoval) {
  EXPECT_EQ(files.CreateFolder(At("Sub")), status::kOk);
  EXPECT_EQ(files.CreateFolder(At("SUB")), status::kAlreadyExists);
  // A missing parent folder gives kPathNotFound, while a missing last name gives kFileNotFound;
  // the rest of the contract keeps this split.
  EXPECT_EQ(files.CreateFolder(At("Missing\\Sub")), status::kPathNotFound);
  EXPECT_EQ(files.CreateFolder(At("a<b")), status::kInvalidName);
  EXPECT_EQ(files.CreateFolder(At("a|b")), status::kInvalidName);
  Write("Sub\\file", "x");
  // A file that already holds the name blocks CreateFolder just as a folder would.
  EXPECT_EQ(files.CreateFolder(At("Sub\\file")), status::kAlreadyExists);
  // RemoveFolder refuses a folder that still holds anything, so its contents have to go first.
  EXPECT_EQ(files.RemoveFolder(At("Sub")), status::kDirNotEmpty);
  // Asking RemoveFolder to remove a file gives kNotAFolder, the fixture's named status, and not
  // kAccessDenied.
  EXPECT_EQ(files.RemoveFolder(At("Sub\\file")), kNotAFolder);
  EXPECT_EQ(files.DeleteFile(At("Sub\\file")), status::kOk);
  // The lower-case spelling removes the folder made as "Sub", by the same case rule.
  EXPECT_EQ(files.RemoveFolder(At("sub")), status::kOk);
  // Once the folder is gone its name is missing (kFileNotFound); under a missing parent the same
  // call gives kPathNotFound.
  EXPECT_EQ(files.RemoveFolder(At("Sub")), status::kFileNotFound);
  EXPECT_EQ(files.RemoveFolder(At("Missing\\Sub")), status::kPathNotFound);
}

// Names in any script go in and come back as they were: no code page of
// the system's stands between.
TEST_F(FileSystemContract, NamesInAnyScript) {
  // The folder name mixes Cyrillic, accented Latin, Greek and CJK, and the file adds a character
  // outside the Basic Multilingual Plane.
  const std::string folder = "Игры Été Ελλάδα 東京";
  const std::string file = folder + "\\Карта Café 🛩.bgl";
  ASSERT_EQ(files.CreateFolder(At(folder)), status::kOk);
  Write(file, "bytes");
  // Names writes FindEntries' status here; only the names are compared.
  Status listed = status::kOk;
  // The scratch folder holds just the new folder, and its name comes back byte for byte.
  EXPECT_EQ(Names("*", listed), std::vector<std::string>{folder});
  EXPECT_EQ(Names(folder + "\\*.bgl", listed),
            std::vector<std::string>{"Карта Café 🛩.bgl"});
  // A file made by Write reports kArchive alone.
  EXPECT_EQ(Attributes(file), attr::kArchive);
  EXPECT_EQ(files.CopyFileNew(At(file), At(folder + "\\Копия é.bgl")), status::kOk);
  // The move also leaves the folder for the scratch folder itself, so both ends carry names in
  // several scripts.
  EXPECT_EQ(files.MoveFile(At(folder + "\\Копия é.bgl"), At("Перенесено è.bgl")), status::kOk);
  EXPECT_EQ(Read("Перенесено è.bgl"), "bytes");
  // It starts non-empty so the check below shows FindLink clears it to "" when there is no link on
  // the way, and does not just leave it as it was.
  std::string link = "untouched";
  EXPECT_EQ(files.FindLink(At(file), link), status::kOk);
  EXPECT_EQ(link, "");
  // The files go before the folder, because RemoveFolder refuses a folder that is not empty.
  testing::ExpectOk(files.DeleteFile(At("Перенесено è.bgl")));
  testing::ExpectOk(files.DeleteFile(At(file)));
  EXPECT_EQ(files.RemoveFolder(At(folder)), status::kOk);
}

// Bytes that are not UTF-8 (code page 1252's é, a stray continuation byte)
// name nothing.
TEST_F(FileSystemContract, PathsThatAreNotUtf8AreInvalidNames) {
  std::uint32_t attributes = 0;
  std::unique_ptr<BinaryFile> file;
  std::vector<platform::DirEntry> entries;
  // For each bad name, creating, reading attributes, opening and listing must all refuse it
  // outright, and must not act on some other reading of its bytes.
  for (const std::string bad : {"Caf\xE9", "a\x80z"}) {
    EXPECT_EQ(files.CreateFolder(At(bad)), status::kInvalidName);
    EXPECT_EQ(files.GetAttributes(At(bad), attributes), status::kInvalidName);
    EXPECT_EQ(files.Open(At(bad), OpenMode::kCreateNew, file), status::kInvalidName);
    // Adding a wildcard does not help: the pattern as a whole is refused.
    EXPECT_EQ(files.FindEntries(At(bad + "*"), entries), status::kInvalidName);
  }
  Status listed = status::kOk;
  // An empty listing after the loop shows that no refused call made something under a changed
  // name.
  EXPECT_TRUE(Names("*", listed).empty()) << "nothing was made";
}

// Deeper than MAX_PATH: every call works as it does on a short path.
TEST_F(FileSystemContract, PathsLongerThanMaxPath) {
  // Each level is 61 characters (60 'l' and its depth digit), so five levels joined by backslashes
  // come to 5 × 61 + 4 = 309 characters below the scratch folder, beyond MAX_PATH's 260 whatever
  // the scratch path is.
  const std::string level(60, 'l');
  std::string folder;
  for (int depth = 0; depth < 5; ++depth) {
    folder += (folder.empty() ? "" : "\\") + level + std::to_string(depth);
    // When a level fails, the message shows how long the full path had grown.
    ASSERT_EQ(files.CreateFolder(At(folder)), status::kOk) << At(folder).size();
  }
  const std::string file = folder + "\\Длинный путь é.txt";
  // This checks the test's own premise: on a shorter path the test would prove nothing.
  ASSERT_GT(At(file).size(), 300u);
  Write(file, "far down");
  EXPECT_EQ(Read(file), "far down");
  EXPECT_EQ(files.CopyFile(At(file), At(folder + "\\copy")), status::kOk);
  // ReplaceFile moves the copy back over the original, so the deepest folder again holds only the
  // one file, as the listing below expects.
  EXPECT_EQ(files.ReplaceFile(At(folder + "\\copy"), At(file)), status::kOk);
  EXPECT_EQ(files.SetAttributes(At(file), attr::kReadOnly), status::kOk);
  // Setting kReadOnly alone still leaves kArchive reported with it.
  EXPECT_EQ(Attributes(file), attr::kReadOnly | attr::kArchive);
  // Read-only is cleared again, because DeleteFile refuses a read-only file.
  testing::ExpectOk(files.SetAttributes(At(file), attr::kNormal));
  Status listed = status::kOk;
  EXPECT_EQ(Names(folder + "\\*", listed), std::vector<std::string>{"Длинный путь é.txt"});
  std::string link = "untouched";
  EXPECT_EQ(files.FindLink(At(file), link), status::kOk);
  EXPECT_EQ(link, "");
  // With "." and ".." on the way, as an ordinary path may have them.
  EXPECT_EQ(Read(folder + "\\.\\..\\" + level + "4\\Длинный путь é.txt"), "far down");
  EXPECT_EQ(files.DeleteFile(At(file)), status::kOk);
  for (int depth = 4; depth >= 0; --depth) {
    EXPECT_EQ(files.RemoveFolder(At(folder)), status::kOk) << depth;
    // Each pass drops one level name and its backslash, 61 + 1 = 62 = level.size() + 2 characters;
    // std::min lets the last pass empty the 61-character first level, which has no backslash
    // before it.
    folder.resize(folder.size() - std::min(folder.size(), level.size() + 2));
  }
}

// The system's ANSI code page here is 1252 (Western European).
TEST_F(FileSystemContract, TextsInTheAnsiCodePage) {
  // It starts non-empty so the empty case below shows the output is overwritten.
  std::string bytes = "untouched";
  EXPECT_EQ(files.ToAnsiCodePage("C:\\Jeux Été\\FS95 … €", bytes), status::kOk);
  // The bytes are checked one by one against the code page's encoding of each non-ASCII character,
  // and the ASCII ones pass through unchanged.
  EXPECT_EQ(bytes, "C:\\Jeux \xC9t\xE9\\FS95 \x85 \x80");
  // Empty text is a success that gives empty bytes, not a failure.
  EXPECT_EQ(files.ToAnsiCodePage("", bytes), status::kOk);
  EXPECT_EQ(bytes, "");
  // Not there, or there only as a look-alike the best fit would take.
  for (const char* text : {"C:\\Игры", "C:\\Łódź", "Ā", "東京", "🛩", "Caf\xE9"}) {
    // The whole text fails with kNoUnicodeTranslation even when most of it, such as "C:\", would
    // convert; the last text is not UTF-8 at all.
    EXPECT_EQ(files.ToAnsiCodePage(text, bytes), status::kNoUnicodeTranslation) << text;
  }
}

TEST_F(FileSystemContract, AttributesOfFilesAndFolders) {
  Write("file", "x");
  testing::ExpectOk(files.CreateFolder(At("Sub")));
  EXPECT_EQ(Attributes("file"), attr::kArchive);
  // Letter case is ignored here too: "FILE." finds "file".
  EXPECT_EQ(Attributes("FILE."), attr::kArchive) << "trailing dots are dropped";
  EXPECT_EQ(Attributes("Sub"), attr::kDirectory);

  // Hidden and system first: Wine run as a normal user keeps them in an
  // extended attribute that it can no longer write once the file is read-only.
  EXPECT_EQ(files.SetAttributes(At("file"), attr::kHidden | attr::kSystem), status::kOk);
  // Hidden and system are set before read-only, each in its own call, for the reason given above.
  EXPECT_EQ(files.SetAttributes(At("file"), attr::kReadOnly | attr::kHidden | attr::kSystem),
            status::kOk);
  EXPECT_EQ(Attributes("file"), attr::kReadOnly | attr::kHidden | attr::kSystem | attr::kArchive);
  // "Normal" clears the rest; Wine keeps reporting a plain file as archive.
  EXPECT_EQ(files.SetAttributes(At("file"), attr::kNormal), status::kOk);
  // kNormal clears read-only, hidden and system at once.
  EXPECT_EQ(Attributes("file"), attr::kArchive);
  EXPECT_EQ(files.SetAttributes(At("Sub"), attr::kHidden), status::kOk);
  // A folder keeps kHidden next to kDirectory and is not given kArchive.
  EXPECT_EQ(Attributes("Sub"), attr::kDirectory | attr::kHidden);

  std::uint32_t found = 0;
  EXPECT_EQ(files.GetAttributes(At("missing"), found), status::kFileNotFound);
  EXPECT_EQ(files.GetAttributes(At("missing\\file"), found), status::kPathNotFound);
  // A trailing backslash after a file, or a name below a file, is treated as a missing folder on
  // the way: kPathNotFound.
  EXPECT_EQ(files.GetAttributes(At("file\\"), found), status::kPathNotFound);
  EXPECT_EQ(files.GetAttributes(At("file\\deeper"), found), status::kPathNotFound);
  // SetAttributes reports a missing name just as GetAttributes does.
  EXPECT_EQ(files.SetAttributes(At("missing"), attr::kNormal), status::kFileNotFound);
}

// Wine keeps a folder's read-only bit nowhere, so it never stops a removal.
TEST_F(FileSystemContract, FoldersDoNotKeepReadOnly) {
  testing::ExpectOk(files.CreateFolder(At("Sub")));
  EXPECT_EQ(files.SetAttributes(At("Sub"), attr::kReadOnly | attr::kHidden), status::kOk);
  // The call succeeds, yet only kHidden is kept; the read-only bit is dropped without error.
  EXPECT_EQ(Attributes("Sub"), attr::kDirectory | attr::kHidden);
  EXPECT_EQ(files.RemoveFolder(At("Sub")), status::kOk);
}

TEST_F(FileSystemContract, CopyFile) {
  Write("source", "new bytes");
  Write("target", "old");
  // CopyFile overwrites an existing target and leaves the source as it was.
  EXPECT_EQ(files.CopyFile(At("source"), At("target")), status::kOk);
  EXPECT_EQ(Read("target"), "new bytes");
  EXPECT_EQ(Read("source"), "new bytes");

  // A new copy takes the source's attributes. Read-only and hidden are
  // copied apart: for the same reason as above, Wine run as a normal user
  // drops hidden and system from a copy that is also read-only.
  testing::ExpectOk(files.SetAttributes(At("source"), attr::kHidden));
  // The source is hidden alone here, so the copy gains kHidden and kArchive.
  EXPECT_EQ(files.CopyFile(At("source"), At("hidden")), status::kOk);
  EXPECT_EQ(Attributes("hidden"), attr::kHidden | attr::kArchive);
  testing::ExpectOk(files.SetAttributes(At("source"), attr::kReadOnly));
  EXPECT_EQ(files.CopyFile(At("source"), At("copy")), status::kOk);
  // Setting kReadOnly replaced the source's hidden bit, so the copy shows read-only and archive
  // only.
  EXPECT_EQ(Attributes("copy"), attr::kReadOnly | attr::kArchive);
  // Cleared so that "copy" can be written over below, because a read-only target refuses CopyFile.
  EXPECT_EQ(files.SetAttributes(At("copy"), attr::kNormal), status::kOk);
  EXPECT_EQ(Attributes("copy"), attr::kArchive);
  // Over an existing file Wine keeps that file's attributes (Windows would
  // refuse a hidden target).
  testing::ExpectOk(files.SetAttributes(At("copy"), attr::kHidden));
  testing::ExpectOk(files.SetAttributes(At("source"), attr::kNormal));
  // The source now has no special bits, yet the overwritten copy keeps its own kHidden.
  EXPECT_EQ(files.CopyFile(At("source"), At("copy")), status::kOk);
  EXPECT_EQ(Attributes("copy"), attr::kHidden | attr::kArchive);

  testing::ExpectOk(files.CreateFolder(At("Sub")));
  EXPECT_EQ(files.CopyFile(At("missing"), At("x")), status::kFileNotFound);
  EXPECT_EQ(files.CopyFile(At("source"), At("Missing\\x")), status::kPathNotFound);
  // A folder is refused with kAccessDenied whether it is the source or the target.
  EXPECT_EQ(files.CopyFile(At("Sub"), At("x")), status::kAccessDenied);
  EXPECT_EQ(files.CopyFile(At("source"), At("Sub")), status::kAccessDenied);
  // "SOURCE" names the source itself in another case, and copying a file onto itself gives
  // kSharingViolation.
  EXPECT_EQ(files.CopyFile(At("source"), At("SOURCE")), status::kSharingViolation);
  EXPECT_EQ(files.CopyFile(At("source"), At("a<b")), status::kInvalidName);
}

TEST_F(FileSystemContract, CopyFileNewMakesACopyOnlyWhereNothingIs) {
  Write("source", "new bytes");
  // Read-only goes with the copy; hidden does too, but not with it (see CopyFile).
  testing::ExpectOk(files.SetAttributes(At("source"), attr::kReadOnly));
  EXPECT_EQ(files.CopyFileNew(At("source"), At("copy")), status::kOk);
  EXPECT_EQ(Read("copy"), "new bytes");
  EXPECT_EQ(Attributes("copy"), attr::kReadOnly | attr::kArchive);

  Write("old", "old");
  testing::ExpectOk(files.CreateFolder(At("Sub")));
  struct Case {
    const char* from;
    const char* to;
    Status result;
  };
  // Any existing name counts as taken, whatever its case or trailing dot, and so does a folder or
  // the "copy" made above: each gives kFileExists.
  const Case cases[] = {
      {"source", "old", status::kFileExists},          {"source", "OLD.", status::kFileExists},
      {"source", "Sub", status::kFileExists},          {"source", "copy", status::kFileExists},
      {"missing", "old", status::kFileNotFound},  // the source is looked at first
      {"source", "Missing\\x", status::kPathNotFound}, {"Sub", "x", status::kAccessDenied},
      {"source", "a<b", status::kInvalidName},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(files.CopyFileNew(At(c.from), At(c.to)), c.result) << c.from << " -> " << c.to;
  }
  // None of the refused copies touched "old".
  EXPECT_EQ(Read("old"), "old");
  // 0xFFFFFFFF is the fixture's sign that GetAttributes failed: the refused copy from the folder
  // "Sub" made no "x".
  EXPECT_EQ(Attributes("x"), 0xFFFFFFFF);
}

TEST_F(FileSystemContract, CreateNewOpensOnlyWhereNothingIs) {
  std::unique_ptr<BinaryFile> file;
  // kCreateNew gives an empty file that can be written and, after Seek(0), read back through the
  // same handle.
  ASSERT_EQ(files.Open(At("new"), OpenMode::kCreateNew, file), status::kOk);
  std::uint32_t length = 99;
  EXPECT_EQ(file->Length(length), status::kOk);
  EXPECT_EQ(length, 0u);
  std::uint32_t done = 0;
  EXPECT_EQ(file->Write("abc", 3, done), status::kOk);
  EXPECT_EQ(file->Seek(0), status::kOk);
  char buffer[4] = {};
  EXPECT_EQ(file->Read(buffer, 3, done), status::kOk) << "opened for reading too";
  EXPECT_EQ(std::string(buffer, done), "abc");
  EXPECT_EQ(file->Close(), status::kOk);
  // After Close, the new file reports kArchive alone.
  EXPECT_EQ(Attributes("new"), attr::kArchive);

  testing::ExpectOk(files.CreateFolder(At("Sub")));
  struct Case {
    const char* name;
    Status result;
  };
  // A trailing backslash is kInvalidName for Open, whereas GetAttributes gave kPathNotFound for
  // "file\".
  const Case cases[] = {
      {"new", status::kFileExists},  {"NEW", status::kFileExists},
      {"Sub", status::kFileExists},  {"Missing\\x", status::kPathNotFound},
      {"a|b", status::kInvalidName}, {"fresh\\", status::kInvalidName},
  };
  for (const Case& c : cases) {
    std::unique_ptr<BinaryFile> refused;
    EXPECT_EQ(files.Open(At(c.name), OpenMode::kCreateNew, refused), c.result) << c.name;
    // On refusal the out pointer stays null, so no half-opened handle is left behind.
    EXPECT_EQ(refused, nullptr) << c.name;
  }
  EXPECT_EQ(Read("new"), "abc") << "an existing file is never truncated";
  // The first three characters of the scratch path are its drive root, such as "C:\"; creating a
  // file there, or copying onto it, counts as the name being taken.
  std::string root = dir.substr(0, 3);
  EXPECT_EQ(files.Open(root, OpenMode::kCreateNew, file), status::kFileExists) << root;
  EXPECT_EQ(files.CopyFileNew(At("new"), root), status::kFileExists) << root;
}

TEST_F(FileSystemContract, ReadOnlyFilesRefuseDeleteAndOverwrite) {
  Write("locked", "keep");
  testing::ExpectOk(files.SetAttributes(At("locked"), attr::kReadOnly));
  // A read-only file refuses deletion with kAccessDenied, and its contents remain.
  EXPECT_EQ(files.DeleteFile(At("locked")), status::kAccessDenied);
  EXPECT_EQ(Read("locked"), "keep");
  Write("source", "new");
  EXPECT_EQ(files.CopyFile(At("source"), At("locked")), status::kAccessDenied);
  std::unique_ptr<BinaryFile> file;
  // Opening for writing is refused too, whether it would keep or truncate the file, and "keep"
  // still reads back afterwards.
  EXPECT_EQ(files.Open(At("locked"), OpenMode::kReadWrite, file), status::kAccessDenied);
  EXPECT_EQ(files.Open(At("locked"), OpenMode::kCreateAlways, file), status::kAccessDenied);
  EXPECT_EQ(Read("locked"), "keep");
}

TEST_F(FileSystemContract, DeleteFile) {
  testing::ExpectOk(files.CreateFolder(At("Sub")));
  EXPECT_EQ(files.DeleteFile(At("missing")), status::kFileNotFound);
  EXPECT_EQ(files.DeleteFile(At("Missing\\x")), status::kPathNotFound);
  // DeleteFile on a folder gives kAccessDenied, not kNotAFolder.
  EXPECT_EQ(files.DeleteFile(At("Sub")), status::kAccessDenied);
  // A wildcard is not taken as a pattern to delete: the name is refused as invalid.
  EXPECT_EQ(files.DeleteFile(At("*")), status::kInvalidName);
  Write("open", "x");
  {
    // The reader lives only inside the braces; once it is destroyed the file is closed and the
    // delete below can go through.
    std::unique_ptr<BinaryFile> file;
    ASSERT_EQ(files.Open(At("open"), OpenMode::kRead, file), status::kOk);
    // While the file is open for reading, deletion gives kSharingViolation.
    EXPECT_EQ(files.DeleteFile(At("open")), status::kSharingViolation);
  }
  // Deletion finds the file through another case spelling.
  EXPECT_EQ(files.DeleteFile(At("OPEN")), status::kOk);
  // The attribute query now fails, so the file is gone.
  EXPECT_EQ(Attributes("open"), 0xFFFFFFFF);
}

TEST_F(FileSystemContract, FindEntriesMatchesLikeWindows) {
  // The expected order compares names in capitals, so "b.txt" (B) comes before "README" (R) and
  // "Sub" (S), and "_a" comes last because '_' follows 'Z'.
  for (const char* name : {"README", "abc", "abc.dat", "b.txt", "A.TXT", "ac", "Z", "_a"}) {
    Write(name, "x");
  }
  testing::ExpectOk(files.CreateFolder(At("Sub")));
  struct Case {
    const char* pattern;
    std::vector<std::string> names;
  };
  // Listed in Wine's order: names compared in capitals.
  const Case cases[] = {
      {"*.*", {"A.TXT", "abc", "abc.dat", "ac", "b.txt", "README", "Sub", "Z", "_a"}},
      {"*", {"A.TXT", "abc", "abc.dat", "ac", "b.txt", "README", "Sub", "Z", "_a"}},
      {"abc.*", {"abc", "abc.dat"}},
      {"a?c", {"abc"}},
      {"a?", {"ac"}},
      {"*.txt", {"A.TXT", "b.txt"}},
      {"readme", {"README"}},
      {"*.", {"A.TXT", "abc", "abc.dat", "ac", "b.txt", "README", "Sub", "Z", "_a"}},
  };
  for (const Case& c : cases) {
    Status result = 0;
    EXPECT_EQ(Names(c.pattern, result), c.names) << c.pattern;
    EXPECT_EQ(result, status::kOk) << c.pattern;
  }

  std::vector<platform::DirEntry> entries;
  // "S*" matches "Sub" alone, and its entry carries kDirectory.
  ASSERT_EQ(files.FindEntries(At("S*"), entries), status::kOk);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].attributes & attr::kDirectory, attr::kDirectory);

  Status result = 0;
  // When nothing matches, the list is empty and the status is kFileNotFound, not kOk.
  EXPECT_TRUE(Names("*.zzz", result).empty());
  EXPECT_EQ(result, status::kFileNotFound);
  // An empty folder lists as no match at all, giving kFileNotFound.
  EXPECT_TRUE(Names("Sub\\*.*", result).empty()) << "\".\" and \"..\" are left out";
  EXPECT_EQ(result, status::kFileNotFound);
  EXPECT_TRUE(Names("Missing\\*.*", result).empty());
  EXPECT_EQ(result, status::kPathNotFound);
}

TEST_F(FileSystemContract, BinaryReadWriteSeekLength) {
  Write("data", "abcdef");
  std::unique_ptr<BinaryFile> file;
  ASSERT_EQ(files.Open(At("data"), OpenMode::kReadWrite, file), status::kOk);
  std::uint32_t length = 0;
  EXPECT_EQ(file->Length(length), status::kOk);
  EXPECT_EQ(length, 6u) << "read-write open does not truncate";

  char buffer[16] = {};
  std::uint32_t done = 0;
  EXPECT_EQ(file->Seek(2), status::kOk);
  EXPECT_EQ(file->Read(buffer, 3, done), status::kOk);
  EXPECT_EQ(std::string(buffer, done), "cde");
  // Asking for 16 bytes at offset 5 returns the one byte left, with kOk.
  EXPECT_EQ(file->Read(buffer, 16, done), status::kOk);
  EXPECT_EQ(std::string(buffer, done), "f") << "a short read at the end";
  // At the end a read returns 0 bytes and is still kOk: the end of the file is not an error.
  EXPECT_EQ(file->Read(buffer, 16, done), status::kOk);
  EXPECT_EQ(done, 0u);

  EXPECT_EQ(file->Seek(1), status::kOk);
  EXPECT_EQ(file->Write("XY", 2, done), status::kOk);
  // Writing at offset 8 in a 6-byte file fills bytes 6 and 7 with zeros and makes the length 9, as
  // "aXYdef\0\0Z" shows.
  EXPECT_EQ(file->Seek(8), status::kOk);
  EXPECT_EQ(file->Write("Z", 1, done), status::kOk);
  EXPECT_EQ(file->Flush(), status::kOk);
  EXPECT_EQ(file->Length(length), status::kOk);
  EXPECT_EQ(length, 9u);
  EXPECT_EQ(file->Close(), status::kOk);
  // A second Close on the same handle gives kInvalidHandle.
  EXPECT_EQ(file->Close(), status::kInvalidHandle);
  EXPECT_EQ(Read("data"), std::string("aXYdef\0\0Z", 9));

  // Opening into `file` again replaces the closed handle.
  ASSERT_EQ(files.Open(At("data"), OpenMode::kCreateAlways, file), status::kOk);
  EXPECT_EQ(file->Length(length), status::kOk);
  EXPECT_EQ(length, 0u) << "create-always truncates";
}

TEST_F(FileSystemContract, OpenFailuresAndSharing) {
  testing::ExpectOk(files.CreateFolder(At("Sub")));
  std::unique_ptr<BinaryFile> file;
  EXPECT_EQ(files.Open(At("missing"), OpenMode::kRead, file), status::kFileNotFound);
  EXPECT_EQ(files.Open(At("missing"), OpenMode::kReadWrite, file), status::kFileNotFound);
  EXPECT_EQ(files.Open(At("Missing\\x"), OpenMode::kCreateAlways, file), status::kPathNotFound);
  // Opening a folder as a file gives kAccessDenied.
  EXPECT_EQ(files.Open(At("Sub"), OpenMode::kRead, file), status::kAccessDenied);
  EXPECT_EQ(files.Open(At("a|b"), OpenMode::kCreateAlways, file), status::kInvalidName);
  // A trailing backslash is an invalid name for Open even with kCreateAlways.
  EXPECT_EQ(files.Open(At("new\\"), OpenMode::kCreateAlways, file), status::kInvalidName);

  Write("shared", "x");
  std::unique_ptr<BinaryFile> reader;
  std::unique_ptr<BinaryFile> other;
  ASSERT_EQ(files.Open(At("shared"), OpenMode::kRead, reader), status::kOk);
  EXPECT_EQ(files.Open(At("shared"), OpenMode::kRead, other), status::kOk);
  // The second reader is closed so that only `reader` holds the file when read-write access is
  // tried.
  other.reset();
  // Readers may share a file, but a writer is refused while any reader has it open.
  EXPECT_EQ(files.Open(At("shared"), OpenMode::kReadWrite, other), status::kSharingViolation);
  std::uint32_t done = 0;
  // A handle opened with kRead refuses writes with kAccessDenied.
  EXPECT_EQ(reader->Write("y", 1, done), status::kAccessDenied);
  reader.reset();

  std::unique_ptr<BinaryFile> writer;
  ASSERT_EQ(files.Open(At("shared"), OpenMode::kReadWrite, writer), status::kOk);
  // A writer keeps new readers out, yet CopyFile may still read the file while the writer has it
  // open.
  EXPECT_EQ(files.Open(At("shared"), OpenMode::kRead, other), status::kSharingViolation);
  EXPECT_EQ(files.CopyFile(At("shared"), At("copy")), status::kOk) << "a copy may read it";
  Write("source", "s");
  // Copying over the file is refused while the writer has it open.
  EXPECT_EQ(files.CopyFile(At("source"), At("shared")), status::kSharingViolation);
}

TEST_F(FileSystemContract, MoveFile) {
  Write("file", "FILE");
  // Hidden first, as in AttributesOfFilesAndFolders.
  ASSERT_EQ(files.SetAttributes(At("file"), attr::kHidden), status::kOk);
  // Hidden is set before read-only, in two calls, for the reason given there.
  ASSERT_EQ(files.SetAttributes(At("file"), attr::kReadOnly | attr::kHidden), status::kOk);
  EXPECT_EQ(files.MoveFile(At("file"), At("moved")), status::kOk);
  EXPECT_EQ(Read("moved"), "FILE");
  // Masked to the two bits that were set, so kArchive is left unchecked.
  EXPECT_EQ(Attributes("moved") & (attr::kReadOnly | attr::kHidden),
            attr::kReadOnly | attr::kHidden)
      << "the attributes go with the file";
  EXPECT_EQ(Attributes("file"), 0xFFFFFFFF);

  Write("other", "OTHER");
  // Unlike CopyFileNew's kFileExists, a move onto an existing name gives kAlreadyExists, and both
  // files are left as they were.
  EXPECT_EQ(files.MoveFile(At("other"), At("moved")), status::kAlreadyExists)
      << "never over a file";
  EXPECT_EQ(Read("moved"), "FILE");
  EXPECT_EQ(Read("other"), "OTHER");
  EXPECT_EQ(files.MoveFile(At("missing"), At("x")), status::kFileNotFound);
  EXPECT_EQ(files.MoveFile(At("other"), At("Missing\\x")), status::kPathNotFound);
}

TEST_F(FileSystemContract, ListingsGiveTheSizeOfFiles) {
  Write("sized", std::string(1234, 's'));
  std::vector<platform::DirEntry> entries;
  // A plain name without wildcards lists just that file, with its size in bytes.
  ASSERT_EQ(files.FindEntries(At("sized"), entries), status::kOk);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].size, 1234u);
}

TEST_F(FileSystemContract, ReplaceFile) {
  Write("new", "NEW");
  Write("old", "OLD");
  // The contents of "new" end up at "old", and "new" is gone afterwards.
  EXPECT_EQ(files.ReplaceFile(At("new"), At("old")), status::kOk);
  EXPECT_EQ(Read("old"), "NEW");
  EXPECT_EQ(Attributes("new"), 0xFFFFFFFF);

  EXPECT_EQ(files.ReplaceFile(At("old"), At("moved")), status::kOk) << "onto a missing target";
  EXPECT_EQ(Read("moved"), "NEW");
  EXPECT_EQ(files.ReplaceFile(At("missing"), At("moved")), status::kFileNotFound);
  EXPECT_EQ(files.ReplaceFile(At("moved"), At("Missing\\x")), status::kPathNotFound);

  Write("other", "OTHER");
  {
    std::unique_ptr<BinaryFile> file;
    ASSERT_EQ(files.Open(At("moved"), OpenMode::kRead, file), status::kOk);
    // Which status comes back depends on the side: an open target gives kAccessDenied.
    EXPECT_EQ(files.ReplaceFile(At("other"), At("moved")), status::kAccessDenied)
        << "the target is open";
    // An open source gives kSharingViolation instead.
    EXPECT_EQ(files.ReplaceFile(At("moved"), At("other")), status::kSharingViolation)
        << "the source is open";
  }
  // Neither refused replace changed any contents.
  EXPECT_EQ(Read("moved"), "NEW");
  EXPECT_EQ(Read("other"), "OTHER");
}

TEST_F(FileSystemContract, CurrentFolderAndDrive) {
  testing::ExpectOk(files.CreateFolder(At("Sub")));
  Write("Sub\\here", "x");
  // A trailing backslash is accepted when setting the folder.
  ASSERT_EQ(files.SetCurrentFolder(At("Sub\\")), status::kOk);
  EXPECT_EQ(files.CurrentFolder(), At("Sub")) << "as given, without the trailing backslash";
  std::uint32_t found = 0;
  // ".." climbs out of the current folder and back into it.
  EXPECT_EQ(files.GetAttributes("here", found), status::kOk) << "relative to the current folder";
  EXPECT_EQ(files.GetAttributes("..\\Sub\\here", found), status::kOk);

  // Failed calls leave the current folder unchanged, as the check below shows.
  EXPECT_EQ(files.SetCurrentFolder(At("missing")), status::kFileNotFound);
  EXPECT_EQ(files.SetCurrentFolder(At("Missing\\x")), status::kPathNotFound);
  EXPECT_EQ(files.SetCurrentFolder(At("Sub\\here")), kNotAFolder);
  EXPECT_EQ(files.CurrentFolder(), At("Sub"));

  // Each drive keeps its own current folder.
  std::string other = env->OtherDriveRoot();
  // Setting a folder on another drive also makes that drive current.
  ASSERT_EQ(files.SetCurrentFolder(other), status::kOk);
  EXPECT_EQ(files.CurrentFolder(), other);
  // Going back by drive letter alone (the scratch path's first two characters) returns to the
  // folder that drive remembered, "Sub".
  ASSERT_EQ(files.SetCurrentDrive(dir.substr(0, 2)), status::kOk);
  EXPECT_EQ(files.CurrentFolder(), At("Sub"));
  // No drive Q: is expected here; the refusal changes nothing.
  EXPECT_EQ(files.SetCurrentDrive("Q:"), status::kPathNotFound);
  EXPECT_EQ(files.CurrentFolder(), At("Sub"));
}

TEST_F(FileSystemContract, DiskFreeSpace) {
  platform::DiskFreeSpace space;
  ASSERT_EQ(files.GetDiskFreeSpace(dir.substr(0, 3), space), status::kOk);
  // Both backends report clusters of 8 × 512 = 4096 bytes.
  EXPECT_EQ(space.sectorsPerCluster, 8u);
  EXPECT_EQ(space.bytesPerSector, 512u);
  EXPECT_GT(space.freeClusters, 0u);
  EXPECT_GE(space.totalClusters, space.freeClusters);
  // The literal is three backslashes, and it is refused as a missing path.
  EXPECT_EQ(files.GetDiskFreeSpace("\\\\\\", space), status::kPathNotFound)
      << "the root a cancelled folder choice gives";
  EXPECT_EQ(files.GetDiskFreeSpace("Q:\\", space), status::kPathNotFound);
  // An empty root is a missing path too.
  EXPECT_EQ(files.GetDiskFreeSpace("", space), status::kPathNotFound);
}

}  // namespace
}  // namespace tolmarin::contract
