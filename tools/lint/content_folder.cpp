#include "tools/lint/content_folder.h"

#include <filesystem>

#include "platform/system/paths.h"

namespace lint {

std::u16string ContentFolder::devicePath(const std::string& file) const {
  return plat::devicePath(hostPath(file));
}

bool ContentFolder::exists(const std::string& file) const {
  std::error_code ec;
  return std::filesystem::is_regular_file(hostPath(file), ec);
}

}  // namespace lint
