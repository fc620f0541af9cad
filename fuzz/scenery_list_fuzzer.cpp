// libFuzzer target for the scenery list reader. Any input must be either
// refused, with a reason and the list left as it was, or read; a list that
// was read must have sections apart from each other and from the header, and
// must write back, no longer than it was, to bytes that read again to the
// same sections and write again to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "scenerylist/scenery_list_format.h"

namespace sl = tolmarin::scenerylist;

namespace {

bool SameSections(const sl::SceneryList& a, const sl::SceneryList& b) {
  if (a.headerValue2 != b.headerValue2 || a.text1 != b.text1 || a.text2 != b.text2 ||
      a.valueCount != b.valueCount || a.areaCount != b.areaCount ||
      a.recordCount != b.recordCount || a.textCount != b.textCount) {
    return false;
  }
  for (int i = 1; i <= a.valueCount; ++i) {
    if (a.values[i] != b.values[i]) return false;
  }
  for (int i = 1; i <= a.areaCount; ++i) {
    if (!(a.areas[i] == b.areas[i])) return false;
  }
  for (int i = 1; i <= a.recordCount; ++i) {
    if (!(a.records[i] == b.records[i])) return false;
  }
  for (int i = 1; i <= a.textCount; ++i) {
    if (a.texts[i] != b.texts[i]) return false;
  }
  return true;
}

// Every byte after the header is taken by at most one section, and none of
// the header is; checked here byte by byte, apart from how the reader does it.
bool SectionsApart(const sl::SectionExtents& extents, std::size_t size) {
  std::vector<bool> taken(size, false);
  for (int n = 1; n <= sl::kSectionCount; ++n) {
    const sl::SectionExtent& section = extents[n];
    if (section.begin < sl::kHeaderSize || section.begin >= section.end || section.end > size) {
      return false;
    }
    for (std::size_t i = section.begin; i < section.end; ++i) {
      if (taken[i]) return false;
      taken[i] = true;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  sl::SceneryList list;
  list.fileLength = -1;
  list.text1 = "as it was";
  list.areaCount = 1;
  list.areas[1].title = "as it was";
  sl::SectionExtents extents;
  const sl::FormatResult result =
      sl::ParseSceneryList(std::span<const std::uint8_t>(data, size), list, extents);
  if (!result.ok) {
    if (result.fault == sl::Fault::kNone || list.fileLength != -1 || list.text1 != "as it was" ||
        list.areaCount != 1 || list.areas[1].title != "as it was") {
      std::abort();
    }
    return 0;
  }
  if (!SectionsApart(extents, size)) std::abort();

  // The sections are written without the gaps and stray tags between them,
  // so a list that was read always fits back into no more bytes.
  std::vector<std::uint8_t> written;
  sl::ListLayout layout;
  if (!sl::FormatSceneryList(list, written, layout).ok || written.size() > size) std::abort();

  sl::SceneryList again;
  if (!sl::ParseSceneryList(written, again).ok || !SameSections(list, again)) std::abort();
  std::vector<std::uint8_t> rewritten;
  if (!sl::FormatSceneryList(again, rewritten, layout).ok || rewritten != written) std::abort();
  return 0;
}
