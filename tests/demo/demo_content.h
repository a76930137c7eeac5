// Where the built demo content lies, and what a test needs to read it.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

namespace demotest {

inline constexpr const char* kProfiles[] = {"qvga", "vga", "wvga", "kiosk"};
inline constexpr const char* kLanguages[] = {"ru", "en", "ge"};

inline std::string contentFolder(const std::string& profile) {
  return std::string(QUELLAR_BINARY_DIR) + "/demo/" + profile;
}

inline std::u16string devicePath(const std::string& hostPath) {
  return std::u16string(hostPath.begin(), hostPath.end());
}

inline std::string readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

}  // namespace demotest
