/*
 * Puts a verify::VerifyReport into the user's words for the message box. VerifyReportText picks
 * one message for each way the check can end, and uses NoLogText when no log could be trusted.
 * When the installation differs, it lists at most kMostDifferencesShown differences through
 * DifferenceText, then a count of the rest. Every sentence comes from ProgramText in the given
 * language, and lines are joined with "\r".
 */
#include "app/verify_words.h"

#include <cstddef>

#include "registry/product.h"
#include "texts/program_texts.h"
#include "ui/failure_words.h"
#include "ui/list_words.h"
#include "ui/log_words.h"

namespace tolmarin::app {

namespace {

// With 15 differences, 12 are listed and the closing line reports 3 more.
constexpr std::size_t kMostDifferencesShown = 12;

using DifferenceKind = verify::Difference::Kind;
using texts::ProgramText;
using texts::Text;

// Why there is no log to compare with.
std::string NoLogText(const uninstall::NoTrustedLog& why, int language) {
  using Why = uninstall::NoTrustedLog::Why;
  // The headline always comes first. Record, folder and missing or changed log reasons continue
  // after a space. Refused or unwritten logs start a new line with "\r".
  std::string cannot = ProgramText(Text::kVerifyCannot, language, {product::kProductName});
  switch (why.why) {
    // A record value that is not text and a missing folder share one reason, which names the
    // record key.
    case Why::kValueNotText:
    case Why::kNoFolder:
      return cannot + " " + ProgramText(Text::kVerifyWhyRecord, language, {product::kRecordKey});
    case Why::kNoLog:
      return cannot + " " + ProgramText(Text::kVerifyWhyNoLog, language, {why.path});
    case Why::kLogChanged:
      return cannot + " " + ProgramText(Text::kVerifyWhyLogChanged, language, {why.path});
    case Why::kLogRefused:
      return cannot + "\r" +
             ui::LogRefusedText(why.path, ui::LogRefusalWhy(why.refusal, language), language);
    case Why::kLinesNotWritten:
      return cannot + "\r" +
             ui::LogRefusedText(
                 why.path,
                 ProgramText(Text::kLogWhyNotWritten, language, {std::to_string(why.line)}),
                 language);
  }
  // Reached only when why.why holds none of the listed values, leaving the headline alone.
  return cannot;
}

}  // namespace

// For missing and changed files, the texture flag picks the texture wording. kEntryMoved also
// passes now and then as decimal numbers.
std::string DifferenceText(const verify::Difference& d, int language) {
  switch (d.kind) {
    case DifferenceKind::kMissing:
      return ProgramText(d.texture ? Text::kVerifyTextureMissing : Text::kVerifyMissing, language,
                         {d.path});
    case DifferenceKind::kChanged:
      return ProgramText(d.texture ? Text::kVerifyTextureChanged : Text::kVerifyChanged, language,
                         {d.path});
    case DifferenceKind::kLink:
      return ProgramText(Text::kVerifyLink, language, {d.path});
    case DifferenceKind::kNotLookedAt:
      return ProgramText(Text::kVerifyNotLookedAt, language,
                         {d.path, ui::FailureReason(d.status, language)});
    case DifferenceKind::kListRefused:
      return ProgramText(Text::kVerifyListRefused, language,
                         {d.path, ui::RefusalReason(d.refusal, language)});
    case DifferenceKind::kEntryMissing:
      return ProgramText(Text::kVerifyEntryMissing, language, {d.path, d.name});
    case DifferenceKind::kEntryChanged:
      return ProgramText(Text::kVerifyEntryChanged, language, {d.path, d.name});
    case DifferenceKind::kEntryMoved:
      return ProgramText(Text::kVerifyEntryMoved, language,
                         {d.path, d.name, std::to_string(d.now), std::to_string(d.then)});
    case DifferenceKind::kPatchGone:
      return ProgramText(Text::kVerifyPatchGone, language, {d.path});
    case DifferenceKind::kPatchUnknown:
      return ProgramText(Text::kVerifyPatchUnknown, language, {d.path});
    case DifferenceKind::kValueMissing:
      return ProgramText(Text::kVerifyValueMissing, language, {d.name, d.path});
    case DifferenceKind::kValueChanged:
      return ProgramText(Text::kVerifyValueChanged, language, {d.name, d.path});
    case DifferenceKind::kEntryGone:
      return ProgramText(Text::kVerifyEntryGone, language, {d.path});
  }
  // A kind outside the switch gives an empty line.
  return {};
}

std::string VerifyReportText(const verify::VerifyReport& report, int language) {
  using End = verify::VerifyEnd;
  const char* product = product::kProductName;
  // Every end but kDiffers is a single message. kDiffers breaks out to build the list below.
  switch (report.end) {
    case End::kWhole:
      return ProgramText(Text::kVerifyWhole, language, {product, report.installFolder});
    case End::kNotInstalled:
      return ProgramText(Text::kVerifyNotInstalled, language, {product});
    case End::kStaleEntry:
      return ProgramText(Text::kVerifyStaleEntry, language, {product});
    case End::kUnfinished:
      return ProgramText(Text::kVerifyUnfinished, language, {product});
    case End::kNoTrustedLog:
      return NoLogText(report.why, language);
    case End::kDiffers:
      break;
  }
  const auto& lines = report.differences;
  // An empty line between the headline and the differences, as the
  // uninstall's report has.
  std::string text =
      ProgramText(Text::kVerifyDiffers, language, {product, report.installFolder}) + "\r";
  for (std::size_t i = 0; i < lines.size() && i < kMostDifferencesShown; ++i) {
    text += "\r" + DifferenceText(lines[i], language);
  }
  // With 20 differences, this appends the kRemovalMore text with "8".
  if (lines.size() > kMostDifferencesShown) {
    text += "\r" + ProgramText(Text::kRemovalMore, language,
                               {std::to_string(lines.size() - kMostDifferencesShown)});
  }
  return text;
}

}  // namespace tolmarin::app
