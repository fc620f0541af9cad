/*
 * Turns the scenery list's bytes into a SceneryList and back, refusing anything that would not
 * survive the round trip. ParseSceneryList reads the header's offsets and follows each one to its
 * section through a ByteCursor, noting the bytes each section took. It then refuses sections that
 * overlap or non-zero bytes between them, and only after that replaces the caller's list.
 * FormatSceneryList first runs CheckSceneryList, whose ListChecker keeps the first fault it finds.
 * It then lays the sections out after a zeroed header and fills the header in last, once every
 * offset and the length are known. Each refusal is a FormatResult holding numbers, not texts.
 */
#include "scenerylist/scenery_list_format.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

namespace tolmarin::scenerylist {

namespace {

// The reader and the writer both use these tags in sections 4, 5 and 6: an entry tag starts each
// entry and the end tag closes the section.
constexpr std::uint8_t kEndTag = 0;
constexpr std::uint8_t kEntryTag = 1;

// Each helper builds on the one before: Refuse sets the fault and clears ok, the overload adds
// number and limit, and InSection adds the section.
FormatResult Refuse(Fault fault) {
  FormatResult result;
  result.ok = false;
  result.fault = fault;
  return result;
}

FormatResult Refuse(Fault fault, std::int64_t number, std::int64_t limit = 0) {
  FormatResult result = Refuse(fault);
  result.number = number;
  result.limit = limit;
  return result;
}

FormatResult InSection(Fault fault, int section, std::int64_t number = 0, std::int64_t limit = 0) {
  FormatResult result = Refuse(fault, number, limit);
  result.section = section;
  return result;
}

FormatResult PastEnd(int section) { return InSection(Fault::kRunsPastEnd, section); }

// The tag loop shared by sections 4, 5 and 6: reads tags until a 0, calls
// `readEntry` after each 1 and passes over any other byte on its own.
template <typename ReadEntry>
FormatResult ReadTaggedEntries(ByteCursor& cursor, int section, int limit, std::int16_t& count,
                               ReadEntry readEntry) {
  count = 0;
  for (;;) {
    std::uint8_t tag = 0;
    if (!ReadByte(cursor, tag)) return PastEnd(section);
    if (tag == kEndTag) return {};
    // A byte that is neither tag is read over without a refusal.
    if (tag != kEntryTag) continue;
    // The check comes before the increment. With limit 3, a fourth entry tag finds count already
    // at 3 and is refused, so readEntry never gets an index past the array.
    if (count == limit) return InSection(Fault::kTooManyEntries, section, 0, limit);
    ++count;
    // The entry's index is the new count, so the first entry goes to index 1. An entry cut short
    // by the file's end is reported as running past the end.
    if (!readEntry(count)) return PastEnd(section);
  }
}

// Widens one byte into a 16-bit field, so area and record numbers read back as 0 to 255.
bool ReadSmall(ByteCursor& cursor, std::int16_t& value) {
  std::uint8_t byte = 0;
  if (!ReadByte(cursor, byte)) return false;
  value = byte;
  return true;
}

// A byte read for two sections means a damaged header: written back, the
// same bytes would become two different things, or areas would be lost.
FormatResult CheckSectionsApart(const SectionExtents& extents) {
  // Sections are sorted by where the reader began them, ties going to the lower number, so the
  // result does not depend on the order in which they were read.
  std::array<int, kSectionCount> sections{};
  for (int n = 1; n <= kSectionCount; ++n) sections[n - 1] = n;
  std::sort(sections.begin(), sections.end(), [&](int a, int b) {
    return extents[a].begin != extents[b].begin ? extents[a].begin < extents[b].begin : a < b;
  });
  // In offset order, any overlap shows between neighbours.
  for (std::size_t i = 0; i + 1 < sections.size(); ++i) {
    const int first = sections[i];
    const int second = sections[i + 1];
    // Example: if section 1 took 36..40 and section 2 begins at 38, then 38 < 40. Section 1 is
    // reported, with section 2 as the other, and both extents are attached.
    if (extents[second].begin < extents[first].end) {
      FormatResult result = InSection(Fault::kSectionsOverlap, first);
      result.extent = extents[first];
      result.otherSection = second;
      result.otherExtent = extents[second];
      return result;
    }
  }
  return {};
}

// Between the header and the end of the last section, a byte that belongs
// to no section must be zero (padding after a text, say): anything else is
// the remains of a section whose offset was moved into its own entries, and
// writing the list back would lose them. Bytes after the last section are
// left alone, as a length word that differs from the file's is.
FormatResult CheckGapsEmpty(std::span<const std::uint8_t> bytes, const SectionExtents& extents) {
  // The scan ends at the furthest section end, whichever section that is. Bytes after it are not
  // looked at.
  std::size_t last = kHeaderSize;
  for (int n = 1; n <= kSectionCount; ++n) last = std::max(last, extents[n].end);
  for (std::size_t at = kHeaderSize; at < last; ++at) {
    bool inSection = false;
    // Each position is tested against all six extents, and the test stops at the first that holds
    // it.
    for (int n = 1; n <= kSectionCount && !inSection; ++n) {
      inSection = at >= extents[n].begin && at < extents[n].end;
    }
    if (!inSection && bytes[at] != 0) {
      // Example: a 0x05 at position 40, between a section ending at 40 and one beginning at 42, is
      // refused with number 40.
      return Refuse(Fault::kStrayByte, static_cast<std::int64_t>(at));
    }
  }
  return {};
}

// The part of a list a number or text was found in.
struct Where {
  Field field;
  // Stays 0 for parts that are not one of a counted set, such as the header value and the section
  // texts.
  int index = 0;
  int section = 0;
};

// Finds the first part of a list that the file cannot hold or our reader
// would not take back.
class ListChecker {
 public:
  // Whether `count` can be used to walk its array.
  bool Count(std::int16_t count, int limit, int section) {
    // A count outside 0..limit is noted and false is returned. The caller then skips the loop over
    // its entries, so a bad count never indexes the arrays.
    if (count >= 0 && count <= limit) return true;
    Note(InSection(Fault::kCountOutOfRange, section, count, limit));
    return false;
  }
  void Byte(std::int32_t value, Where where) {
    if (value < 0 || value > 0xFF) Note(At(Fault::kNotAByte, where, value));
  }
  void Word(std::int32_t value, Where where) {
    if (value < 0 || value > 0xFFFF) Note(At(Fault::kNotAWord, where, value));
  }
  void Value(std::int32_t value, Where where) {
    // Zero is excluded because the reader takes a zero word as the end of section 3. A zero value
    // would cut the list short when it is read back.
    if (value < 1 || value > kMaxValue) Note(At(Fault::kValueOutOfRange, where, value, kMaxValue));
  }
  void Text(const std::string& text, Where where) {
    // A zero byte inside a text would end the text early when it is read back, so the rest would
    // be read as the following fields.
    if (text.find('\0') != std::string::npos) Note(At(Fault::kZeroInText, where));
  }
  FormatResult Result() const { return result_; }

