// The file system contract's fixture: a scratch folder of the test's own on
// the backend under test, and small helpers that read what is there.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "contract_environment.h"
#include "support/expect_ok.h"

namespace tolmarin::contract {

using platform::BinaryFile;
using platform::OpenMode;
using platform::Status;
namespace attr = platform::attr;
namespace status = platform::status;

// The status that RemoveFolder and SetCurrentFolder are expected to give when the path names a
// file where a folder is expected.
inline constexpr Status kNotAFolder = 267;

class FileSystemContract : public ::testing::Test {
 protected:
  // env is declared before files and dir, so it is built first; files is a reference into it and
  // stays valid only while env lives.
  FileSystemContract() : env(MakeContractEnvironment()), files(env->Files()), dir(env->Scratch()) {}

  // The name may contain backslashes to reach deeper levels, or it may be a FindEntries pattern.
  std::string At(const std::string& name) const { return dir + "\\" + name; }

  // kCreateAlways truncates an existing file; an ASSERT failing here leaves only this helper, and
  // the calling test goes on.
  void Write(const std::string& name, const std::string& bytes) {
    std::unique_ptr<BinaryFile> file;
    ASSERT_EQ(files.Open(At(name), OpenMode::kCreateAlways, file), status::kOk) << name;
    std::uint32_t done = 0;
    ASSERT_EQ(file->Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()), done),
              status::kOk);
    ASSERT_EQ(file->Close(), status::kOk);
  }

  // Returns "<cannot open>" rather than failing, so a comparison shows the refusal in its message;
  // the result is cut to the bytes actually read.
  std::string Read(const std::string& name) {
    std::unique_ptr<BinaryFile> file;
    if (files.Open(At(name), OpenMode::kRead, file) != status::kOk) return "<cannot open>";
    std::uint32_t length = 0;
    testing::ExpectOk(file->Length(length));
    std::string bytes(length, '\0');
    std::uint32_t done = 0;
    testing::ExpectOk(file->Read(bytes.data(), length, done));
    bytes.resize(done);
    return bytes;
  }

  // Any failure gives 0xFFFFFFFF, which tests compare against to mean nothing is there.
  std::uint32_t Attributes(const std::string& name) {
    std::uint32_t attributes = 0;
    Status s = files.GetAttributes(At(name), attributes);
    return s == status::kOk ? attributes : 0xFFFFFFFF;
  }

  // Whether anything has the name, a link that leads nowhere included
  // (which neither GetAttributes nor FindEntries shows).
  bool NameTaken(const std::string& name) {
    // Any other failure, such as an invalid name or a missing parent, counts as the name not being
    // taken.
    Status made = files.CreateFolder(At(name));
    if (made == status::kOk) testing::ExpectOk(files.RemoveFolder(At(name)));
    return made == status::kAlreadyExists;
  }

  // Names are given in the order FindEntries lists them, and result receives its status even when
  // the list is empty.
  std::vector<std::string> Names(const std::string& pattern, Status& result) {
    std::vector<platform::DirEntry> entries;
    result = files.FindEntries(At(pattern), entries);
    std::vector<std::string> names;
    for (const auto& entry : entries) names.push_back(entry.name);
    return names;
  }

  std::unique_ptr<ContractEnvironment> env;
  platform::FileSystem& files;
  std::string dir;
};

}  // namespace tolmarin::contract
