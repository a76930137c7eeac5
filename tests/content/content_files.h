// Test helper: writes a content file under the build tree and answers its device path (backslashes).
#pragma once

#include <fstream>
#include <string>

inline std::u16string writeContentFile(const std::string& name, const std::string& bytes) {
  std::string path = std::string(QUELLAR_BINARY_DIR) + "/content_test_" + name;
  std::ofstream(path, std::ios::binary) << bytes;
  std::u16string device;
  for (char c : path) device += c == '/' ? u'\\' : static_cast<char16_t>(static_cast<unsigned char>(c));
  return device;
}
