/*
 * Looks for content files whose real location lies outside the content folder. linksLeaving runs
 * the fixed list from contentFiles through outsideTarget, which resolves both paths and compares
 * them, and turns each hit into a printable message.
 */
#include "tools/common/content_links.h"

#include <algorithm>
#include <filesystem>

#include "platform/system/paths.h"

namespace toolfile {
namespace {

namespace fs = std::filesystem;

// Whether path lies in folder or below it, both canonical.
bool inside(const fs::path& path, const fs::path& folder) {
  // Compares whole path components, so "/a/content2" is not taken as inside "/a/content", as a
  // string prefix test would have it.
  auto [end, at] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
  return end == folder.end();
}

}  // namespace

std::vector<std::string> contentFiles() {
  std::vector<std::string> files = {"resources.dat", "data.map", "festival.conf"};
  for (const char* code : {"ru", "en", "ge"}) {
    files.push_back(std::string("data/lang.") + code);
    files.push_back(std::string("data/events.") + code);
    for (int page = 1; page <= 3; ++page) files.push_back("data/history" + std::to_string(page) + "." + code);
  }
  return files;
}

std::string outsideTarget(const std::string& folder, const std::string& relative) {
  std::error_code ec;
  fs::path base = fs::canonical(folder, ec);
  if (ec) return "";
  // Resolves links in every part of the path, so a linked data folder is noticed as well as a
  // linked file.
  fs::path file = fs::canonical(fs::path(folder) / relative, ec);
  if (ec || inside(file, base)) return "";
  return file.string();
}

std::vector<std::string> linksLeaving(const std::string& folder) {
  std::vector<std::string> found;
  for (const std::string& file : contentFiles())
    if (std::string target = outsideTarget(folder, file); !target.empty())
      found.push_back(plat::printablePath(folder + "/" + file) + ": a link to " +
                      plat::printablePath(target) + ", outside the content folder");
  return found;
}

}  // namespace toolfile
