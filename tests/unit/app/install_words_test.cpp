// What refused an install, and the box an install ends with, as the user
// reads them.
#include "app/install_words.h"

#include <gtest/gtest.h>

#include "lang/message_table.h"
#include "platform/memory/scripted_message_boxes.h"

namespace tolmarin::app {
namespace {

namespace st = platform::status;
using install::InstallEnd;
using install::InstallOutcome;
using install::InstallRefusal;
using Kind = InstallRefusal::Kind;

// Each case pairs a refusal with the exact text the user reads. kNone gives an empty string. Cases
// built from Message or Say hold for any table contents. The link and package-folder cases check
// fixed English wording. For kNoSpace, the path follows message 12 after a space, and a carriage
// return then leads to message 13.
TEST(InstallRefusalText, NamesEachRefusalWithItsPath) {
  const lang::LanguageTexts texts;
  // The expected texts below come from this same Wording (language 0), so the test checks how
  // InstallRefusalText assembles them, not what the messages say.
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
    // Tags any failure with the expected text, so the failing case is identified inside the loop.
    SCOPED_TRACE(c.text);
    EXPECT_EQ(InstallRefusalText(c.refusal, words), c.text);
  }
}

// A box appears only for an end that has something left to tell. kEndProgram, and kNotStarted when
// it carries a refusal, show the refusal with a stop style. kInstalled shows the folder and the
// season name. kNotStarted without a refusal shows nothing.
TEST(TellInstallOutcome, ShowsARefusalOrTheInstalledFolderAndSeasonOnly) {
  const lang::LanguageTexts texts;
  const lang::Wording words(texts, 0);
  // Slot 0 is empty so that a season number indexes its name directly; the installed case's season
  // 3 reads "Summer".
  const std::array<std::string, 5> seasons = {"", "Winter", "Spring", "Summer", "Fall"};
  // Every box, refusal or success, is titled with message 14.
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
      // Told as they happened, or asked: nothing more to show.
      {{InstallEnd::kNotStarted}, {}},
      {{InstallEnd::kUndone}, {}},
      {{InstallEnd::kStopped}, {}},
      {{InstallEnd::kDeclined}, {}},
      {{InstallEnd::kConfirmed}, {}},
  };
  for (const auto& c : cases) {
    // A fresh recorder per case, so Shown() holds only this case's boxes.
    platform::memory::ScriptedMessageBoxes boxes;
    TellInstallOutcome(boxes, words, c.outcome, seasons);
    // Asserted first so the loop below never indexes past a shorter list of shown boxes.
    ASSERT_EQ(boxes.Shown().size(), c.boxes.size());
    for (std::size_t i = 0; i < c.boxes.size(); ++i) {
      EXPECT_EQ(boxes.Shown()[i].text, c.boxes[i].text);
      EXPECT_EQ(boxes.Shown()[i].style, c.boxes[i].style);
      EXPECT_EQ(boxes.Shown()[i].title, c.boxes[i].title);
    }
  }
}

}  // namespace
}  // namespace tolmarin::app
