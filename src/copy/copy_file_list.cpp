#include "copy/copy_file_list.h"

#include <cstdint>
#include <map>

#include "copy/progress.h"
#include "files/checked_files.h"
#include "platform/letter_case.h"

namespace tolmarin::copy {

namespace {

// The files in `folder` (ending in a backslash): upper-case name, size.
std::map<std::string, std::uint64_t> FilesIn(platform::FileSystem& files,
                                             const std::string& folder) {
  std::vector<platform::DirEntry> entries;
  // A folder that cannot be listed is looked at file by file as it is copied.
  platform::IgnoreResult(files.FindEntries(folder + "*.*", entries));
  std::map<std::string, std::uint64_t> found;
  for (const platform::DirEntry& entry : entries) {
    found[platform::AsciiUpper(entry.name)] = entry.size;
  }
  return found;
}

// The size of a copy whose source the listing missed, for the installation's
// size; 0 when it cannot be read either.
std::uint64_t SizeOf(platform::FileSystem& files, const std::string& path) {
  platform::FileStamp stamp;
  return files::StampAt(files, path, stamp) == platform::status::kOk ? stamp.size : 0;
}

}  // namespace

work::CopyOutcome CopyFileList(CopyRun& run, const std::vector<std::string>& list,
                               const std::string& from, const std::string& to) {
  if (list.size() <= 1) return {};
  const std::map<std::string, std::uint64_t> existing = FilesIn(run.platform.files, to);
  const std::map<std::string, std::uint64_t> sources = FilesIn(run.platform.files, from);
  for (std::size_t i = 1; i < list.size(); ++i) {
    if (run.stopAsked()) return work::CopyOutcome{false, {}, platform::status::kOk, true};
    const std::string& name = list[i];
    const std::int16_t percent = CountCopiedFile(run.package);
    const auto size = sources.find(platform::AsciiUpper(name));
    const bool waitedFor =
        size != sources.end() && run.title.TakesLong(size->second, run.bytesCopied);
    run.title.Show(name, percent, waitedFor || i + 1 == list.size());

    const std::string source = from + name;
    const std::string target = to + name;
    const bool there = existing.count(platform::AsciiUpper(name)) != 0;
    work::CopyOutcome outcome = work::RunCopyStepAt(
        run.platform.files, run.failures, {work::StepKind::kCopy, {source, target}},
        {target, run.work.LogPath()}, [&] {
          const platform::Status status = run.work.CopyIn(source, target, there);
          // A file that fails is waited for: the Disk Error shown next is about
          // it.
          if (status != platform::status::kOk) run.title.Show(name, percent, true);
          return status;
        });
    if (!outcome.completed) return outcome;
    run.bytesCopied += size != sources.end() ? size->second : SizeOf(run.platform.files, target);
  }
  return {};
}

}  // namespace tolmarin::copy
