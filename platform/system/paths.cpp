// Device and host paths, the content and config folders, and GetModuleFileName.
#include "platform/system/paths.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "platform/formats/code_page.h"
#include "platform/win_system.h"

namespace plat {
namespace {

std::string content;
std::string config;
unsigned configGeneration = 0;
ModulePathSource modulePathSource = nullptr;

bool isSeparator(char c) {
  return c == '/' || c == '\\';
}

// Backslashes to slashes, runs of separators to one.
std::string collapseSeparators(std::string_view path, char separator) {
  std::string out;
  out.reserve(path.size());
  for (char c : path) {
    if (!isSeparator(c)) {
      out.push_back(c);
    } else if (out.empty() || out.back() != separator) {
      out.push_back(separator);
    }
  }
  return out;
}

std::string currentDirectory() {
  std::string buffer(256, '\0');
  while (!getcwd(buffer.data(), buffer.size())) {
    if (errno != ERANGE || buffer.size() > (1u << 20)) return ".";
    buffer.resize(buffer.size() * 2);
  }
  buffer.resize(buffer.find('\0'));
  return buffer;
}

std::string absoluteFolder(const std::string& folder) {
  if (folder.empty()) return folder;
  std::string path = collapseSeparators(folder[0] == '/' ? folder : currentDirectory() + "/" + folder, '/');
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::string homeFolder() {
  const char* home = std::getenv("HOME");
  if (home && *home) return home;
  const passwd* entry = getpwuid(getuid());
  return (entry && entry->pw_dir) ? entry->pw_dir : "";
}

}  // namespace

bool holdsResources(const std::string& folder) {
  struct stat st;
  return !folder.empty() && stat((folder + "/resources.dat").c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string hostPath(std::u16string_view devicePath) {
  return collapseSeparators(utf16ToUtf8(devicePath), '/');
}

std::u16string devicePath(std::string_view hostPath) {
  return utf8ToUtf16(collapseSeparators(hostPath, '\\'));
}

void setContentFolder(const std::string& folder) {
  content = absoluteFolder(folder);
}
const std::string& contentFolder() {
  return content;
}

void setConfigFolder(const std::string& folder) {
  config = absoluteFolder(folder);
  ++configGeneration;
}
const std::string& configFolder() {
  return config;
}
unsigned configFolderGeneration() {
  return configGeneration;
}

std::string resolveContentFolder(const std::string& optionContent, const std::string& exeDir,
                                 const std::string& installedDemoDir, const std::string& buildDemoDir) {
  if (!optionContent.empty()) return optionContent;
  for (const std::string* folder : {&exeDir, &installedDemoDir, &buildDemoDir})
    if (holdsResources(*folder)) return *folder;
  if (!buildDemoDir.empty()) return buildDemoDir;
  if (!installedDemoDir.empty()) return installedDemoDir;
  return exeDir;
}

std::string defaultConfigFolder() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg && xdg[0] == '/') return std::string(xdg) + "/quellar";
  std::string home = homeFolder();
  return home.empty() ? home : home + "/.config/quellar";
}

void setModulePathSource(ModulePathSource source) {
  modulePathSource = source;
}

}  // namespace plat

DWORD GetModuleFileName(HMODULE module, LPWSTR buffer, DWORD size) {
  if (size == 0) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  if (!buffer) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::u16string path;
  if (!module || !plat::modulePathSource || !plat::modulePathSource(module, path)) {
    const std::string& folder = plat::contentFolder();
    path = plat::devicePath((folder.empty() ? plat::currentDirectory() : folder) + "/quellar.exe");
  }
  DWORD length = static_cast<DWORD>(std::min<size_t>(path.size(), size - 1));
  path.copy(buffer, length);
  buffer[length] = 0;
  if (length < path.size()) SetLastError(ERROR_INSUFFICIENT_BUFFER);
  return length;
}
