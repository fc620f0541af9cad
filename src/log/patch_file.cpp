/*
 * Writes the bytes of a patch file over an open target from a given offset, through a stack buffer
 * of one block. PatchOpenFile opens the patch, takes its length, seeks the target and hands both
 * files to CopyBlocks, which splits the count into whole blocks and a remainder, each moved by
 * CopyBlock.
 */
#include "log/patch_file.h"

#include <array>
#include <memory>

#include "files/file_helpers.h"

namespace tolmarin::log {

namespace {

namespace st = platform::status;

// `size` must not exceed kPatchBlockSize, the buffer's length; the caller keeps that, and each
// file's position moves on by `size`.
platform::Status CopyBlock(platform::BinaryFile& from, platform::BinaryFile& to,
                           std::uint32_t size) {
  std::array<std::uint8_t, kPatchBlockSize> block;
  std::uint32_t read = 0;
  if (platform::Status s = from.Read(block.data(), size, read); s != st::kOk) return s;
  if (read != size) return st::kHandleEof;
  std::uint32_t written = 0;
  if (platform::Status s = to.Write(block.data(), size, written); s != st::kOk) return s;
  return written == size ? st::kOk : st::kHandleDiskFull;
}

}  // namespace

platform::Status CopyBlocks(platform::BinaryFile& from, platform::BinaryFile& to,
                            std::uint32_t count) {
  if (count < kPatchBlockSize) return count == 0 ? st::kOk : CopyBlock(from, to, count);
  for (std::uint32_t block = 0; block < count / kPatchBlockSize; ++block) {
    if (platform::Status s = CopyBlock(from, to, kPatchBlockSize); s != st::kOk) return s;
  }
  // Say 2500 bytes: the loop copies two blocks of 1024, and the rest, 452, goes last.
  const std::uint32_t rest = count % kPatchBlockSize;
  return rest == 0 ? st::kOk : CopyBlock(from, to, rest);
}

platform::Status PatchOpenFile(platform::FileSystem& files, const std::string& patch,
                               platform::BinaryFile& target, std::uint32_t offset) {
  std::unique_ptr<platform::BinaryFile> from;
  if (platform::Status s = files.Open(patch, platform::OpenMode::kRead, from); s != st::kOk) {
    return s;
  }
  std::uint32_t length = 0;
  if (platform::Status s = from->Length(length); s != st::kOk) return s;
  // The patch was just opened, so it is read from its start while the target is written from
  // `offset`.
  if (platform::Status s = target.Seek(offset); s != st::kOk) return s;
  if (platform::Status s = CopyBlocks(*from, target, length); s != st::kOk) return s;
  // Nothing was written to the patch: its close cannot lose anything.
  platform::IgnoreResult(from->Close());
  return st::kOk;
}

}  // namespace tolmarin::log
