#include "app/install_words.h"

#include <cstddef>

#include "ui/failure_words.h"

namespace tolmarin::app {

using texts::Text;
using Kind = install::InstallRefusal::Kind;

// Turns an install outcome into what the user reads. InstallRefusalText maps a refusal kind to its
// message, filling in the refused path and, for an unreadable package folder, the reason.
// TellInstallOutcome shows a refusal in a stop box. After an install it shows an OK box with the
// folder and the season's name; any other end shows nothing.
std::string InstallRefusalText(const install::InstallRefusal& refusal, const lang::Wording& words) {
  switch (refusal.kind) {
    case Kind::kNone:
      return {};
    case Kind::kNoSimulator:
      return words.Message(19);
    case Kind::kNoSceneryList:
      return words.Message(5) + " " + refusal.path;
    case Kind::kNoSpace:
      // The no-space text spans two lines: Message(12) with the path, then Message(13) after the
      // carriage return.
      return words.Message(12) + " " + refusal.path + "\r" + words.Message(13);
    case Kind::kThroughLink:
      return words.Say(Text::kLinkRefused, {refusal.path});
    case Kind::kDestinationNotUsable:
      return words.Say(Text::kDestinationNotUsable, {refusal.path});
    case Kind::kFolderNotInCodePage:
      return words.Say(Text::kFolderNotInCodePage, {refusal.path});
    case Kind::kPackageFolderUnreadable:
      return words.Say(Text::kPackageFolderUnreadable,
                       {refusal.path, ui::FailureReason(refusal.status, words.Language())});
  }
  // Reached only for a kind outside the listed ones, which yields an empty text.
  return {};
}

void TellInstallOutcome(platform::MessageBoxes& boxes, const lang::Wording& words,
                        const install::InstallOutcome& outcome,
                        const std::array<std::string, 5>& seasonNames) {
  const std::string& title = words.Message(14);
  // A refusal is shown whatever the end, and nothing further is shown after it.
  if (outcome.refusal.kind != Kind::kNone) {
    boxes.Show(InstallRefusalText(outcome.refusal, words), platform::mb::kStopOk, title);
    return;
  }
  if (outcome.end != install::InstallEnd::kInstalled) return;
  // The season indexes the names when it is below their count. For example, season 2 shows
  // seasonNames[2], while 7 leaves nothing after the colon.
  const auto season = static_cast<std::size_t>(outcome.season);
  boxes.Show(words.Message(17) + " " + outcome.installFolder + "\r" + words.Message(18) + " : " +
                 (season < seasonNames.size() ? seasonNames[season] : std::string()),
             platform::mb::kOk, title);
}

}  // namespace tolmarin::app
