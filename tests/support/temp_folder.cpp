/*
 * Gives a test a folder of its own: the constructor creates it under a unique name, write() fills
 * it and the destructor deletes it. The text and byte forms of reading and writing share one
 * binary path, so bytes pass through unchanged.
 */
#include "tests/support/temp_folder.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/system/paths.h"

namespace support {

namespace fs = std::filesystem;

TempFolder::TempFolder() {
  std::error_code ec;
  fs::path base = fs::temp_directory_path(ec);
  std::string pattern = ((ec ? fs::path("/tmp") : base) / "quellar-test-XXXXXX").string();
  // mkdtemp puts the chosen name in place of the X's in pattern itself; on failure path_ stays
  // empty, which the destructor takes as nothing to remove.
  if (mkdtemp(pattern.data())) path_ = pattern;
}

TempFolder::~TempFolder() {
  if (path_.empty()) return;
  std::error_code ignored;
  // A test may have taken the permissions away to see a folder that cannot be read.
  for (auto it =
           fs::recursive_directory_iterator(path_, fs::directory_options::skip_permission_denied, ignored);
       it != fs::recursive_directory_iterator(); it.increment(ignored))
    if (it->is_directory(ignored))
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
  // The iterator visits what is below the folder, not the folder itself.
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
  fs::remove_all(path_, ignored);
}

std::u16string TempFolder::device(const std::string& name) const {
  return plat::devicePath(host(name));
}

std::string TempFolder::write(const std::string& name, const std::string& bytes) const {
  std::string file = host(name);
  std::error_code ignored;
  fs::create_directories(fs::path(file).parent_path(), ignored);
  // The temporary stream closes at the end of this statement, so the file is complete when its
  // path is returned.
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
  return file;
}

std::string TempFolder::write(const std::string& name, const std::vector<uint8_t>& bytes) const {
  return write(name, std::string(bytes.begin(), bytes.end()));
}

std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<uint8_t> readBytes(const std::string& path) {
  std::string text = readText(path);
  return std::vector<uint8_t>(text.begin(), text.end());
}

}  // namespace support
