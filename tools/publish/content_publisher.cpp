// The versioned folders and the live link of published content, swapped by rename.
#include "tools/publish/content_publisher.h"

#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <charconv>
#include <filesystem>
#include <fstream>

namespace publish {

namespace {

namespace fs = std::filesystem;

constexpr char kIncoming[] = ".incoming-";
constexpr char kPrevious[] = ".previous";

// For a live link named "store" this is ".store.incoming-". The leading dot keeps an unfinished
// copy from counting as a version, as versionNumber wants names that begin with "store.".
std::string hiddenPrefix(const fs::path& live) {
  return "." + live.filename().string() + kIncoming;
}

// The version number of a folder named "<live>.N", or 0.
int versionNumber(const fs::path& live, const fs::path& folder) {
  // With a live link "store", "store.12" gives 12; "store.previous", "store.1a" and a number too
  // large for int give 0.
  const std::string prefix = live.filename().string() + ".", name = folder.filename().string();
  if (name.rfind(prefix, 0) != 0 || name.size() == prefix.size()) return 0;
  int n = 0;
  auto [end, ec] = std::from_chars(name.data() + prefix.size(), name.data() + name.size(), n);
  return ec == std::errc() && end == name.data() + name.size() ? n : 0;
}

// One above the highest number present, not above the live one: after a rollback from 4 to 3 the
// next version is 5, so it does not collide with folder 4.
int nextVersion(const fs::path& live) {
  int highest = 0;
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator(live.parent_path(), ec))
    highest = std::max(highest, versionNumber(live, e.path()));
  return highest + 1;
}

// Points link at target (a name beside it) in one rename: a new link under a hidden name first.
bool swapLink(const fs::path& link, const fs::path& target, std::string& error) {
  // The rename replaces the link in one step, so a reader finds the old target or the new one, not
  // a missing link. create_symlink cannot replace an existing name, so a leftover temporary link
  // is removed first.
  const fs::path temporary =
      link.parent_path() / ("." + link.filename().string() + ".link-" + std::to_string(getpid()));
  std::error_code ec;
  fs::remove(temporary, ec);
  fs::create_symlink(target.filename(), temporary, ec);
  if (!ec) fs::rename(temporary, link, ec);
  if (!ec) return true;
  fs::remove(temporary, ec);
  error = link.string() + ": cannot point it at " + target.filename().string();
  return false;
}

// The folder a link names, beside it; empty when there is no such link.
fs::path linkTarget(const fs::path& link) {
  std::error_code ec;
  fs::path target = fs::read_symlink(link, ec);
  if (ec) return {};
  // A relative link is read from the folder it lies in, not from the working folder.
  return target.is_absolute() ? target : link.parent_path() / target;
}

bool isLinkOrAbsent(const fs::path& live, std::string& error) {
  std::error_code ec;
  // Looks at the link itself, so one whose target is gone still counts as a link.
  fs::file_status status = fs::symlink_status(live, ec);
  if (status.type() == fs::file_type::not_found || status.type() == fs::file_type::symlink) return true;
  error = live.string() + ": exists and is not a link; move it aside (or to " + live.filename().string() +
          ".1 with a link to it) and publish again";
  return false;
}

// Folders of earlier publishes that were killed before their end.
void removeLeftovers(const fs::path& live) {
  std::error_code ec;
  // Must run before a new incoming folder is made, which would match this prefix too.
  const std::string prefix = hiddenPrefix(live);
  for (const fs::directory_entry& e : fs::directory_iterator(live.parent_path(), ec))
    if (e.path().filename().string().rfind(prefix, 0) == 0) fs::remove_all(e.path(), ec);
}

// Every version but the live one and the previous one.
void removeOldVersions(const fs::path& live) {
  // Both links must already point where they are to stay, as a version that neither names is
  // deleted.
  const fs::path current = linkTarget(live), previous = linkTarget(live.string() + kPrevious);
  std::error_code ec;
  // Gathered first, so that the folder is not changed while it is being read.
  std::vector<fs::path> old;
  for (const fs::directory_entry& e : fs::directory_iterator(live.parent_path(), ec))
    if (versionNumber(live, e.path()) > 0 && e.path() != current && e.path() != previous)
      old.push_back(e.path());
  for (const fs::path& p : old) fs::remove_all(p, ec);
}

// Regular files and folders only: a link or a device file in a content folder is a mistake.
bool copyTree(const fs::path& source, const fs::path& to, const Progress& progress, std::string& error) {
  std::error_code ec;
  // A folder comes before what is in it, so its copy exists when its files arrive.
  fs::recursive_directory_iterator it(source, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    const fs::path relative = it->path().lexically_relative(source), target = to / relative;
    // Does not follow a link, so a link ends in the error below instead of being copied as its
    // target.
    fs::file_status status = it->symlink_status(ec);
    if (ec) break;
    if (fs::is_directory(status)) {
      fs::create_directory(target, ec);
    } else if (fs::is_regular_file(status)) {
      if (progress) progress(relative.string());
      fs::copy_file(it->path(), target, ec);
    } else {
      error = it->path().string() + ": not a file or a folder";
      return false;
    }
    if (ec) {
      error = target.string() + ": cannot copy: " + ec.message();
      return false;
    }
  }
  if (ec) error = source.string() + ": cannot read: " + ec.message();
  return !ec;
}

}  // namespace

