// Links on both backends, as Wine 8 shows and follows them: the memory
// fake's links are held to what the real calls do with links under Wine.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "file_system_fixture.h"
#include "support/expect_ok.h"

namespace tolmarin::contract {
namespace {

// Checks how a file-system backend resolves, lists, writes through, creates over, deletes through,
// replaces and locates links, with each expected answer taken from what the calls do under Wine.
// LinkContract rebuilds one fixed tree of targets and links in the scratch folder before every
// test. Each test then drives `files` by path and reads the outcome back through the fixture's
// Read, Attributes, Names and NameTaken helpers. Most checks are tables of path, expected status
// and expected value, run in a loop that streams the row's name so a failure identifies itself.
// kLinkLoop is the status expected whenever resolution meets the la/lb cycle.
constexpr Status kLinkLoop = 1921;

// A scratch folder holding
//   target\t.txt  "target"     src  "source"
//   lfile  -> target\t.txt     ldir   -> target     lchain -> ldir
//   ldang  -> nothing          ldang2 -> nothing\deeper
//   la -> lb, lb -> la         (a loop)
class LinkContract : public FileSystemContract {
 protected:
  // The skip happens in SetUp so no test body runs without links. la is made before lb exists, so
  // a link may be created whose target is not there yet; the same holds for ldang and ldang2.
  void SetUp() override {
    if (std::string why = env->CannotMakeLinks(); !why.empty()) GTEST_SKIP() << why;
    ASSERT_EQ(files.CreateFolder(At("target")), status::kOk);
    Write("target\\t.txt", "target");
    Write("src", "source");
    Link("lfile", "target\\t.txt");
    Link("ldir", "target");
    Link("lchain", "ldir");
    Link("ldang", "nothing");
    Link("ldang2", "nothing\\deeper");
    Link("la", "lb");
    Link("lb", "la");
  }

  // Builds both ends with At, the same way every expected path in these tests is built, so
  // comparisons against At(...) match character for character.
  void Link(const std::string& name, const std::string& target) {
    env->MakeLink(At(name), At(target));
  }

