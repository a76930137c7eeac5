// A tool's output is replaced whole or not at all: a failed write keeps the old file and leaves no
// temporary one behind.
#include "tools/common/replace_file.h"

#include <gtest/gtest.h>
#include <filesystem>

#include <fstream>

#include "tests/support/temp_folder.h"

namespace {

bool writeText(const std::string& path, const char* text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  return static_cast<bool>(out << text);
}

TEST(ReplaceFile, OnlyAFinishedWriteReplacesTheFile) {
  support::TempFolder folder;
  const std::string target = folder.host("out.dat");
  ASSERT_TRUE(writeText(target, "old"));

  // A write that fails part-way, and one whose rename cannot happen (the target is a folder).
  EXPECT_FALSE(toolfile::replaceFile(target, [](const std::string& temporary) {
    writeText(temporary, "half");
    return false;
  }));
  EXPECT_EQ(support::readBytes(target), (std::vector<uint8_t>{'o', 'l', 'd'}));
  EXPECT_FALSE(std::filesystem::exists(target + ".tmp"));
  std::filesystem::create_directories(folder.host("dir/inner"));
  EXPECT_FALSE(
      toolfile::replaceFile(folder.host("dir"), [](const std::string& t) { return writeText(t, "x"); }));
  EXPECT_FALSE(std::filesystem::exists(folder.host("dir.tmp")));

  EXPECT_TRUE(toolfile::replaceFile(target, [](const std::string& t) { return writeText(t, "new"); }));
  EXPECT_EQ(support::readBytes(target), (std::vector<uint8_t>{'n', 'e', 'w'}));
  EXPECT_FALSE(std::filesystem::exists(target + ".tmp"));
}

}  // namespace
