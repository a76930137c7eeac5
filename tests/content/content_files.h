// Test helper: writes a content file under the build tree and answers its device path (backslashes).
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/system/paths.h"

inline std::u16string writeContentFile(const std::string& name, const std::string& bytes) {
  // Tests run in parallel processes: the test's own name keeps their files apart.
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string path = std::string(QUELLAR_BINARY_DIR) + "/content_test_" + test->test_suite_name() + "_" +
                     test->name() + "_" + name;
  std::ofstream(path, std::ios::binary) << bytes;
  return plat::devicePath(path);
}
