/*
 * Writes a file through a temporary sibling and a rename; writeWholeFile supplies the writer that
 * replaceFile runs.
 */
#include "tools/common/replace_file.h"

#include <filesystem>
#include <fstream>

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

bool writeWholeFile(const std::string& path, std::string_view bytes) {
  return replaceFile(path, [&](const std::string& temporary) {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    // The flush brings a late write error, such as a full disk, into the result before the rename.
    return out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())) && out.flush();
  });
}

}  // namespace toolfile
