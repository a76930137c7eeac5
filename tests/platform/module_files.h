// Temporary files for the module tests: a folder per test run, files written into it by name, and
// their device paths.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/paths.h"

namespace testfiles {

// Gives a test a scratch directory that lives as long as the object: the constructor makes it,
// names are resolved inside it as host or device paths, and the destructor removes the whole tree.
// It cannot be copied, since two owners would each remove the same directory. A free helper reads
// a file back as bytes.
class Folder {
 public:
  Folder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quellar-test-XXXXXX").string();
    // mkdtemp fills in the X's within the pattern's own buffer; on failure path_ stays empty,
    // which the destructor checks before removing.
    path_ = mkdtemp(pattern.data()) ? pattern : std::string();
  }
  ~Folder() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;

  std::string host(const std::string& name) const { return path_ + "/" + name; }
  std::u16string device(const std::string& name) const { return plat::devicePath(host(name)); }
  std::string write(const std::string& name, const std::vector<uint8_t>& bytes) const {
    std::ofstream out(host(name), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return host(name);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

inline std::vector<uint8_t> readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace testfiles
