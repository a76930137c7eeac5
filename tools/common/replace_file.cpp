#include "tools/common/replace_file.h"

#include <filesystem>

namespace toolfile {

bool replaceFile(const std::string& path, const std::function<bool(const std::string& temporary)>& write) {
  const std::string temporary = path + ".tmp";
  std::error_code ec;
  if (write(temporary)) {
    std::filesystem::rename(temporary, path, ec);
    if (!ec) return true;
  }
  std::filesystem::remove(temporary, ec);
  return false;
}

}  // namespace toolfile
