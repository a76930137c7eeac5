// The manifest is ".TOOL" at the top of the output: a comment line, then one path a line relative to
// the output, folders with a trailing slash. A file or folder the manifest does not list, a link, or a
// listed name of another kind makes the folder someone else's.
#include "tools/common/output_folder.h"

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <vector>

#include "platform/system/paths.h"
#include "tools/common/replace_file.h"

namespace toolfile {
namespace {

namespace fs = std::filesystem;
constexpr uintmax_t kMaxManifestBytes = 64 << 20;

std::string manifestName(const std::string& tool) {
  return "." + tool;
}

// Every entry below folder by its manifest name ("en/", "en/index.html"), the manifest left out;
// links are named as files, so that no manifest can list them.
bool listEntries(const fs::path& folder, const std::string& tool, std::vector<std::string>& entries,
                 std::vector<bool>* isFile = nullptr) {
  std::error_code ec;
  fs::recursive_directory_iterator it(folder, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    std::string relative = it->path().lexically_relative(folder).generic_string();
    if (relative == manifestName(tool)) continue;
    bool folderEntry = it->is_directory(ec) && !it->is_symlink(ec);
    entries.push_back(folderEntry ? relative + "/" : relative);
    if (isFile) isFile->push_back(!folderEntry && it->is_regular_file(ec) && !it->is_symlink(ec));
  }
  return !ec;
}

// The entries the manifest of tool in folder lists; false when there is none that can be read.
bool readManifest(const fs::path& folder, const std::string& tool, std::set<std::string>& listed) {
  const fs::path path = folder / manifestName(tool);
  std::error_code ec;
  if (!fs::is_regular_file(fs::symlink_status(path, ec)) || fs::file_size(path, ec) > kMaxManifestBytes)
    return false;
  std::ifstream in(path, std::ios::binary);
  std::string line;
  if (!std::getline(in, line) || !line.starts_with("#")) return false;
  while (std::getline(in, line))
    if (!line.empty()) listed.insert(line);
  return !in.bad();
}

}  // namespace

std::string whyNotReplaceable(const std::string& output, const std::string& tool) {
  std::error_code ec;
  fs::file_status status = fs::symlink_status(output, ec);
  if (!fs::exists(status)) return "";
  const std::string shown = plat::printablePath(output);
  if (!fs::is_directory(status)) return shown + ": exists and is not a folder";
  std::vector<std::string> entries;
  std::vector<bool> isFile;
  if (!listEntries(output, tool, entries, &isFile)) return shown + ": cannot read the folder";
  if (entries.empty()) return "";
  std::set<std::string> listed;
  if (!readManifest(output, tool, listed))
    return shown + ": holds " + plat::printablePath(entries[0]) + " and is not an earlier output of " + tool +
           "; give a new or empty folder";
  for (size_t i = 0; i < entries.size(); ++i) {
    bool ok = listed.count(entries[i]) && (entries[i].ends_with("/") || isFile[i]);
    if (!ok)
      return shown + ": holds " + plat::printablePath(entries[i]) + ", which " + tool +
             " did not write; move it away or give a new or empty folder";
  }
  return "";
}

std::string folderBeside(const std::string& output, const char* what) {
  fs::path target = fs::absolute(output);
  std::string pattern =
      (target.parent_path() / ("." + target.filename().string() + "." + what + "-XXXXXX")).string();
  std::error_code ec;
  fs::create_directories(target.parent_path(), ec);
  return mkdtemp(pattern.data()) ? pattern : std::string();
}

bool writeManifest(const std::string& made, const std::string& tool) {
  std::vector<std::string> entries;
  if (!listEntries(made, tool, entries)) return false;
  std::sort(entries.begin(), entries.end());
  std::string text = "# written by " + tool + ", which replaces this folder whole; these are its files\n";
  for (const std::string& entry : entries) text += entry + "\n";
  return writeWholeFile(made + "/" + manifestName(tool), text);
}

bool installFolder(const std::string& made, const std::string& output, const std::string& tool,
                   std::string& message) {
  std::error_code ec;
  if (!fs::exists(fs::symlink_status(output, ec))) {
    fs::rename(made, output, ec);
    return !ec || (message = "cannot move the new output into place", false);
  }
  const std::string old = folderBeside(output, "old");
  if (old.empty()) return message = "cannot make a folder beside it", false;
  fs::rename(output, old, ec);  // onto the empty folder
  if (ec) {
    fs::remove(old, ec);
    return message = "cannot move the earlier output aside", false;
  }
  fs::rename(made, output, ec);
  if (ec) {
    fs::rename(old, output, ec);
    return message = "cannot move the new output into place", false;
  }
  // Only what the manifest lists goes, deepest first; a folder that is not empty then stays.
  std::set<std::string> listed;
  std::vector<std::string> entries;
  std::vector<bool> isFile;
  if (readManifest(old, tool, listed) && listEntries(old, tool, entries, &isFile)) {
    fs::remove(fs::path(old) / manifestName(tool), ec);
    for (size_t i = entries.size(); i-- > 0;)
      if (listed.count(entries[i]) && (isFile[i] || entries[i].ends_with("/")))
        fs::remove(fs::path(old) / entries[i], ec);
  }
  fs::remove(old, ec);
  if (fs::exists(old, ec))
    message = "files added to the earlier output meanwhile are kept in " + plat::printablePath(old);
  return true;
}

}  // namespace toolfile
