/*
 * Puts into words, in the user's language, why a scenery list cannot be handled, working from the
 * fault that a format check reports, and shows the result in a stop box. RefusalReason fills each
 * fault's text with the section, the number found and the limit as decimal strings. Where a fault
 * needs it, the text also names the part of the list or the byte range. For a ListRefusal, a
 * missing room for an area is reported ahead of any format fault.
 */
#include "ui/list_words.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>

#include "scenerylist/scenery_list.h"
#include "texts/program_texts.h"

namespace tolmarin::ui {

namespace {

// What a section holds, after a count.
texts::Text EntriesOf(int section) {
  // Sections 3, 4 and 5 hold values, areas and records; any other section number is worded as
  // texts.
  switch (section) {
    case 3:
      return texts::Text::kListValues;
    case 4:
      return texts::Text::kListAreas;
    case 5:
      return texts::Text::kListRecords;
    default:
      return texts::Text::kListTexts;
  }
}

texts::Text PartOf(scenerylist::Field field) {
  using texts::Text;
  // kNone is worded like the second header value, and so is any value outside the enumerators,
  // through the return after the switch.
  switch (field) {
    case scenerylist::Field::kNone:
    case scenerylist::Field::kHeaderValue2:
      return Text::kListPartHeaderValue2;
    case scenerylist::Field::kSectionText:
      return Text::kListPartSectionText;
    case scenerylist::Field::kValue:
      return Text::kListPartValue;
    case scenerylist::Field::kText:
      return Text::kListPartText;
    case scenerylist::Field::kAreaNumber1:
      return Text::kListPartAreaNumber1;
    case scenerylist::Field::kAreaNumber2:
      return Text::kListPartAreaNumber2;
    case scenerylist::Field::kAreaPath:
      return Text::kListPartAreaPath;
    case scenerylist::Field::kAreaTitle:
      return Text::kListPartAreaTitle;
    case scenerylist::Field::kRecordNumber1:
      return Text::kListPartRecordNumber1;
    case scenerylist::Field::kRecordNumber2:
      return Text::kListPartRecordNumber2;
    case scenerylist::Field::kRecordNumber3:
      return Text::kListPartRecordNumber3;
    case scenerylist::Field::kRecordNumber4:
      return Text::kListPartRecordNumber4;
    case scenerylist::Field::kRecordText1:
      return Text::kListPartRecordText1;
    case scenerylist::Field::kRecordText2:
      return Text::kListPartRecordText2;
  }
  return Text::kListPartHeaderValue2;
}

}  // namespace

std::string RefusalReason(const scenerylist::FormatResult& result, int language) {
  using texts::Text;
  const auto say = [language](Text text, std::initializer_list<std::string_view> args = {}) {
    return texts::ProgramText(text, language, args);
  };
  const auto number = [](auto value) { return std::to_string(value); };
  const auto bytes = [&](const scenerylist::SectionExtent& extent) {
    // Extents are half-open: an extent one byte long is named as a single byte, and begin 10 with
    // end 14 is named as bytes 10 to 13.
    if (extent.end - extent.begin == 1) return say(Text::kListByte, {number(extent.begin)});
    return say(Text::kListBytes, {number(extent.begin), number(extent.end - 1)});
  };
  // The part of the list a number or text is in: a section's own text is
  // named by the section, every other part by its index.
  const auto part = [&] {
    // A section's own text in section 2 is named with 2, while a value at index 7 is named with 7
    // whatever section it is in.
    return say(
        PartOf(result.field),
        {number(result.field == scenerylist::Field::kSectionText ? result.section : result.index)});
  };
  // Every number is turned into a string once, even for faults whose text does not use it.
  const std::string section = number(result.section);
  const std::string found = number(result.number);
  const std::string limit = number(result.limit);
  switch (result.fault) {
    case scenerylist::Fault::kNone:
      return {};
    case scenerylist::Fault::kFileTooLong:
      return say(Text::kListFileTooLong, {found, limit});
    case scenerylist::Fault::kFileTooShort:
      return say(Text::kListFileTooShort, {found});
    case scenerylist::Fault::kOffsetOutsideFile:
      return say(Text::kListOffsetOutsideFile, {section, found, limit});
    case scenerylist::Fault::kOffsetInHeader:
      return say(Text::kListOffsetInHeader, {section, found, limit});
    case scenerylist::Fault::kRunsPastEnd:
      return say(Text::kListRunsPastEnd, {section});
    case scenerylist::Fault::kTooManyEntries:
      // The last argument is itself a translated word, naming what the section holds.
      return say(Text::kListTooManyEntries, {section, limit, say(EntriesOf(result.section))});
    case scenerylist::Fault::kValueTooHigh:
      return say(Text::kListValueTooHigh, {section, found, limit});
    case scenerylist::Fault::kSectionsOverlap:
      // The pair is given lower section first, then the reported section with its bytes, then the
      // other section with its bytes: sections 5 and 3 give "3", "5", then section 5's range and
      // section 3's range.
      return say(Text::kListSectionsOverlap,
                 {number(std::min(result.section, result.otherSection)),
                  number(std::max(result.section, result.otherSection)), section,
                  bytes(result.extent), number(result.otherSection), bytes(result.otherExtent)});
    case scenerylist::Fault::kStrayByte:
      return say(Text::kListStrayByte, {found});
    case scenerylist::Fault::kCountOutOfRange:
      return say(Text::kListCountOutOfRange,
                 {section, found, say(EntriesOf(result.section)), limit});
    case scenerylist::Fault::kNotAByte:
      return say(Text::kListNotAByte, {part(), found});
    case scenerylist::Fault::kNotAWord:
      return say(Text::kListNotAWord, {part(), found});
    case scenerylist::Fault::kValueOutOfRange:
      return say(Text::kListValueOutOfRange, {part(), found, limit});
    case scenerylist::Fault::kZeroInText:
      return say(Text::kListZeroInText, {part()});
    case scenerylist::Fault::kNewListTooLong:
      return say(Text::kListNewTooLong, {found, limit});
  }
  // Reached only for a fault value outside the enumerators, which gets an empty reason.
  return {};
}

std::string RefusalReason(const scenerylist::ListRefusal& refusal, int language) {
  // A list with no room for an area is worded with kMaxAreas and the name that did not fit,
  // whatever the format result says.
  if (!refusal.noRoomFor.empty()) {
    return texts::ProgramText(texts::Text::kListNoRoom, language,
                              {std::to_string(scenerylist::kMaxAreas), refusal.noRoomFor});
  }
  return RefusalReason(refusal.result, language);
}

void ShowListRefusal(platform::MessageBoxes& boxes, int language,
                     const scenerylist::ListRefusal& refusal) {
  // The box's answer is not used; the message carries the list's path and the reason.
  boxes.Show(texts::ProgramText(texts::Text::kListCannotBeHandled, language,
                                {refusal.path, RefusalReason(refusal, language)}),
             platform::mb::kStopOk, texts::ProgramText(texts::Text::kListTitle, language));
}

}  // namespace tolmarin::ui