 private:
  static FormatResult At(Fault fault, Where where, std::int64_t number = 0,
                         std::int64_t limit = 0) {
    FormatResult result = InSection(fault, where.section, number, limit);
    result.field = where.field;
    result.index = where.index;
    return result;
  }
  // The first fault found is the one reported.
  void Note(const FormatResult& result) {
    // result_ starts ok, so only the first fault is kept. Later checks still run but cannot
    // replace it, which means the call order in CheckSceneryList decides which fault is reported.
    if (result_.ok) result_ = result;
  }
  FormatResult result_;
};

}  // namespace

bool ByteCursor::Seek(std::size_t position) {
  // Position equal to the size is allowed; from there every read fails.
  if (position > bytes_.size()) return false;
  position_ = position;
  return true;
}

bool ReadByte(ByteCursor& cursor, std::uint8_t& value) {
  // position_ never passes the size, so the subtraction cannot wrap.
  if (cursor.bytes_.size() - cursor.position_ < 1) return false;
  value = cursor.bytes_[cursor.position_++];
  return true;
}

bool ReadWord(ByteCursor& cursor, std::uint16_t& value) {
  if (cursor.bytes_.size() - cursor.position_ < 2) return false;
  // Low byte first: the bytes 0x34 0x12 give 0x1234.
  value = static_cast<std::uint16_t>(cursor.bytes_[cursor.position_] |
                                     (cursor.bytes_[cursor.position_ + 1] << 8));
  cursor.position_ += 2;
  return true;
}

bool ReadZText(ByteCursor& cursor, std::string& text) {
  const auto rest = cursor.bytes_.subspan(cursor.position_);
  const auto zero = std::find(rest.begin(), rest.end(), std::uint8_t{0});
  // With no zero byte ahead, the cursor does not move.
  if (zero == rest.end()) return false;
  text.assign(rest.begin(), zero);
  // Steps over the text and its terminator together.
  cursor.position_ += text.size() + 1;
  return true;
}

void WriteByte(std::vector<std::uint8_t>& out, std::uint8_t value) { out.push_back(value); }

void WriteWord(std::vector<std::uint8_t>& out, std::uint16_t value) {
  // Low byte first, the order ReadWord expects.
  out.push_back(static_cast<std::uint8_t>(value & 0xFF));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void WriteZText(std::vector<std::uint8_t>& out, const std::string& text) {
  out.insert(out.end(), text.begin(), text.end());
  out.push_back(0);
}

FormatResult CheckListFileLength(std::uint64_t length) {
  if (length > kMaxFileLength) {
    return Refuse(Fault::kFileTooLong, static_cast<std::int64_t>(length), kMaxFileLength);
  }
  return {};
}

FormatResult ParseSceneryList(std::span<const std::uint8_t> bytes, SceneryList& list) {
  SectionExtents extents;
  return ParseSceneryList(bytes, list, extents);
}

FormatResult ParseSceneryList(std::span<const std::uint8_t> bytes, SceneryList& list,
                              SectionExtents& extents) {
  // The length is checked before anything else, so an over-long file is refused even if its header
  // is sound.
  if (FormatResult result = CheckListFileLength(bytes.size()); !result.ok) return result;
  if (bytes.size() < kHeaderSize) {
    return Refuse(Fault::kFileTooShort, static_cast<std::int64_t>(bytes.size()), kHeaderSize);
  }

  // Built aside and taken only when the whole file was read.
  auto read = std::make_unique<SceneryList>();
  SectionExtents found;
  ByteCursor cursor(bytes);
  std::uint16_t word = 0;
  // These reads need no check: the file holds at least kHeaderSize bytes, and the length, the
  // second value and the six offsets take its first 16.
  ReadWord(cursor, word);
  // Kept as read, even when it differs from the file's actual length.
  read->fileLength = word;
  ReadWord(cursor, word);
  read->headerValue2 = word;
  for (int section = 1; section <= kSectionCount; ++section) {
    ReadWord(cursor, word);
    // An offset equal to the file's length is refused as well, since every section needs at least
    // one terminator byte.
    if (word >= bytes.size()) {
      return InSection(Fault::kOffsetOutsideFile, section, word,
                       static_cast<std::int64_t>(bytes.size()));
    }
    // Only the header's first 16 bytes are read, but a section in the rest
    // of it would be lost too: the writer puts the header there.
    if (word < kHeaderSize) return InSection(Fault::kOffsetInHeader, section, word, kHeaderSize);
    read->sectionOffsets[section] = word;
  }
  const auto& offsets = read->sectionOffsets;
  const auto enter = [&](int section) {
    // Seek cannot fail here, because every offset was checked to be below the file's size.
    cursor.Seek(static_cast<std::size_t>(offsets[section]));
    // The begin and end cover exactly the bytes this section consumed, terminator included, for
    // the overlap and gap checks.
    found[section].begin = cursor.Position();
  };
  const auto leave = [&](int section) { found[section].end = cursor.Position(); };

  enter(1);
  if (!ReadZText(cursor, read->text1)) return PastEnd(1);
  leave(1);
  enter(2);
  if (!ReadZText(cursor, read->text2)) return PastEnd(2);
  leave(2);

  enter(3);
  for (;;) {
    if (!ReadWord(cursor, word)) return PastEnd(3);
    if (word == 0) break;
    // With kMaxValues already stored, one more non-zero word is refused before its value is looked
    // at.
    if (read->valueCount == kMaxValues) return InSection(Fault::kTooManyEntries, 3, 0, kMaxValues);
    if (word > kMaxValue) return InSection(Fault::kValueTooHigh, 3, word, kMaxValue);
    // The count is raised first, so values are stored from index 1.
    read->values[++read->valueCount] = word;
  }
  leave(3);

  // Sections are read in the order they are written, 6 before 4. Each is reached by its own
  // offset, so this order only decides which fault is found first.
  enter(6);
  FormatResult result = ReadTaggedEntries(cursor, 6, kMaxTexts, read->textCount,
                                          [&](int n) { return ReadZText(cursor, read->texts[n]); });
  if (!result.ok) return result;
  leave(6);

  enter(4);
  result = ReadTaggedEntries(cursor, 4, kMaxAreas, read->areaCount, [&](int n) {
    SceneryArea& area = read->areas[n];
    return ReadSmall(cursor, area.value1) && ReadSmall(cursor, area.value2) &&
           ReadZText(cursor, area.path) && ReadZText(cursor, area.title);
  });
  if (!result.ok) return result;
  leave(4);

  enter(5);
  result = ReadTaggedEntries(cursor, 5, kMaxRecords, read->recordCount, [&](int n) {
    ListRecord5& record = read->records[n];
    // ReadWord needs a std::uint16_t, so the word is read aside and copied in even when a later
    // field fails.
    std::uint16_t value2 = 0;
    const bool ok = ReadSmall(cursor, record.value1) && ReadWord(cursor, value2) &&
                    ReadSmall(cursor, record.value3) && ReadSmall(cursor, record.value4) &&
                    ReadZText(cursor, record.text1) && ReadZText(cursor, record.text2);
    record.value2 = value2;
    return ok;
  });
  if (!result.ok) return result;
  leave(5);

  // Both checks need all six extents, so they run only after every section has been read.
  result = CheckSectionsApart(found);
  if (!result.ok) return result;
  result = CheckGapsEmpty(bytes, found);
  if (!result.ok) return result;

  // The caller's list is replaced only here; every earlier return leaves list and extents as they
  // were.
  list = std::move(*read);
  extents = found;
  return {};
}

FormatResult CheckSceneryList(const SceneryList& list) {
  ListChecker check;
  // Checks follow the header and then sections 1, 2, 3, 6, 4, 5, the order in which the reader
  // meets them. This order decides which fault is reported.
  check.Word(list.headerValue2, {Field::kHeaderValue2});
  check.Text(list.text1, {Field::kSectionText, 0, 1});
  check.Text(list.text2, {Field::kSectionText, 0, 2});
  if (check.Count(list.valueCount, kMaxValues, 3)) {
    for (int i = 1; i <= list.valueCount; ++i) check.Value(list.values[i], {Field::kValue, i, 3});
  }
  if (check.Count(list.textCount, kMaxTexts, 6)) {
    for (int i = 1; i <= list.textCount; ++i) check.Text(list.texts[i], {Field::kText, i, 6});
  }
  if (check.Count(list.areaCount, kMaxAreas, 4)) {
    for (int i = 1; i <= list.areaCount; ++i) {
      const SceneryArea& area = list.areas[i];
      check.Byte(area.value1, {Field::kAreaNumber1, i, 4});
      check.Byte(area.value2, {Field::kAreaNumber2, i, 4});
      check.Text(area.path, {Field::kAreaPath, i, 4});
      check.Text(area.title, {Field::kAreaTitle, i, 4});
    }
  }
  if (check.Count(list.recordCount, kMaxRecords, 5)) {
    for (int i = 1; i <= list.recordCount; ++i) {
      const ListRecord5& record = list.records[i];
      check.Byte(record.value1, {Field::kRecordNumber1, i, 5});
      check.Word(record.value2, {Field::kRecordNumber2, i, 5});
      check.Byte(record.value3, {Field::kRecordNumber3, i, 5});
      check.Byte(record.value4, {Field::kRecordNumber4, i, 5});
      check.Text(record.text1, {Field::kRecordText1, i, 5});
      check.Text(record.text2, {Field::kRecordText2, i, 5});
    }
  }
  return check.Result();
}

FormatResult FormatSceneryList(const SceneryList& list, std::vector<std::uint8_t>& bytes,
                               ListLayout& layout) {
  FormatResult result = CheckSceneryList(list);
  if (!result.ok) return result;

  // The header's bytes are reserved as zeros and filled in last, once the offsets and the total
  // length are known.
  std::vector<std::uint8_t> out(kHeaderSize, 0);
  ListLayout placed;
  const auto begin = [&](int section) {
    // A section's offset is the output size when it begins. Example: with text1 "ab", section 1
    // starts at 36 and section 2 at 39.
    placed.sectionOffsets[section] = static_cast<std::int32_t>(out.size());
  };

  begin(1);
  WriteZText(out, list.text1);
  begin(2);
  WriteZText(out, list.text2);
  begin(3);
  for (int i = 1; i <= list.valueCount; ++i) {
    WriteWord(out, static_cast<std::uint16_t>(list.values[i]));
  }
  // The zero word ends section 3, which is why CheckSceneryList requires every value to be at
  // least 1.
  WriteWord(out, 0);
  begin(6);
  for (int i = 1; i <= list.textCount; ++i) {
    WriteByte(out, kEntryTag);
    WriteZText(out, list.texts[i]);
  }
  WriteByte(out, kEndTag);
  begin(4);
  for (int i = 1; i <= list.areaCount; ++i) {
    const SceneryArea& area = list.areas[i];
    WriteByte(out, kEntryTag);
    WriteByte(out, static_cast<std::uint8_t>(area.value1));
    WriteByte(out, static_cast<std::uint8_t>(area.value2));
    WriteZText(out, area.path);
    WriteZText(out, area.title);
  }
  WriteByte(out, kEndTag);
  begin(5);
  for (int i = 1; i <= list.recordCount; ++i) {
    const ListRecord5& record = list.records[i];
    WriteByte(out, kEntryTag);
    WriteByte(out, static_cast<std::uint8_t>(record.value1));
    WriteWord(out, static_cast<std::uint16_t>(record.value2));
    WriteByte(out, static_cast<std::uint8_t>(record.value3));
    WriteByte(out, static_cast<std::uint8_t>(record.value4));
    WriteZText(out, record.text1);
    WriteZText(out, record.text2);
  }
  WriteByte(out, kEndTag);

  // The size is checked only after building, since it depends on every text. Keeping it at most
  // 65535 keeps the length and every offset within a word.
  if (out.size() > kMaxFileLength) {
    return Refuse(Fault::kNewListTooLong, static_cast<std::int64_t>(out.size()), kMaxFileLength);
  }
  placed.fileLength = static_cast<std::int32_t>(out.size());

  std::vector<std::uint8_t> header;
  WriteWord(header, static_cast<std::uint16_t>(placed.fileLength));
  WriteWord(header, static_cast<std::uint16_t>(list.headerValue2));
  // Two words and six offsets fill 16 bytes. Resizing to 32 adds 16 zero bytes, and the two words
  // that follow bring the header to exactly kHeaderSize.
  for (int section = 1; section <= kSectionCount; ++section) {
    WriteWord(header, static_cast<std::uint16_t>(placed.sectionOffsets[section]));
  }
  header.resize(32, 0);
  WriteWord(header, kHeaderWord32);
  WriteWord(header, 0);
  // Overwrites the zeroed header at the start of the output.
  std::copy(header.begin(), header.end(), out.begin());

  // bytes and layout change only here, so a refusal leaves both untouched.
  bytes = std::move(out);
  layout = placed;
  return {};
}

}  // namespace tolmarin::scenerylist
