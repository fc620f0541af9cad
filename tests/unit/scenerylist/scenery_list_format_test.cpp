/*
 * Tests the scenery list file format. FormatSceneryList turns a SceneryList into bytes and fills a
 * ListLayout with the length and section offsets it wrote. ParseSceneryList reads bytes back into
 * a list and can also report where each section lay. The tests cover several things: round trips,
 * the exact bytes of an empty list, sections stored in any order with stray tag bytes passed over,
 * and files and lists that are refused without touching what the caller passed in. They also check
 * tolerated gaps, a length word that differs from the size, lists at every limit, and the
 * ByteCursor readers beneath the parser.
 */
#include "scenerylist/scenery_list_format.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "scenerylist/scenery_list_file.h"
#include "ui/list_words.h"
#include "unit/scenerylist/raw_list.h"
#include "unit/scenerylist/sample_lists.h"

namespace tolmarin::scenerylist {
namespace {

using namespace testing;

TEST(SceneryListFormat, RoundTripKeepsEverySectionAndWritesAFreshHeader) {
  SceneryList list = RealisticList();
  // These values are wrong on purpose: formatting must derive length and offsets from the bytes it
  // writes, not copy these.
  list.fileLength = 9999;  // stale values from an earlier read
  list.sectionOffsets = {0, 1, 2, 3, 4, 5, 6};

  Bytes bytes;
  ListLayout layout;
  ASSERT_TRUE(FormatSceneryList(list, bytes, layout).ok);
  ExpectOffsetsMatchBytes(bytes, list);
  EXPECT_EQ(layout.fileLength, static_cast<std::int32_t>(bytes.size()));
  // The offset word of section n sits at byte 2*(n+1), so section 1 is at bytes 4-5 and section 6
  // at bytes 14-15.
  for (int n = 1; n <= 6; ++n) EXPECT_EQ(layout.sectionOffsets[n], WordAt(bytes, 2 * (n + 1)));

  SceneryList read;
  ASSERT_TRUE(ParseSceneryList(bytes, read).ok);
  EXPECT_EQ(SectionsOf(read), SectionsOf(list));
  EXPECT_EQ(read.fileLength, layout.fileLength);
  EXPECT_EQ(read.sectionOffsets, layout.sectionOffsets);

  Bytes again;
  // The parsed list formats to the same bytes again; layout is reused and overwritten.
  ASSERT_TRUE(FormatSceneryList(read, again, layout).ok);
  EXPECT_EQ(again, bytes);
}

TEST(SceneryListFormat, ListNeverReadIsThe43ByteFile) {
  Bytes bytes;
  ListLayout layout;
  ASSERT_TRUE(FormatSceneryList(SceneryList{}, bytes, layout).ok);
  // The 36-byte header holds the length 43, a zero word, six offsets, 16 zero bytes, the word 118
  // and a zero word. Each empty section follows as its end mark alone: a byte each for 1 and 2, a
  // zero word for 3 at byte 38, then 6, 4 and 5 at 40, 41 and 42.
  const Bytes expected = Cat({W(43),
                              W(0),
                              W(36),
                              W(37),
                              W(38),
                              W(41),
                              W(42),
                              W(40),
                              Bytes(16, 0),
                              W(118),
                              W(0),
                              {0},
                              {0},
                              W(0),
                              {0},
                              {0},
                              {0}});
  EXPECT_EQ(bytes, expected);
  EXPECT_EQ(layout.fileLength, 43);
  // Index 0 stays 0 and is unused. Sections are laid out as 1, 2, 3, 6, 4, 5, which is why section
  // 6 (40) comes before section 4 (41).
  EXPECT_EQ(layout.sectionOffsets, (std::array<std::int32_t, 7>{0, 36, 37, 38, 41, 42, 40}));
}

TEST(SceneryListFormat, ReadsSectionsInAnyOrderAndPassesOverStrayTags) {
  // In section 4, the bytes 2 and 0xFF are passed over around the one area tagged 1, and so is the
  // 7 before the texts in section 6. That makes three stray bytes, the difference checked at the
  // end.
  const Bytes file = RawList()
                         .Order({5, 4, 6, 3, 2, 1})
                         .HeaderValue2(65535)
                         .Section(1, Z("first"))
                         .Section(2, Z(""))
                         .Section(3, Cat({W(7), W(32767), W(0)}))
                         .Section(4, Cat({{2, 1, 30, 1}, Z("C:\\S\\*.bgl"), Z("Mine"), {0xFF, 0}}))
                         .Section(5, Cat({{1, 9}, W(40000), {8, 7}, Z("a"), Z("b"), {0}}))
                         .Section(6, Cat({{7, 1}, Z("t1"), {1}, Z("t2"), {0}}))
                         .Build();
  SceneryList list;
  ASSERT_TRUE(ParseSceneryList(file, list).ok);

  SceneryList expected;
  expected.headerValue2 = 65535;
  expected.text1 = "first";
  expected.valueCount = 2;
  expected.values[1] = 7;
  expected.values[2] = 32767;
  expected.areaCount = 1;
  expected.areas[1] = Area(30, 1, "C:\\S\\*.bgl", "Mine");
  expected.recordCount = 1;
  expected.records[1] = ListRecord5{9, 40000, 8, 7, "a", "b"};
  expected.textCount = 2;
  expected.texts[1] = "t1";
  expected.texts[2] = "t2";
  EXPECT_EQ(SectionsOf(list), SectionsOf(expected));
  // fileLength comes out as the number of bytes read.
  EXPECT_EQ(list.fileLength, static_cast<std::int32_t>(file.size()));

  // Written back in the fixed order, without the stray tag bytes.
  const Bytes written = FileOf(list);
  // Written back in the fixed order, the sections get fresh offsets.
  ExpectOffsetsMatchBytes(written, list);
  EXPECT_EQ(written.size(), file.size() - 3);
}

// A list whose sections a failed read must leave alone.
SceneryList Untouched() {
  SceneryList list = RealisticList();
  list.fileLength = 4242;
  return list;
}

// Repeats entry the given number of times and then appends end, for example 129 areas followed by
// the 0 that closes section 4.
Bytes Repeat(const Bytes& entry, int times, const Bytes& end) {
  Bytes all;
  for (int i = 0; i < times; ++i) all.insert(all.end(), entry.begin(), entry.end());
  all.insert(all.end(), end.begin(), end.end());
  return all;
}

TEST(SceneryListFormat, RefusesFilesItCannotHoldAndKeepsTheListItHad) {
  const Bytes good = FileOf(RealisticList());
  // Copies the good file and patches one section's offset word, low byte first.
  const auto withOffset = [&](int section, std::uint16_t offset) {
    Bytes bytes = good;
    bytes[2 * (section + 1)] = static_cast<std::uint8_t>(offset & 0xFF);
    bytes[2 * (section + 1) + 1] = static_cast<std::uint8_t>(offset >> 8);
    return bytes;
  };
  const auto offset = [&](int section) { return WordAt(good, 2 * (section + 1)); };
  // An area is tag 1, numbers 1 and 2, then path "p" and title "t". A record is tag 1, a byte, the
  // word 2, two bytes and two texts.
  const Bytes area = Cat({{1, 1, 2}, Z("p"), Z("t")});
  const Bytes record = Cat({{1, 1}, W(2), {3, 4}, Z("a"), Z("b")});
  struct Case {
    const char* what;
    Bytes file;
    // Only a part the refusal reason must contain, not its whole text.
    std::string reasonHolds;
  };
  // The cases built with Order place the faulty section last, so its missing end runs into the end
  // of the file rather than into the next section. The oversized case pads the good file to 65536
  // bytes, one more than allowed.
  const std::vector<Case> cases = {
      {"empty file", {}, "it is 0 bytes long, too short for the header of a scenery list"},
      {"header cut short", Bytes(good.begin(), good.begin() + 15), "too short"},
      {"longer than a word can count", Cat({good, Bytes(65536 - good.size(), 0)}),
       "it is 65536 bytes long, more than the 65535 a scenery list can have"},
      {"offset of section 1 at the end", withOffset(1, static_cast<std::uint16_t>(good.size())),
       "offset of section 1"},
      {"offset of section 5 far out", withOffset(5, 65535),
       "the offset of section 5 (65535) lies outside the file, which is " +
           std::to_string(good.size()) + " bytes long"},
      {"section 6 offset past the end", withOffset(6, 60000), "offset of section 6"},
      {"text without its zero", RawList().Order({2, 3, 6, 4, 5, 1}).Section(1, {'a', 'b'}).Build(),
       "section 1 runs past"},
      {"values without their 0",
       RawList().Order({1, 2, 6, 4, 5, 3}).Section(3, Cat({W(5), {0}})).Build(),
       "section 3 runs past"},
      {"five values", RawList().Section(3, Cat({W(1), W(2), W(3), W(4), W(5), W(0)})).Build(),
       "section 3 holds more than 4 values"},
      {"value above 32767", RawList().Section(3, Cat({W(32768), W(0)})).Build(),
       "section 3 holds the value 32768, above 32767"},
      {"129 areas", RawList().Section(4, Repeat(area, 129, {0})).Build(),
       "section 4 holds more than 128 scenery areas"},
      {"21 records", RawList().Section(5, Repeat(record, 21, {0})).Build(), "more than 20 records"},
      {"21 texts", RawList().Section(6, Repeat(Cat({{1}, Z("x")}), 21, {0})).Build(),
       "more than 20 texts"},
      {"area cut off in its title",
       RawList().Order({1, 2, 3, 6, 5, 4}).Section(4, Cat({{1, 1, 2}, Z("p"), {'t'}})).Build(),
       "section 4 runs past"},
      {"record cut off in its word",
       RawList().Order({1, 2, 3, 6, 4, 5}).Section(5, {1, 1, 2}).Build(), "section 5 runs past"},
      {"tags without an end", RawList().Order({1, 2, 3, 4, 5, 6}).Section(6, {2, 3, 4}).Build(),
       "section 6 runs past"},
      // Offsets that each read without a fault, but into the header or into
      // bytes another section takes.
      {"section 4 at offset 0", withOffset(4, 0),
       "offset of section 4 (0) lies inside the 36-byte header"},
      {"section 3 on the header's zero bytes", withOffset(3, 16), "section 3 (16) lies inside"},
      {"section 1 on the header's last byte", withOffset(1, 35), "section 1 (35) lies inside"},
      {"section 4 at section 5's offset", withOffset(4, offset(5)), "sections 4 and 5 overlap"},
      {"section 5 inside an area's path", withOffset(5, offset(4) + 5), "sections 4 and 5 overlap"},
      {"section 2 inside section 1's text", withOffset(2, offset(1) + 3),
       "sections 1 and 2 overlap"},
      // A section whose offset moved into its own entries: what it skips
      // would be lost when the list is written back.
      {"section 4 moved into its first area's path", withOffset(4, offset(4) + 5),
       "belongs to no section but is not empty"},
      {"section 4 moved onto its first area's second number", withOffset(4, offset(4) + 2),
       "belongs to no section but is not empty"},
      {"bytes that are not empty between two sections",
       RawList().Order({5, 1, 3, 2, 6, 4}).Section(5, Cat({{0}, {1, 1, 7}})).Build(),
       "belongs to no section but is not empty"},
      {"section 6 on the last byte of section 3", withOffset(6, offset(6) - 1),
       "sections 3 and 6 overlap (section 3 takes bytes " + std::to_string(offset(3)) + " to " +
           std::to_string(offset(6) - 1) + ", section 6 byte " + std::to_string(offset(6) - 1) +
           ")"},
  };
  // Each case parses into a list that already holds data. Both its sections and its fileLength
  // must come out unchanged, so a refusal has to be decided before the target is written.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SceneryList list = Untouched();
    const FormatResult result = ParseSceneryList(c.file, list);
    EXPECT_FALSE(result.ok);
    const std::string reason = ui::RefusalReason(result, 0);
    EXPECT_NE(reason.find(c.reasonHolds), std::string::npos) << reason;
    EXPECT_EQ(SectionsOf(list), SectionsOf(Untouched()));
    EXPECT_EQ(list.fileLength, 4242);
  }
}

TEST(SceneryListFormat, TakesGapsBetweenSectionsAndALengthWordThatDiffers) {
  // Returns a fresh builder each time, so a case can replace one section without changing the
  // sample the others use.
  const auto sample = [] {
    return RawList()
        .Order({5, 1, 3, 2, 6, 4})
        .Section(1, Z("C:\\SIM\\SCENERY"))
        .Section(2, Z("World"))
        .Section(3, Cat({W(12), W(0)}))
        .Section(4, Cat({{1, 30, 1}, Z("C:\\SIM\\ADD\\*.bgl"), Z("Add"), {0}}))
        .Section(5, Cat({{1, 9}, W(40000), {8, 7}, Z("a"), Z("b"), {0}}))
        .Section(6, Cat({{1}, Z("t"), {0}}));
  };
  // Overwrites the header's length word, bytes 0-1. The parse must still succeed with the same
  // sections.
  const auto withLength = [&](std::uint16_t length) {
    Bytes bytes = sample().Build();
    bytes[0] = static_cast<std::uint8_t>(length & 0xFF);
    bytes[1] = static_cast<std::uint8_t>(length >> 8);
    return bytes;
  };
  SceneryList expected;
  ASSERT_TRUE(ParseSceneryList(sample().Build(), expected).ok);

  struct Case {
    const char* what;
    Bytes file;
    std::size_t unreadBytes;  // padding that belongs to no section
  };
  // Padding after a section, even non-zero bytes after the last one, is accepted. Non-empty bytes
  // between two sections are refused in the test above.
  const std::vector<Case> cases = {
      {"padding after the texts",
       sample()
           .Section(1, Cat({Z("C:\\SIM\\SCENERY"), {0, 0, 0, 0}}))
           .Section(2, Cat({Z("World"), Bytes(30, 0)}))
           .Build(),
       34},
      {"empty bytes after the end of section 5",
       sample().Section(5, Cat({{1, 9}, W(40000), {8, 7}, Z("a"), Z("b"), {0}, {0, 0, 0}})).Build(),
       3},
      {"bytes after the last section", Cat({sample().Build(), {1, 2, 3, 0}}), 4},
      {"length word above the file's size", withLength(60000), 0},
      {"length word below the file's size", withLength(40), 0},
      {"length word 0", withLength(0), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SceneryList list;
    SectionExtents extents;
    ASSERT_TRUE(ParseSceneryList(c.file, list, extents).ok);
    EXPECT_EQ(SectionsOf(list), SectionsOf(expected));
    std::size_t read = 0;
    // Each extent runs from begin to end, so the sum counts every byte the sections took.
    for (int n = 1; n <= kSectionCount; ++n) read += extents[n].end - extents[n].begin;
    // For the first case, that is the file size minus the 36-byte header minus the 34 padding
    // bytes.
    EXPECT_EQ(read, c.file.size() - kHeaderSize - c.unreadBytes);
  }
}

TEST(SceneryListFormat, TakesListsRightAtTheLimits) {
  SceneryList list;
  list.valueCount = kMaxValues;
  // Values count down from kMaxValue, so the largest allowed value is written first.
  for (int i = 1; i <= kMaxValues; ++i) list.values[i] = kMaxValue - i + 1;
  list.areaCount = kMaxAreas;
  for (int i = 1; i <= kMaxAreas; ++i) {
    // 255 in the second number is the top of its byte; the first number runs 1 to 128.
    list.areas[i] = Area(static_cast<std::int16_t>(i), 255, "P" + std::to_string(i), "T");
  }
  list.recordCount = kMaxRecords;
  list.textCount = kMaxTexts;
  for (int i = 1; i <= kMaxTexts; ++i) list.texts[i] = std::string(i, 'x');
  // Padding in section 1 brings the file to exactly 65535 bytes.
  const std::size_t size = FileOf(list).size();
  list.text1 = std::string(kMaxFileLength - size, 'p');

  const Bytes bytes = FileOf(list);
  ASSERT_EQ(bytes.size(), kMaxFileLength);
  SceneryList read;
  ASSERT_TRUE(ParseSceneryList(bytes, read).ok);
  EXPECT_EQ(SectionsOf(read), SectionsOf(list));
}

TEST(SceneryListFormat, RefusesListsItCannotWriteAndProducesNothing) {
  struct Case {
    const char* what;
    std::function<void(SceneryList&)> spoil;
    const char* reasonHolds;
  };
  // A value of 0 is refused because a zero word is what ends section 3 when read back.
  const std::vector<Case> cases = {
      {"five values", [](SceneryList& l) { l.valueCount = 5; },
       "section 3 would hold 5 values, outside 0 to 4"},
      {"negative count", [](SceneryList& l) { l.textCount = -1; },
       "section 6 would hold -1 texts, outside 0 to 20"},
      {"value 0 would end section 3", [](SceneryList& l) { l.values[2] = 0; },
       "value 2 of section 3 is 0, outside 1 to 32767"},
      {"value above 32767", [](SceneryList& l) { l.values[1] = 32768; },
       "value 1 of section 3 is 32768, outside 1 to 32767"},
      {"129 areas", [](SceneryList& l) { l.areaCount = 129; },
       "section 4 would hold 129 scenery areas, outside 0 to 128"},
      {"21 records", [](SceneryList& l) { l.recordCount = 21; },
       "section 5 would hold 21 records, outside 0 to 20"},
      {"21 texts", [](SceneryList& l) { l.textCount = 21; }, "section 6 would hold 21 texts"},
      {"area number above a byte", [](SceneryList& l) { l.areas[2].value2 = 256; },
       "the second number of scenery area 2 is 256, which does not fit in one byte"},
      {"negative area number", [](SceneryList& l) { l.areas[1].value1 = -1; },
       "the first number of scenery area 1 is -1, which does not fit in one byte"},
      {"record word too big", [](SceneryList& l) { l.records[1].value2 = 65536; },
       "the second number of record 1 of section 5 is 65536, which does not fit in a word"},
      {"record byte too big", [](SceneryList& l) { l.records[2].value4 = 300; },
       "the fourth number of record 2 of section 5 is 300, which does not fit in one byte"},
      {"header value too big", [](SceneryList& l) { l.headerValue2 = 65536; },
       "the second header value is 65536, which does not fit in a word"},
      {"zero byte in a title", [](SceneryList& l) { l.areas[3].title = std::string("a\0b", 3); },
       "the title of scenery area 3 holds a zero byte, which would end it early"},
      {"zero byte in section 1", [](SceneryList& l) { l.text1.push_back('\0'); },
       "section 1 holds a zero byte, which would end it early"},
      {"zero byte in a record's text",
       [](SceneryList& l) { l.records[2].text1 = std::string(1, '\0'); },
       "the first text of record 2 of section 5 holds a zero byte"},
      {"longer than 65535 bytes",
       [](SceneryList& l) {
         // 100 areas with 700-byte paths come to more than 70000 bytes, past the 65535 limit.
         for (int i = 1; i <= 100; ++i) l.areas[i] = Area(1, 1, std::string(700, 'p'), "t");
         l.areaCount = 100;
       },
       " bytes long, more than the 65535 a scenery list can have"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SceneryList list = RealisticList();
    c.spoil(list);
    // The output and layout start with marker values, so any partial write before the refusal
    // would show.
    Bytes bytes = {9, 9};
    ListLayout layout;
    layout.fileLength = 77;
    const FormatResult result = FormatSceneryList(list, bytes, layout);
    EXPECT_FALSE(result.ok);
    const std::string reason = ui::RefusalReason(result, 0);
    EXPECT_NE(reason.find(c.reasonHolds), std::string::npos) << reason;
    EXPECT_EQ(bytes, (Bytes{9, 9}));
    EXPECT_EQ(layout.fileLength, 77);
  }
}

TEST(SceneryListPrimitives, WordsAreLittleEndianOverTheFullRange) {
  // The values cover both byte edges and the sign bit of a 16-bit word.
  for (std::uint32_t value : {0u, 1u, 0xFFu, 0x100u, 0x7FFFu, 0x8000u, 0xFFFEu, 0xFFFFu}) {
    Bytes bytes;
    WriteWord(bytes, static_cast<std::uint16_t>(value));
    ASSERT_EQ(bytes, (Bytes{static_cast<std::uint8_t>(value & 0xFF),
                            static_cast<std::uint8_t>(value >> 8)}));
    ByteCursor cursor(bytes);
    std::uint16_t read = 0;
    ASSERT_TRUE(ReadWord(cursor, read));
    EXPECT_EQ(read, value);
    EXPECT_EQ(cursor.Position(), 2u);
  }
}

TEST(SceneryListPrimitives, ReadsNeverPassTheEnd) {
  const Bytes bytes = {'a', 'b', 0, 'c', 'd'};
  ByteCursor cursor(bytes);
  std::string text;
  ASSERT_TRUE(ReadZText(cursor, text));
  EXPECT_EQ(text, "ab");
  EXPECT_EQ(cursor.Position(), 3u);

  // "cd" has no zero byte: the read fails where it stood.
  text = "kept";
  // A failed text read leaves both the text and the cursor where they were.
  EXPECT_FALSE(ReadZText(cursor, text));
  EXPECT_EQ(text, "kept");
  EXPECT_EQ(cursor.Position(), 3u);

  // With one byte left, the word read fails and leaves word at 7, while a byte read still
  // succeeds.
  ASSERT_TRUE(cursor.Seek(4));
  std::uint16_t word = 7;
  EXPECT_FALSE(ReadWord(cursor, word));
  EXPECT_EQ(word, 7);
  std::uint8_t byte = 0;
  ASSERT_TRUE(ReadByte(cursor, byte));
  EXPECT_EQ(byte, 'd');
  EXPECT_FALSE(ReadByte(cursor, byte));
  // Seeking to the end is allowed and seeking past it is not; a refused seek leaves the position
  // at 5.
  EXPECT_TRUE(cursor.Seek(5));
  EXPECT_FALSE(cursor.Seek(6));
  EXPECT_EQ(cursor.Position(), 5u);
}

}  // namespace
}  // namespace tolmarin::scenerylist
