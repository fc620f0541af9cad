// vislist: prints a simulator scenery list ("world.vis") as text and checks
// that the program can read it back and write it again.
//
//   vislist FILE
//
// Exit status: 0 the list can be handled, 1 it is refused (the reason is
// printed), 2 the file cannot be read or the arguments are wrong.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "scenerylist/scenery_list.h"
#include "scenerylist/scenery_list_file.h"
#include "scenerylist/scenery_list_format.h"
#include "ui/list_words.h"

namespace {

using tolmarin::scenerylist::FormatResult;
using tolmarin::scenerylist::SceneryList;
namespace sl = tolmarin::scenerylist;

// A text in double quotes; bytes outside printable ASCII, and the quote
// itself, as \xNN.
std::string Quoted(const std::string& text) {
  // Example: a newline byte becomes \x0A and a double quote becomes \x22. The buffer holds the
  // four characters plus the terminating NUL.
  std::string out = "\"";
  for (unsigned char c : text) {
    if (c >= 0x20 && c < 0x7F && c != '"') {
      out += static_cast<char>(c);
    } else {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    }
  }
  return out + "\"";
}

// A little-endian 16-bit word: bytes 0x34 then 0x12 give 0x1234. The caller must have offset + 1
// inside bytes.
std::uint16_t WordAt(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
  return static_cast<std::uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

void PrintHeader(const std::vector<std::uint8_t>& bytes, const SceneryList& list) {
  std::cout << "header\n"
            << "  length " << list.fileLength << "\n"
            << "  value2 " << list.headerValue2 << "\n"
            << "  offsets";
  // Section offsets are indexed from 1 to kSectionCount, so index 0 is never printed.
  for (int n = 1; n <= sl::kSectionCount; ++n) {
    std::cout << " " << n << "=" << list.sectionOffsets[n];
  }
  std::cout << "\n";
  // The raw bytes are read only when the file holds a whole header, since a shorter file would
  // overrun bytes.
  if (bytes.size() >= sl::kHeaderSize) {
    bool zeros = true;
    for (std::size_t i = 16; i < 32; ++i) zeros = zeros && bytes[i] == 0;
    std::cout << "  bytes 16-31 " << (zeros ? "zero" : "not all zero") << "\n"
              << "  word 32 " << WordAt(bytes, 32) << "\n"
              << "  word 34 " << WordAt(bytes, 34) << "\n";
  }
}

void PrintSections(const SceneryList& list) {
  std::cout << "section 1 " << Quoted(list.text1) << "\n"
            << "section 2 " << Quoted(list.text2) << "\n"
            << "section 3 values " << list.valueCount << "\n";
  // All the list's arrays are indexed from 1 up to their count.
  for (int i = 1; i <= list.valueCount; ++i) {
    std::cout << "  " << i << " " << list.values[i] << "\n";
  }
  std::cout << "section 4 areas " << list.areaCount << "\n";
  for (int i = 1; i <= list.areaCount; ++i) {
    const sl::SceneryArea& area = list.areas[i];
    std::cout << "  " << i << " " << area.value1 << " " << area.value2 << " " << Quoted(area.path)
              << " " << Quoted(area.title) << "\n";
  }
  std::cout << "section 5 records " << list.recordCount << "\n";
  for (int i = 1; i <= list.recordCount; ++i) {
    const sl::ListRecord5& record = list.records[i];
    std::cout << "  " << i << " " << record.value1 << " " << record.value2 << " " << record.value3
              << " " << record.value4 << " " << Quoted(record.text1) << " " << Quoted(record.text2)
              << "\n";
  }
  std::cout << "section 6 texts " << list.textCount << "\n";
  for (int i = 1; i <= list.textCount; ++i) {
    std::cout << "  " << i << " " << Quoted(list.texts[i]) << "\n";
  }
}

// The stretches after the header that no section takes, such as padding
// after a text: the reader passes over them and a write drops them.
void PrintUnread(const std::vector<std::uint8_t>& bytes, const sl::SectionExtents& extents) {
  // Extent 0 is left out. The rest are sorted by start, and a sentinel at the file's end makes a
  // gap before the end count too.
  std::vector<sl::SectionExtent> taken(extents.begin() + 1, extents.end());
  std::sort(taken.begin(), taken.end(), [](const sl::SectionExtent& a, const sl::SectionExtent& b) {
    return a.begin < b.begin;
  });
  taken.push_back({bytes.size(), bytes.size()});
  std::size_t total = 0;
  std::string where;
  std::size_t at = sl::kHeaderSize;
  // Ends are exclusive. Example: with the header ending at 40, sections [40,50) and [60,70) and 80
  // bytes, the gaps are 50-59 and 70-79, 20 bytes in total. std::max keeps overlapping sections
  // from moving at backwards.
  for (const sl::SectionExtent& section : taken) {
    if (section.begin > at) {
      total += section.begin - at;
      where += (where.empty() ? "" : ", ") + std::to_string(at) + "-" +
               std::to_string(section.begin - 1);
    }
    at = std::max(at, section.end);
  }
  if (total > 0) {
    std::cout << "note: " << total << " bytes belong to no section (" << where
              << ") and are not written back\n";
  }
}

// What a read and a write of the list would change, besides the fresh header.
void PrintNotes(const std::vector<std::uint8_t>& bytes, const SceneryList& list,
                const sl::SectionExtents& extents) {
  // A header length that differs from the real size is reported but does not refuse the list.
  if (static_cast<std::size_t>(list.fileLength) != bytes.size()) {
    std::cout << "note: the header gives the length " << list.fileLength << ", the file has "
              << bytes.size() << " bytes\n";
  }
  PrintUnread(bytes, extents);
  std::vector<std::uint8_t> written;
  sl::ListLayout layout;
  // Formats the parsed list again and compares it byte for byte with the file. A refusal here is
  // only a note; the exit status stays 0.
  const FormatResult rewrite = sl::FormatSceneryList(list, written, layout);
  if (!rewrite.ok) {
    std::cout << "note: cannot be written back: " << tolmarin::ui::RefusalReason(rewrite, 0)
              << "\n";
  } else if (written != bytes) {
    std::cout << "note: writing it back gives " << written.size()
              << " bytes in the order 1, 2, 3, 6, 4, 5, not the same bytes\n";
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: vislist FILE\n";
    return 2;
  }
  const std::string path = argv[1];
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::cerr << "vislist: cannot open " << path << "\n";
    return 2;
  }
  in.seekg(0, std::ios::end);
  // The size is known before any read, so CheckListFileLength can refuse a file without loading
  // it.
  const auto size = static_cast<std::uint64_t>(in.tellg());
  in.seekg(0);
  std::cout << "file " << path << " " << size << " bytes\n";
  FormatResult result = sl::CheckListFileLength(size);
  std::vector<std::uint8_t> bytes;
  SceneryList list;
  sl::SectionExtents extents;
  if (result.ok) {
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // bad() catches a read error; reaching the end of the file is expected and is not one.
    if (in.bad()) {
      std::cerr << "vislist: cannot read " << path << "\n";
      return 2;
    }
    result = sl::ParseSceneryList(bytes, list, extents);
  }
  // A refusal from the length check or from the parse gives status 1 with its reason; only
  // failures to open or read the file give 2.
  if (!result.ok) {
    std::cout << "refused: " << tolmarin::ui::RefusalReason(result, 0) << "\n";
    return 1;
  }
  // Printing happens only after a successful parse, so list and extents are filled in.
  PrintHeader(bytes, list);
  PrintSections(list);
  PrintNotes(bytes, list, extents);
  std::cout << "ok\n";
  return 0;
}
