/*
 * Builds the paths of files inside a content folder and decides whether a file is there for the
 * checks to read.
 */
#include "tools/lint/content_folder.h"

#include <filesystem>

#include "platform/system/paths.h"
#include "tools/common/content_links.h"
#include "tools/lint/finding.h"

namespace lint {

std::u16string ContentFolder::devicePath(const std::string& file) const {
  return plat::devicePath(hostPath(file));
}

bool ContentFolder::exists(const std::string& file) const {
  // With the error code the call does not throw: a path that cannot be examined counts as absent.
  std::error_code ec;
  return std::filesystem::is_regular_file(hostPath(file), ec);
}

bool ContentFolder::present(const std::string& file, const std::string& whenMissing,
                            Findings& findings) const {
  // Tested before exists(), which follows links and would accept a regular file outside the
  // folder.
  if (std::string target = toolfile::outsideTarget(folder_, file); !target.empty()) {
    findings.error(file, "a link to " + plat::printablePath(target) +
                             ", outside the content folder: the tools do not read it");
    return false;
  }
  if (exists(file)) return true;
  findings.error(file, "missing: " + whenMissing);
  return false;
}

}  // namespace lint
