// Comparing snapshots of the fakes so that a failure names only what
// differs, shortly, instead of printing every file of both trees.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace tolmarin::testing {

inline std::string Shortened(const std::string& text) {
  std::string shown;
  for (char c : text.substr(0, 60)) shown += (c == '\r' || c == '\n') ? ' ' : c;
  return text.size() > 60 ? shown + "... (" + std::to_string(text.size()) + " bytes)" : shown;
}

// The entries that are only in one map, or differ, one line each.
template <typename Value>
std::string SnapshotDifference(const std::map<std::string, Value>& expected,
                               const std::map<std::string, Value>& actual) {
  std::string lines;
  const auto show = [](const Value& value) {
    if constexpr (std::is_same_v<Value, std::string>) {
      return Shortened(value);
    } else {
      std::string all;
      for (const auto& [name, data] : value) all += name + "=" + Shortened(data) + " ";
      return all;
    }
  };
  for (const auto& [key, value] : expected) {
    auto found = actual.find(key);
    if (found == actual.end()) {
      lines += "  gone: " + key + "\n";
    } else if (!(found->second == value)) {
      lines += "  changed: " + key + ": " + show(value) + " -> " + show(found->second) + "\n";
    }
  }
  for (const auto& [key, value] : actual) {
    if (expected.find(key) == expected.end()) lines += "  new: " + key + ": " + show(value) + "\n";
  }
  return lines;
}

#define EXPECT_SAME_SNAPSHOT(expected, actual) \
  EXPECT_EQ(::tolmarin::testing::SnapshotDifference(expected, actual), "")

}  // namespace tolmarin::testing
