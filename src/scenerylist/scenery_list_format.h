// The byte layout of the simulator's scenery list, without any file access:
// bytes to SceneryList and back, with every limit of the in-memory image
// checked before anything is taken or produced.
//
// The file starts with a 36-byte header (little-endian words: the file's
// length, a second value kept as it is, the offsets of sections 1 to 6, then
// 16 zero bytes, the word 118 and the word 0). The sections follow, written
// in the order 1, 2, 3, 6, 4, 5; the reader finds each by its offset.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "scenerylist/scenery_list.h"

namespace tolmarin::scenerylist {

inline constexpr std::size_t kHeaderSize = 36;
inline constexpr std::size_t kMaxFileLength = 65535;
inline constexpr std::uint16_t kHeaderWord32 = 118;

// The bytes the reader took for one section: from its offset to the end of
// its terminator.
struct SectionExtent {
  std::size_t begin = 0;
  std::size_t end = 0;  // one past the last byte
};
using SectionExtents = std::array<SectionExtent, kSectionCount + 1>;  // indexes 1..6

// Why bytes or a list cannot be handled. Kept as data so that this file
// needs no texts: whoever tells the user words it in their language.
enum class Fault {
  kNone,
  kFileTooLong,        // number: the file's length; limit: the longest a list can be
  kFileTooShort,       // number: the file's length; limit: the header's size
  kOffsetOutsideFile,  // section; number: its offset; limit: the file's length
  kOffsetInHeader,     // section; number: its offset; limit: the header's size
  kRunsPastEnd,        // section
  kTooManyEntries,     // section; limit: the most it may hold
  kValueTooHigh,       // section; number: the value; limit: the highest there may be
  kSectionsOverlap,    // section and extent, otherSection and otherExtent, in file order
  kStrayByte,          // number: the position of a byte in no section that is not zero
  kCountOutOfRange,    // section; number: the count; limit: the most (the least is 0)
  kNotAByte,           // field; number
  kNotAWord,           // field; number
  kValueOutOfRange,    // field; number; limit: the highest (the lowest is 1)
  kZeroInText,         // field
  kNewListTooLong,     // number: the length the written list would have; limit: as for
                       // kFileTooLong
};

// The part of a list a number or a text belongs to; `index` says which
// value, text, area or record.
enum class Field {
  kNone,
  kHeaderValue2,
  kSectionText,  // the text of `section` (1 or 2)
  kValue,        // of section 3
  kText,         // of section 6
  kAreaNumber1,
  kAreaNumber2,
  kAreaPath,
  kAreaTitle,
  kRecordNumber1,  // the records are those of section 5
  kRecordNumber2,
  kRecordNumber3,
  kRecordNumber4,
  kRecordText1,
  kRecordText2,
};

// Whether bytes or a list can be handled; when not, the fault and what it
// was found in.
struct FormatResult {
  bool ok = true;
  Fault fault = Fault::kNone;
  Field field = Field::kNone;
  int index = 0;
  int section = 0;
  int otherSection = 0;
  std::int64_t number = 0;
  std::int64_t limit = 0;
  SectionExtent extent;
  SectionExtent otherExtent;
};

// Where the sections of a list went when it was turned into bytes.
struct ListLayout {
  std::int32_t fileLength = 0;
  std::array<std::int32_t, kSectionCount + 1> sectionOffsets{};  // indexes 1..6
};

// A read position inside bytes taken from a file. Nothing moves it past the
// end: a read that does not fit fails and leaves the position where it was.
class ByteCursor {
 public:
  explicit ByteCursor(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  bool Seek(std::size_t position);
  std::size_t Position() const { return position_; }
  std::size_t Size() const { return bytes_.size(); }

 private:
  friend bool ReadByte(ByteCursor& cursor, std::uint8_t& value);
  friend bool ReadWord(ByteCursor& cursor, std::uint16_t& value);
  friend bool ReadZText(ByteCursor& cursor, std::string& text);

  std::span<const std::uint8_t> bytes_;
  std::size_t position_ = 0;
};

bool ReadByte(ByteCursor& cursor, std::uint8_t& value);
// Two bytes, little-endian, as a value 0 to 65535.
bool ReadWord(ByteCursor& cursor, std::uint16_t& value);
// The bytes up to the next zero byte, which is consumed; fails when no zero
// byte follows.
bool ReadZText(ByteCursor& cursor, std::string& text);

void WriteByte(std::vector<std::uint8_t>& out, std::uint8_t value);
void WriteWord(std::vector<std::uint8_t>& out, std::uint16_t value);
// The text's bytes and one zero byte.
void WriteZText(std::vector<std::uint8_t>& out, const std::string& text);

// Refuses a file longer than a list can be (its length is a word).
FormatResult CheckListFileLength(std::uint64_t length);

// Reads a whole list. It is taken only when it reads cleanly: every section
// starts after the header and inside the file, and no byte is read for two
// sections. Sections may come in any order with gaps between them, and the
// header's length word need not match the file. On success `list` (and
// `extents`) are replaced; otherwise they are left exactly as they were.
FormatResult ParseSceneryList(std::span<const std::uint8_t> bytes, SceneryList& list);
FormatResult ParseSceneryList(std::span<const std::uint8_t> bytes, SceneryList& list,
                              SectionExtents& extents);

// Checks every count, number and text of `list` against what the file can
// hold and our reader takes back.
FormatResult CheckSceneryList(const SceneryList& list);

// The complete file for `list`, sections in the order 1, 2, 3, 6, 4, 5 with
// their final offsets and length in the header. On a refusal `bytes` and
// `layout` are left as they were.
FormatResult FormatSceneryList(const SceneryList& list, std::vector<std::uint8_t>& bytes,
                               ListLayout& layout);

}  // namespace tolmarin::scenerylist