  // Clears the output first so a failed lookup leaves 0 rather than a value from an earlier call.
  Status AttributesOf(const std::string& name, std::uint32_t& attributes) {
    attributes = 0;
    return files.GetAttributes(At(name), attributes);
  }
};

TEST_F(LinkContract, ALinkShowsWhatItLeadsTo) {
  // The hidden bit on the folder and the system bit on the file show whose attributes a name
  // reports: ldir gives target's kHidden plus kReparsePoint, while lfile gives only the file's
  // kSystem|kArchive.
  testing::ExpectOk(files.SetAttributes(At("target"), attr::kHidden));
  testing::ExpectOk(files.SetAttributes(At("target\\t.txt"), attr::kSystem));
  struct Case {
    const char* name;
    Status result;
    std::uint32_t attributes;
  };
  // Wine marks links to folders only; a file behind a link looks like itself.
  const Case cases[] = {
      {"lfile", status::kOk, attr::kSystem | attr::kArchive},
      {"ldir", status::kOk, attr::kDirectory | attr::kHidden | attr::kReparsePoint},
      {"lchain", status::kOk, attr::kDirectory | attr::kHidden | attr::kReparsePoint},
      {"ldir\\", status::kOk, attr::kDirectory | attr::kHidden},
      {"ldir\\t.txt", status::kOk, attr::kSystem | attr::kArchive},
      {"lchain\\t.txt", status::kOk, attr::kSystem | attr::kArchive},
      {"ldang", status::kFileNotFound, 0},
      {"ldang2", status::kFileNotFound, 0},
      {"ldang\\x", status::kFileNotFound, 0},
      {"lfile\\x", status::kPathNotFound, 0},
      {"la", kLinkLoop, 0},
      {"la\\x", kLinkLoop, 0},
  };
  // Attributes are compared only on rows that succeed; the 0 in failing rows is never checked.
  for (const Case& c : cases) {
    std::uint32_t attributes = 0;
    EXPECT_EQ(AttributesOf(c.name, attributes), c.result) << c.name;
    if (c.result == status::kOk) {
      EXPECT_EQ(attributes, c.attributes) << c.name;
    }
  }

  // Links that lead nowhere or into a loop are left out of listings.
  std::vector<platform::DirEntry> entries;
  // The listing is compared exactly, order included, with each name paired with its attribute bits
  // in decimal; la, lb, ldang and ldang2 must be absent.
  ASSERT_EQ(files.FindEntries(At("*"), entries), status::kOk);
  std::vector<std::string> listed;
  for (const auto& entry : entries) {
    listed.push_back(entry.name + " " + std::to_string(entry.attributes));
  }
  EXPECT_EQ(listed, (std::vector<std::string>{"lchain 1042", "ldir 1042", "lfile 36", "src 32",
                                              "target 18"}));
  Status result = status::kOk;
  // Listing through a link to a folder shows the target's contents.
  EXPECT_EQ(Names("ldir\\*", result), std::vector<std::string>{"t.txt"});
  // A name that matches only such links ends the search with "no more files".
  for (const char* pattern : {"ldang", "ldan*", "lda?g2"}) {
    EXPECT_TRUE(Names(pattern, result).empty()) << pattern;
    EXPECT_EQ(result, status::kNoMoreFiles) << pattern;
  }
  // A pattern that matches nothing at all ends with kFileNotFound, not kNoMoreFiles, so the two
  // statuses tell a match on broken links only from no match.
  EXPECT_TRUE(Names("zz*", result).empty());
  EXPECT_EQ(result, status::kFileNotFound);
}

TEST_F(LinkContract, WritesThroughALinkReachWhatItLeadsTo) {
  testing::ExpectOk(files.SetAttributes(At("target\\t.txt"), attr::kHidden));
  EXPECT_EQ(files.CopyFile(At("src"), At("lfile")), status::kOk);
  EXPECT_EQ(Read("target\\t.txt"), "source");
  // The copy replaces the target's bytes but keeps its own hidden bit and adds archive.
  EXPECT_EQ(Attributes("target\\t.txt"), attr::kHidden | attr::kArchive) << "the target's own kept";
  {
    std::unique_ptr<BinaryFile> file;
    ASSERT_EQ(files.Open(At("lfile"), OpenMode::kReadWrite, file), status::kOk);
    std::uint32_t done = 0;
    // One byte is written at offset 0 without truncating, so "source" becomes "Source".
    EXPECT_EQ(file->Write("S", 1, done), status::kOk);
  }
  EXPECT_EQ(Read("target\\t.txt"), "Source");
  EXPECT_EQ(files.SetAttributes(At("lfile"), attr::kSystem), status::kOk);
  EXPECT_EQ(Attributes("target\\t.txt"), attr::kSystem | attr::kArchive);

  EXPECT_EQ(files.CreateFolder(At("ldir\\sub")), status::kOk);
  Write("lchain\\sub\\new", "new");
  EXPECT_EQ(Read("target\\sub\\new"), "new");
  // The current folder keeps the path as given and does not resolve it through ldir.
  ASSERT_EQ(files.SetCurrentFolder(At("ldir\\sub")), status::kOk);
  EXPECT_EQ(files.CurrentFolder(), At("ldir\\sub")) << "the path as given";

  struct Case {
    const char* what;
    Status result;
    Status actual;
  };
  std::unique_ptr<BinaryFile> refused;
  // Every actual status is computed while the array is built, in row order, before any check runs;
  // refused is reused by several opens.
  const Case cases[] = {
      {"open a link to a folder", status::kAccessDenied,
       files.Open(At("ldir"), OpenMode::kRead, refused)},
      {"copy onto a link to a folder", status::kAccessDenied,
       files.CopyFile(At("src"), At("ldir"))},
      {"copy from a link that leads nowhere", status::kFileNotFound,
       files.CopyFile(At("ldang2"), At("copy"))},
      {"open a link that leads nowhere", status::kFileNotFound,
       files.Open(At("ldang2"), OpenMode::kReadWrite, refused)},
      {"attributes of a link that leads nowhere", status::kFileNotFound,
       files.SetAttributes(At("ldang2"), attr::kHidden)},
      {"create through a link that leads nowhere", status::kFileNotFound,
       files.Open(At("ldang2"), OpenMode::kCreateAlways, refused)},
      {"copy onto a loop", kLinkLoop, files.CopyFile(At("src"), At("la"))},
  };
  for (const Case& c : cases) EXPECT_EQ(c.actual, c.result) << c.what;
  // The failed copy from ldang2 left no file named copy behind.
  EXPECT_EQ(Attributes("copy"), 0xFFFFFFFF);

  // Onto a link that leads nowhere, Wine makes the file the link names.
  EXPECT_EQ(files.CopyFile(At("src"), At("ldang2")), status::kFileNotFound);
  // A copy onto a dangling link creates the file at the link's target, so "nothing" now exists.
  EXPECT_EQ(files.CopyFile(At("src"), At("ldang")), status::kOk);
  EXPECT_EQ(Read("nothing"), "source");
  // With "nothing" now a file, ldang2's target nothing\deeper fails as not a folder instead of not
  // found.
  EXPECT_EQ(files.CopyFile(At("src"), At("ldang2")), kNotAFolder) << "now a file is on its way";
  Link("ldang3", "nothing3");
  std::unique_ptr<BinaryFile> file;
  // kCreateAlways through a dangling link creates the target, which shows only the archive bit.
  EXPECT_EQ(files.Open(At("ldang3"), OpenMode::kCreateAlways, file), status::kOk);
  file.reset();
  EXPECT_EQ(Attributes("nothing3"), attr::kArchive);
}

TEST_F(LinkContract, NothingNewIsMadeWhereALinkHasTheName) {
  // Each name is already taken by a link, so create-new, copy-new and folder creation all refuse
  // it, even for dangling and looping links.
  for (const std::string name : {"lfile", "ldir", "ldang", "ldang2", "la"}) {
    std::unique_ptr<BinaryFile> file;
    EXPECT_EQ(files.Open(At(name), OpenMode::kCreateNew, file), status::kFileExists) << name;
    EXPECT_EQ(files.CopyFileNew(At("src"), At(name)), status::kFileExists) << name;
    EXPECT_EQ(files.CreateFolder(At(name)), status::kAlreadyExists) << name;
  }
  EXPECT_EQ(Read("target\\t.txt"), "target");
  EXPECT_EQ(Attributes("nothing"), 0xFFFFFFFF) << "nothing made through a link that leads nowhere";
  // ldang reads as absent because it is followed to nothing, although the loop above found its
  // name taken.
  EXPECT_EQ(Attributes("ldang"), 0xFFFFFFFF);

  // A copy from a link copies what it leads to.
  EXPECT_EQ(files.CopyFileNew(At("lfile"), At("copy")), status::kOk);
  EXPECT_EQ(Read("copy"), "target");
}

// Under Wine a delete or removal goes to what the link leads to and leaves
// the link, now leading nowhere.
TEST_F(LinkContract, DeletingThroughALinkHitsWhatItLeadsTo) {
  // ldir is not removed because target still holds t.txt; DeleteFile on a link to a folder is
  // refused outright.
  EXPECT_EQ(files.RemoveFolder(At("ldir")), status::kDirNotEmpty);
  EXPECT_EQ(files.RemoveFolder(At("lfile")), kNotAFolder);
  EXPECT_EQ(files.DeleteFile(At("ldir")), status::kAccessDenied);
  for (const char* name : {"ldang", "ldang2"}) {
    EXPECT_EQ(files.DeleteFile(At(name)), status::kFileNotFound) << name;
    EXPECT_EQ(files.RemoveFolder(At(name)), status::kFileNotFound) << name;
  }
  EXPECT_EQ(files.DeleteFile(At("la")), kLinkLoop);
  EXPECT_EQ(files.RemoveFolder(At("la")), kLinkLoop);
  EXPECT_EQ(Read("target\\t.txt"), "target") << "nothing went so far";

  // The delete follows lfile and removes t.txt; after that, Attributes on lfile fails, yet
  // NameTaken still sees the link.
  EXPECT_EQ(files.DeleteFile(At("lfile")), status::kOk);
  EXPECT_EQ(Attributes("target\\t.txt"), 0xFFFFFFFF);
  EXPECT_EQ(Attributes("lfile"), 0xFFFFFFFF);
  EXPECT_TRUE(NameTaken("lfile")) << "the link stays";

  // This succeeds only because t.txt was deleted above, leaving target empty.
  EXPECT_EQ(files.RemoveFolder(At("ldir")), status::kOk);
  EXPECT_EQ(Attributes("target"), 0xFFFFFFFF);
  EXPECT_TRUE(NameTaken("ldir")) << "the link stays";

  // A folder that holds only a link that leads nowhere looks empty, yet is not.
  ASSERT_EQ(files.CreateFolder(At("only")), status::kOk);
  Link("only\\l", "nothing");
  Status result = status::kOk;
  // The dangling link is left out of the listing, so the folder lists as empty, while removal
  // still counts the link.
  EXPECT_TRUE(Names("only\\*", result).empty());
  EXPECT_EQ(result, status::kFileNotFound);
  EXPECT_EQ(files.RemoveFolder(At("only")), status::kDirNotEmpty);
}

TEST_F(LinkContract, ReplaceFileReplacesALinkButMovesWhatALinkLeadsTo) {
  Write("new", "new");
  // ReplaceFile replaces the link itself when it is the destination, leaving its target untouched.
  EXPECT_EQ(files.ReplaceFile(At("new"), At("lfile")), status::kOk);
  EXPECT_EQ(Read("lfile"), "new");
  EXPECT_EQ(Read("target\\t.txt"), "target") << "the link went, not its target";

  Write("new", "new");
  EXPECT_EQ(files.ReplaceFile(At("new"), At("ldang")), status::kOk);
  EXPECT_EQ(Read("ldang"), "new");
  EXPECT_EQ(Attributes("nothing"), 0xFFFFFFFF);

  Write("new", "new");
  // A link to a folder cannot be replaced, and a dangling source is not found.
  EXPECT_EQ(files.ReplaceFile(At("new"), At("ldir")), status::kAccessDenied);
  EXPECT_EQ(files.ReplaceFile(At("ldang2"), At("x")), status::kFileNotFound);

  Link("l2", "target\\t.txt");
  // The source and the link's target are one file, so nothing changes.
  EXPECT_EQ(files.ReplaceFile(At("target\\t.txt"), At("l2")), status::kOk) << "onto itself";
  EXPECT_EQ(Read("target\\t.txt"), "target");
  EXPECT_EQ(Read("l2"), "target");

  // As the source, a link has its target moved: t.txt becomes "moved" and l2 is left dangling.
  EXPECT_EQ(files.ReplaceFile(At("l2"), At("moved")), status::kOk);
  EXPECT_EQ(Read("moved"), "target");
  EXPECT_EQ(Attributes("target\\t.txt"), 0xFFFFFFFF) << "the target moved";
  EXPECT_TRUE(NameTaken("l2")) << "the link stayed";
}

TEST_F(LinkContract, FindLinkNamesTheFirstLinkOnThePath) {
  struct Case {
    const char* path;
    Status result;
    const char* link;  // relative to the scratch folder; "" for none
  };
  const Case cases[] = {
      {"src", status::kOk, ""},
      {"target\\t.txt", status::kOk, ""},
      {"target\\missing\\deeper", status::kOk, ""},
      {"missing\\ldir", status::kOk, ""},
      {"lfile", status::kOk, "lfile"},
      {"lfile\\x", status::kOk, "lfile"},
      {"ldir", status::kOk, "ldir"},
      {"ldir\\", status::kOk, "ldir"},
      {"ldir\\t.txt", status::kOk, "ldir"},
      {"ldir\\missing\\deeper", status::kOk, "ldir"},
      {"LDIR\\T.TXT", status::kOk, "LDIR"},
      {"lchain\\t.txt", status::kOk, "lchain"},
      {"target\\..\\lfile", status::kOk, "lfile"},
      // Wine cannot tell a link that leads nowhere from a missing name.
      {"ldang", status::kOk, ""},
      {"ldang\\x", status::kOk, ""},
      {"la", kLinkLoop, ""},
      {"a<b", status::kInvalidName, ""},
  };
  for (const Case& c : cases) {
    // The "untouched" seed shows that FindLink always writes its output, clearing it to "" when no
    // link is found or the call fails.
    std::string link = "untouched";
    EXPECT_EQ(files.FindLink(At(c.path), link), c.result) << c.path;
    // The link comes back spelled as given, so "LDIR" stays upper case.
    EXPECT_EQ(link, *c.link ? At(c.link) : "") << c.path;
  }

  std::string link = "untouched";
  ASSERT_EQ(files.SetCurrentFolder(At("target")), status::kOk);
  // A relative path is resolved against the folder set just above.
  EXPECT_EQ(files.FindLink("..\\ldir\\t.txt", link), status::kOk);
  EXPECT_EQ(link, At("ldir")) << "a relative path, named in full";
  // A short prefix of the scratch path holds no link, so the result is cleared to "".
  EXPECT_EQ(files.FindLink(dir.substr(0, 3), link), status::kOk);
  EXPECT_EQ(link, "");
}

// Deeper than MAX_PATH and with names in other scripts, links are found as
// they are on a short plain path.
TEST_F(LinkContract, FindLinkDeepDownAndInAnyScript) {
  std::string folder = "target";
  // Five levels of names over 50 characters push the path past 300, which the assert below checks
  // before any case runs.
  for (int depth = 0; depth < 5; ++depth) {
    folder += "\\Папка Été " + std::string(50, 'x') + std::to_string(depth);
    ASSERT_EQ(files.CreateFolder(At(folder)), status::kOk);
  }
  Write(folder + "\\файл.txt", "deep");
  Link(folder + "\\ссылка.txt", folder + "\\файл.txt");
  // A link deep in the tree points back to target, so t.txt is reachable through it.
  Link(folder + "\\в папку", "target");
  ASSERT_GT(At(folder).size(), 300u);
  const std::pair<std::string, std::string> cases[] = {
      {folder + "\\файл.txt", ""},
      {folder + "\\ссылка.txt", folder + "\\ссылка.txt"},
      {folder + "\\в папку\\t.txt", folder + "\\в папку"},
  };
  for (const auto& [path, found] : cases) {
    std::string link = "untouched";
    EXPECT_EQ(files.FindLink(At(path), link), status::kOk) << path;
    EXPECT_EQ(link, found.empty() ? "" : At(found)) << path;
  }
}

}  // namespace
}  // namespace tolmarin::contract
