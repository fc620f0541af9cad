// What stopped a season change, as its closing box names it.
#include "app/season_words.h"

#include <gtest/gtest.h>

#include "lang/message_table.h"

namespace tolmarin::app {
namespace {

namespace st = platform::status;
using Kind = seasons::SeasonStop::Kind;

// Each case pairs a stop and a language index with the exact text expected. kNone gives an empty
// string, and language 1 gives the Italian wording of the same stop.
TEST(SeasonStopText, NamesWhatStoppedTheChange) {
  const lang::LanguageTexts texts;
  struct Case {
    seasons::SeasonStop stop;
    int language;
    std::string text;
  };
  // Only a copy stop carries an outcome: its step's two paths and its status make the text
  // "copying A to B: access is denied (it may be read-only)".
  work::CopyOutcome copy;
  copy.completed = false;
  copy.step = {work::StepKind::kCopy, {"A", "B"}};
  copy.status = st::kAccessDenied;
  const Case cases[] = {
      {{Kind::kNone}, 0, ""},
      {{Kind::kByUser}, 0, "you stopped it"},
      {{Kind::kByUser}, 1, "interruzione richiesta dall'utente"},
      {{Kind::kCopy, copy}, 0, "copying A to B: access is denied (it may be read-only)"},
      {{Kind::kValueNotWritten, {}, "Season"},
       0,
       "the registry value \"Season\" of HKEY_LOCAL_MACHINE\\SOFTWARE\\Ostrel\\Durirezo Orvanne "
       "could not be written (writing there may need an administrator)"},
      {{Kind::kPointerNotWritten},
       0,
       "the registry key HKEY_LOCAL_MACHINE\\SOFTWARE\\Ostrel\\Tolmarin could not be written "
       "(writing there may need an administrator)"},
      {{Kind::kLog, {}, {}, "C:\\FS95\\Orvanne\\ORVANNE.LOG", st::kAccessDenied},
       0,
       "writing the installation log C:\\FS95\\Orvanne\\ORVANNE.LOG: access is denied (it may "
       "be read-only)"},
  };
  for (const Case& c : cases) {
    // Traces the expected text so that a failing case names itself in the output.
    SCOPED_TRACE(c.text);
    EXPECT_EQ(SeasonStopText(c.stop, lang::Wording(texts, c.language)), c.text);
  }
}

}  // namespace
}  // namespace tolmarin::app