// The copy is made under a hidden name and gets its version name only when complete; the live link
// moves after that. A failure up to and including that move removes the new folder and leaves the
// live link on its old target.
bool publishContent(const std::string& source, const std::string& livePath, const Progress& progress,
                    std::string& version, std::string& error) {
  const fs::path live = fs::absolute(livePath).lexically_normal();
  std::error_code ec;
  if (!fs::is_directory(source, ec)) return error = source + ": not a folder", false;
  if (!isLinkOrAbsent(live, error)) return false;
  fs::create_directories(live.parent_path(), ec);
  removeLeftovers(live);
  // mkdtemp writes the name it chose into pattern. The folder lies beside the live link so that
  // the rename below stays within one file system.
  std::string pattern = (live.parent_path() / (hiddenPrefix(live) + "XXXXXX")).string();
  if (!mkdtemp(pattern.data())) return error = live.parent_path().string() + ": cannot make a folder", false;
  const fs::path incoming = pattern;
  // mkdtemp makes it the owner's alone; the kiosk runs as a user of its own and must read it.
  fs::permissions(incoming,
                  fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                      fs::perms::others_read | fs::perms::others_exec,
                  ec);
  const fs::path made =
      live.parent_path() / (live.filename().string() + "." + std::to_string(nextVersion(live)));
  if (!copyTree(source, incoming, progress, error)) {
    fs::remove_all(incoming, ec);
    return false;
  }
  fs::rename(incoming, made, ec);
  if (ec) {
    fs::remove_all(incoming, ec);
    return error = made.string() + ": cannot name the new version", false;
  }
  // Must be read before the swap, which overwrites it; empty on the first publish, which then
  // makes no previous link.
  const fs::path before = linkTarget(live);
  if (!swapLink(live, made, error)) {
    fs::remove_all(made, ec);
    return false;
  }
  if (!before.empty()) swapLink(live.string() + kPrevious, before, error);
  removeOldVersions(live);
  version = made.string();
  return true;
}

// Exchanges the targets of the two links, so a second rollback goes forward again; no folder is
// copied or removed.
bool rollback(const std::string& livePath, std::string& version, std::string& error) {
  const fs::path live = fs::absolute(livePath).lexically_normal();
  const fs::path previousLink = live.string() + kPrevious;
  const fs::path current = linkTarget(live), previous = linkTarget(previousLink);
  std::error_code ec;
  if (current.empty()) return error = live.string() + ": not a link to published content", false;
  if (previous.empty() || !fs::is_directory(previous, ec))
    return error = live.string() + ": no previous version to go back to", false;
  if (!swapLink(live, previous, error)) return false;
  swapLink(previousLink, current, error);
  version = previous.string();
  return true;
}

bool signalKiosk(const std::string& pidFile, std::string& error) {
  std::ifstream in(pidFile);
  std::string line;
  std::getline(in, line);
  int pid = 0;
  auto [end, ec] = std::from_chars(line.data(), line.data() + line.size(), pid);
  // The whole first line must be a number. For 0 or a negative number kill would signal a group of
  // processes, and 1 is init, so these are refused.
  if (!in || ec != std::errc() || end != line.data() + line.size() || pid <= 1)
    return error = pidFile + ": no process id in it", false;
  if (kill(pid, SIGHUP) == 0) return true;
  error = pidFile + ": cannot signal process " + std::to_string(pid);
  return false;
}

}  // namespace publish
