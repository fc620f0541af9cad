// What refused an install, what stopped it on its way with how that was
// put back, and the box an install ends with, as the user reads them.
#include "app/install_words.h"

#include <gtest/gtest.h>

#include "lang/message_table.h"
#include "platform/memory/scripted_message_boxes.h"
#include "registry/product.h"

namespace tolmarin::app::install_words_test {
namespace {

namespace st = platform::status;
using install::InstallEnd;
using install::InstallOutcome;
using install::InstallRefusal;
using install::InstallStop;
using install::InstallUndo;
using Kind = InstallRefusal::Kind;
using StopKind = InstallStop::Kind;

constexpr char kUndone[] = "The installation could not be completed: ";
constexpr char kAllBack[] = ".\rEverything it had changed has been put back as it was.";

InstallStop Stopped(StopKind kind, std::string path = {}, std::string name = {},
                    std::string key = {}) {
  return InstallStop{kind, {}, std::move(path), std::move(name), std::move(key)};
}

InstallStop StepStopped(work::StepKind kind, std::vector<std::string> paths,
                        platform::Status status, std::string link = {}) {
  return InstallStop{StopKind::kStep,
                     work::CopyOutcome{false, {kind, std::move(paths)}, status, false, link}};
}

TEST(InstallRefusalText, NamesEachRefusalWithItsPath) {
  const lang::LanguageTexts texts;
  const lang::Wording words(texts, 0);
  const struct {
    InstallRefusal refusal;
    std::string text;
  } cases[] = {
      {{Kind::kNone}, ""},
      {{Kind::kNoSimulator}, words.Message(19)},
      {{Kind::kNoSceneryList, "C:\\FS95"}, words.Message(5) + " C:\\FS95"},
      {{Kind::kNoSpace, "D:\\Orvanne"}, words.Message(12) + " D:\\Orvanne\r" + words.Message(13)},
      {{Kind::kThroughLink, "C:\\L"},
       "C:\\L is a link to another place (a symbolic link, a junction or a mount point). The "
       "program does not write or delete through links, so the installation was not started; "
       "nothing was changed."},
      {{Kind::kDestinationNotUsable, "D:\\Orvanne"},
       words.Say(texts::Text::kDestinationNotUsable, {"D:\\Orvanne"})},
      {{Kind::kFolderNotInCodePage, "D:\\Orvanne"},
       words.Say(texts::Text::kFolderNotInCodePage, {"D:\\Orvanne"})},
      {{Kind::kPackageFolderUnreadable, "E:\\FALL\\", st::kAccessDenied},
       "The package folder E:\\FALL\\ could not be read: access is denied (it may be "
       "read-only). Nothing was changed."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(InstallRefusalText(c.refusal, words), c.text);
  }
}

// Each stop on the way named in the closing box of an undo that put
// everything back.
TEST(InstallUndoText, NamesWhatStoppedTheWork) {
  const lang::LanguageTexts texts;
  const lang::Wording words(texts, 0);
  const std::string list = "C:\\FS95\\scenery\\world.vis";
  const std::string link =
      "C:\\FS95\\scenery is a link to another place (a symbolic link, a "
      "junction or a mount point), which the program does not write or "
      "delete through";
  const struct {
    InstallStop stop;
    std::string what;
  } cases[] = {
      {StepStopped(work::StepKind::kCopy, {"D:\\Pkg\\A.BGL", "C:\\FS95\\A.BGL"}, st::kDiskFull),
       "copying D:\\Pkg\\A.BGL to C:\\FS95\\A.BGL: the disk is full"},
      {StepStopped(work::StepKind::kWriteList, {list}, st::kOk, "C:\\FS95\\scenery"),
       "the scenery list " + list + " could not be written: " + link},
      {StepStopped(work::StepKind::kKeepList, {list, "C:\\FS95\\Orvanne\\b\\1"}, st::kDiskFull),
       "a copy of the scenery list " + list +
           " could not be written to C:\\FS95\\Orvanne\\b\\1: the disk is full"},
      {StepStopped(work::StepKind::kLog, {"C:\\FS95\\Orvanne\\t.log"}, st::kAccessDenied),
       "writing the installation log C:\\FS95\\Orvanne\\t.log: access is denied (it may be "
       "read-only)"},
      {StepStopped(work::StepKind::kBegin, {"C:\\FS95\\Orvanne"}, st::kDiskFull),
       "starting the installation in C:\\FS95\\Orvanne: the disk is full"},
      {StepStopped(work::StepKind::kBegin, {"C:\\FS95\\Orvanne"}, st::kAccessDenied,
                   "C:\\FS95\\scenery"),
       "starting the installation in C:\\FS95\\Orvanne: " + link},
      {Stopped(StopKind::kListNotTaken, list),
       "the scenery list " + list + " could not take the scenery"},
      {Stopped(StopKind::kListGone, list), "the scenery list " + list + " is no longer there"},
      {Stopped(StopKind::kValueNotWritten, {}, "Season", "SOFTWARE\\X"),
       "the registry value \"Season\" of HKEY_LOCAL_MACHINE\\SOFTWARE\\X could not be written "
       "(writing there may need an administrator)"},
      {Stopped(StopKind::kKeyNotWritten, {}, {}, "SOFTWARE\\X\\Unfinished"),
       "the registry key HKEY_LOCAL_MACHINE\\SOFTWARE\\X\\Unfinished could not be written "
       "(writing there may need an administrator)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(InstallUndoText(c.stop, {}, words), kUndone + c.what + kAllBack);
  }
}

// What the undo could not put back, a log behind a link and a log gone each
// change the closing box; the user's own stop is named as theirs.
TEST(InstallUndoText, SaysWhatCouldNotBePutBack) {
  const lang::LanguageTexts texts;
  const lang::Wording words(texts, 0);
  const InstallStop full =
      StepStopped(work::StepKind::kCopy, {"D:\\Pkg\\A", "C:\\S\\A"}, st::kDiskFull);
  const std::string what = "copying D:\\Pkg\\A to C:\\S\\A: the disk is full";
  const InstallStop byUser = Stopped(StopKind::kByUser);
  log::UnfinishedWork unfinished{log::WorkKind::kInstall, 0, "C:\\S", "C:\\S\\t.log", "id"};
  log::UndoReport stayed;
  stayed.lines.push_back({log::UndoTrouble::kNotDeleted, "C:\\S\\A", st::kAccessDenied});
  log::UndoReport gone;
  gone.logGone = true;
  const std::string notAll =
      ".\rNot everything it had changed could be put back:\rC:\\S\\A could not be deleted: "
      "access is denied (it may be read-only).\rThe program will try again when it is next "
      "started.";
  const std::string behindLink =
      ".\rIts installation log C:\\S\\t.log now lies behind C:\\S, a link to another place, so "
      "nothing was put back through it. The program will try again when it is next started.";
  const struct {
    const char* label;
    InstallStop stop;
    InstallUndo undo;
    std::string text;
  } cases[] = {
      {"all put back, stopped by the user",
       byUser,
       {{}, unfinished},
       "The installation was stopped. Everything it had changed has been put back as it was."},
      {"not all put back", full, {{}, unfinished, stayed}, kUndone + what + notAll},
      {"not all put back, stopped by the user",
       byUser,
       {{}, unfinished, stayed},
       kUndone + std::string("you stopped it") + notAll},
      {"log behind a link", full, {"C:\\S", unfinished}, kUndone + what + behindLink},
      {"log behind a link, stopped by the user",
       byUser,
       {"C:\\S", unfinished},
       kUndone + std::string("you stopped it") + behindLink},
      {"log gone",
       full,
       {{}, unfinished, gone},
       "An installation of " + std::string(product::kProductName) +
           " was interrupted before it was complete, and its installation log C:\\S\\t.log is "
           "gone, so what it had changed could not be put back.\rFiles it copied into the "
           "simulator's folders may be there too. Remove by hand what you no longer need."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(InstallUndoText(c.stop, c.undo, words), c.text);
  }
}

TEST(TellInstallOutcome, ShowsARefusalAStopOrTheInstalledFolderAndSeason) {
  const lang::LanguageTexts texts;
  const lang::Wording words(texts, 0);
  const std::array<std::string, 5> seasons = {"", "Winter", "Spring", "Summer", "Fall"};
  const std::string& title = words.Message(14);
  const struct {
    InstallOutcome outcome;
    std::vector<platform::memory::ShownBox> boxes;
  } cases[] = {
      {{InstallEnd::kEndProgram, {Kind::kNoSimulator}},
       {{words.Message(19), platform::mb::kStopOk, title}}},
      {{InstallEnd::kNotStarted, {Kind::kNoSceneryList, "C:\\FS95"}},
       {{words.Message(5) + " C:\\FS95", platform::mb::kStopOk, title}}},
      {{InstallEnd::kInstalled, {}, "C:\\FS95\\Orvanne", 3},
       {{words.Message(17) + " C:\\FS95\\Orvanne\r" + words.Message(18) + " : Summer",
         platform::mb::kOk, title}}},
      {{InstallEnd::kUndone, {}, "C:\\FS95\\Orvanne", 3, Stopped(StopKind::kListGone, "C:\\L")},
       {{kUndone + std::string("the scenery list C:\\L is no longer there") + kAllBack,
         platform::mb::kStopOk, title}}},
      // The user gave up on the scenery list during the work: the undo is
      // told before the program ends.
      {{InstallEnd::kEndProgram, {}, {}, 0, Stopped(StopKind::kListNotTaken, "C:\\L")},
       {{kUndone + std::string("the scenery list C:\\L could not take the scenery") + kAllBack,
         platform::mb::kStopOk, title}}},
      {{InstallEnd::kStopped, {}, {}, 0, Stopped(StopKind::kByUser)},
       {{"The installation was stopped. Everything it had changed has been put back as it was.",
         platform::mb::kStopOk, title}}},
      // Told as they happened, or asked: nothing more to show.
      {{InstallEnd::kNotStarted}, {}},
      {{InstallEnd::kDeclined}, {}},
      {{InstallEnd::kConfirmed}, {}},
  };
  for (const auto& c : cases) {
    platform::memory::ScriptedMessageBoxes boxes;
    TellInstallOutcome(boxes, words, c.outcome, seasons);
    ASSERT_EQ(boxes.Shown().size(), c.boxes.size());
    for (std::size_t i = 0; i < c.boxes.size(); ++i) {
      EXPECT_EQ(boxes.Shown()[i].text, c.boxes[i].text);
      EXPECT_EQ(boxes.Shown()[i].style, c.boxes[i].style);
      EXPECT_EQ(boxes.Shown()[i].title, c.boxes[i].title);
    }
  }
}

}  // namespace
}  // namespace tolmarin::app::install_words_test
