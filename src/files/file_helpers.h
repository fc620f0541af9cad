// Path texts, existence tests and the whole-file reader: the file helpers
// every part of the program uses. Paths are built by plain concatenation:
// every appended part carries its own separators.
#pragma once

#include <memory>
#include <string>

#include "platform/file_system.h"
#include "platform/random.h"

namespace tolmarin::files {

// The path with "\" appended unless it already ends with one.
std::string AddBackslash(const std::string& path);

// `name` in the current folder, as a full path.
std::string InCurrentFolder(platform::FileSystem& files, const std::string& name);

bool EntryExists(platform::FileSystem& files, const std::string& path);

// Whether something is at `path`, and its attributes. Only a missing file or
// folder counts as "not there"; any other failure to look is returned, so
// that a step that depends on the answer does not take it for absence.
platform::Status LookUp(platform::FileSystem& files, const std::string& path, bool& there,
                        std::uint32_t& attributes);
bool PlainFileExists(platform::FileSystem& files, const std::string& path);
bool FolderExists(platform::FileSystem& files, const std::string& path);

// Reads the whole of an open file, from its start, into `contents`.
platform::Status ReadAll(platform::BinaryFile& file, std::string& contents);

// Reads the whole file into `contents`. On a failure `contents` holds what
// was read before it; `contents` is never longer than `limit` (a longer file
// is read up to `limit` bytes and reported by `length`, its true size).
platform::Status ReadWholeFile(platform::FileSystem& files, const std::string& path,
                               std::string& contents, std::uint32_t& length,
                               std::uint32_t limit = 0xFFFFFFFFu);

// ERROR_STOPPED_ON_SYMLINK: the path goes through a link, junction or mount
// point, which the program never writes or deletes through.
inline constexpr platform::Status kThroughLink = 681;

// A name nobody can prepare in advance: `prefix`, 16 random hex digits,
// `suffix`.
std::string UnguessableName(platform::Random& random, const std::string& prefix,
                            const std::string& suffix);

// A new file with `bytes`, on the disk when this returns, or none: a file
// it made and could not fill goes. Nothing may be at `path` (kFileExists),
// a link included, and the file is checked to have landed there. With
// `keep`, the file stays open there for what comes next.
platform::Status WriteNewFile(platform::FileSystem& files, const std::string& path,
                              const std::string& bytes,
                              std::unique_ptr<platform::BinaryFile>* keep = nullptr);

}  // namespace tolmarin::files
