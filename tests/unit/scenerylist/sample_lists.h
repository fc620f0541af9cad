// Scenery lists used by several tests.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "scenerylist/scenery_list.h"
#include "scenerylist/scenery_list_format.h"

namespace tolmarin::scenerylist::testing {

// Builds an area from its two numbers, its path and its title, in that order, so that tests can
// write whole areas inline.
inline SceneryArea Area(std::int16_t value1, std::int16_t value2, std::string path,
                        std::string title) {
  return SceneryArea{value1, value2, std::move(path), std::move(title)};
}

// A list as the simulator might hold it: every section in use.
inline SceneryList RealisticList() {
  SceneryList list;
  list.headerValue2 = 0x1234;
  list.text1 = "C:\\FS95\\SCENERY";
  list.text2 = "World Scenery";
  list.valueCount = 3;
  // Slots count from 1: slot 0 of each array is left unused, and each count says how many slots
  // from 1 on are in use. InUse and SectionsOf read the arrays the same way.
  list.values[1] = 1;
  list.values[2] = 500;
  list.values[3] = 32767;
  list.areaCount = 4;
  list.areas[1] = Area(10, 1, "C:\\FS95\\SCENERY\\*.bgl", "Default Scenery");
  list.areas[2] = Area(20, 2, "D:\\ADDON\\LAKES\\*.bgl", "Lakes");
  // The values 255 and 0 sit at the edges of a byte. Area 4 repeats the title of area 2, so a
  // lookup by title has a duplicate to get past.
  list.areas[3] = Area(255, 0, "", "Empty path");
  list.areas[4] = Area(0, 255, "E:\\X\\*.bgl", "Lakes");
  list.recordCount = 2;
  list.records[1] = ListRecord5{1, 65535, 2, 3, "first", "record"};
  // Record 2 has an empty string and bytes above 127, so round trips are also checked on text that
  // is not plain ASCII.
  list.records[2] = ListRecord5{255, 0, 0, 255, "", "\xE9t\xE9"};
  list.textCount = 2;
  list.texts[1] = "one";
  // An empty text still takes its slot and is counted in textCount.
  list.texts[2] = "";
  return list;
}

// Formats the list with a fresh layout and returns only the bytes. The layout the formatter fills
// is thrown away.
inline std::vector<std::uint8_t> FileOf(const SceneryList& list) {
  std::vector<std::uint8_t> bytes;
  ListLayout layout;
  FormatSceneryList(list, bytes, layout);
  return bytes;
}

// The memory file system keeps file contents as strings.
inline std::string AsString(const std::vector<std::uint8_t>& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

inline std::vector<std::uint8_t> AsBytes(const std::string& text) {
  return std::vector<std::uint8_t>(text.begin(), text.end());
}

// Reads a little-endian 16-bit word, with the low byte first: the bytes 0x34, 0x12 give 0x1234.
// at() throws on a short buffer instead of reading past its end.
inline std::uint16_t WordAt(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
  return static_cast<std::uint16_t>(bytes.at(offset) | (bytes.at(offset + 1) << 8));
}

// What the counts of a list put in use, for comparing two lists.
struct Sections {
  // Only slots in use go in, so two lists that differ only in unused slots compare equal. Fields
  // such as fileLength and sectionOffsets are left out.
  std::int32_t headerValue2;
  std::string text1, text2;
  std::vector<std::int32_t> values;
  std::vector<SceneryArea> areas;
  std::vector<ListRecord5> records;
  std::vector<std::string> texts;
  bool operator==(const Sections&) const = default;
};

// Copies slots 1 through count, and a count of 0 gives an empty vector. count must stay below N,
// or the end iterator runs past the array.
template <typename T, std::size_t N>
std::vector<T> InUse(const std::array<T, N>& items, int count) {
  return std::vector<T>(items.begin() + 1, items.begin() + 1 + count);
}

inline Sections SectionsOf(const SceneryList& list) {
  return Sections{list.headerValue2,
                  list.text1,
                  list.text2,
                  InUse(list.values, list.valueCount),
                  InUse(list.areas, list.areaCount),
                  InUse(list.records, list.recordCount),
                  InUse(list.texts, list.textCount)};
}

// GoogleTest finds this by argument lookup and uses it to print a Sections value when a comparison
// fails. Areas print as title and path; the other sections print only their sizes.
inline void PrintTo(const Sections& s, std::ostream* os) {
  *os << "{h2=" << s.headerValue2 << " t1=\"" << s.text1 << "\" t2=\"" << s.text2
      << "\" values=" << s.values.size() << " areas=[";
  for (const SceneryArea& a : s.areas) *os << a.title << "|" << a.path << " ";
  *os << "] records=" << s.records.size() << " texts=" << s.texts.size() << "}";
}

// Every section offset points at what the writer put there: the text, the
// words ended by 0, the tag lists ended by a tag 0.
inline void ExpectOffsetsMatchBytes(const std::vector<std::uint8_t>& bytes,
                                    const SceneryList& list) {
  // ASSERT returns from this function at once on a file shorter than a header, so no checks run on
  // a truncated buffer.
  ASSERT_GE(bytes.size(), kHeaderSize);
  // The first word holds the file's own length.
  EXPECT_EQ(WordAt(bytes, 0), bytes.size());
  EXPECT_EQ(WordAt(bytes, 2), list.headerValue2);
  std::vector<std::uint16_t> offsets;
  // The offset of section n is the word at byte 2*(n+1), so sections 1 to 6 sit at bytes 4 to 14.
  // offsets[0] is section 1.
  for (int n = 1; n <= 6; ++n) offsets.push_back(WordAt(bytes, 2 * (n + 1)));
  for (std::size_t i = 16; i < 32; ++i) EXPECT_EQ(bytes[i], 0) << "header byte " << i;
  EXPECT_EQ(WordAt(bytes, 32), 118);
  EXPECT_EQ(WordAt(bytes, 34), 0);

  // Laid out as 1, 2, 3, 6, 4, 5 with nothing in between.
  EXPECT_EQ(offsets[0], kHeaderSize);
  EXPECT_EQ(offsets[1], offsets[0] + list.text1.size() + 1);
  EXPECT_EQ(offsets[2], offsets[1] + list.text2.size() + 1);
  // The values take two bytes each, plus a zero word that ends them. With 3 values that is 8 bytes
  // before section 6.
  EXPECT_EQ(offsets[5], offsets[2] + 2 * (list.valueCount + 1));
  EXPECT_LT(offsets[5], offsets[3]);
  EXPECT_LT(offsets[3], offsets[4]);
  // Sections 4 and 5 carry no length, so the check is that the zero ending each one sits right
  // before whatever follows it.
  EXPECT_EQ(bytes[offsets[3] - 1], 0) << "section 6 ends right before section 4";
  EXPECT_EQ(bytes[offsets[4] - 1], 0) << "section 4 ends right before section 5";
  EXPECT_EQ(bytes.back(), 0) << "section 5 ends the file";
}

}  // namespace tolmarin::scenerylist::testing
