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
// Counted up by setConfigFolder; the registry compares it with the value it saw last to notice
// that its tree is out of date.
unsigned configGeneration = 0;
ModulePathSource modulePathSource = nullptr;

// Runs of slashes to one.
std::string collapseSlashes(std::string_view path) {
  std::string out;
  out.reserve(path.size());
  // The first character is kept before back() is looked at, which an empty string does not allow.
  for (char c : path)
    if (c != '/' || out.empty() || out.back() != '/') out.push_back(c);
  return out;
}

std::string currentDirectory() {
  std::string buffer(256, '\0');
  while (!getcwd(buffer.data(), buffer.size())) {
    // Only ERANGE means the buffer was too small. It doubles from 256 bytes, and after a failure
    // at 2 MiB the answer is ".", which still names the current directory.
    if (errno != ERANGE || buffer.size() > (1u << 20)) return ".";
    buffer.resize(buffer.size() * 2);
  }
  buffer.resize(buffer.find('\0'));
  return buffer;
}

// An empty folder stays empty, because that means "not set" to the callers. From /srv, "demo//x/"
// becomes "/srv/demo/x", while "/" keeps its only slash. Dots and symbolic links are not resolved.
std::string absoluteFolder(const std::string& folder) {
  if (folder.empty()) return folder;
  std::string path = collapseSlashes(folder[0] == '/' ? folder : currentDirectory() + "/" + folder);
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::string homeFolder() {
  const char* home = std::getenv("HOME");
  // An empty HOME counts as unset, and the user database is asked instead.
  if (home && *home) return home;
  const passwd* entry = getpwuid(getuid());
  return (entry && entry->pw_dir) ? entry->pw_dir : "";
}

// The length of the well-formed UTF-8 character at text[i] (ASCII included), or 0.
size_t utf8Length(std::string_view text, size_t i) {
  auto byte = [&](size_t k) { return k < text.size() ? static_cast<unsigned char>(text[k]) : 0u; };
  unsigned lead = byte(i);
  if (lead < 0x80) return 1;
  // Continuation bytes (0x80 to 0xBF) cannot lead, and 0xC0 and 0xC1 could only begin overlong
  // forms, so all of these give 0.
  size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
  if (length == 0 || lead > 0xF4 || i + length > text.size()) return 0;
  for (size_t k = 1; k < length; ++k)
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
  // The second byte rules out the rest: overlong forms after 0xE0 and 0xF0, surrogates after 0xED,
  // and values above U+10FFFF after 0xF4. As encoded surrogates are refused here, devicePath
  // carries their bytes one by one and hostPath can restore them.
  unsigned second = byte(i + 1);
  if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second >= 0xA0) ||
      (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second >= 0x90))
    return 0;
  return length;
}

// A host byte that the device form carries as a lone low surrogate: a byte that is not part of any
// UTF-8 character, and the backslash, which in the device form separates names.
constexpr char16_t kByteCarrier = 0xDC00;

// Accepts 0xDC5C and 0xDC80 to 0xDCFF, the units devicePath produces. Other low surrogates carry
// nothing, so a device path cannot smuggle in a slash or a zero byte this way.
bool carriesByte(char16_t unit) {
  return unit == kByteCarrier + '\\' || (unit >= kByteCarrier + 0x80 && unit <= kByteCarrier + 0xFF);
}

// Expects no surrogates; hostPath joins or replaces them first. U+20AC takes the third branch and
// gives E2 82 AC.
void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out += {char(0xC0 | (c >> 6)), char(0x80 | (c & 0x3F))};
  } else if (c < 0x10000) {
    out += {char(0xE0 | (c >> 12)), char(0x80 | ((c >> 6) & 0x3F)), char(0x80 | (c & 0x3F))};
  } else {
    out += {char(0xF0 | (c >> 18)), char(0x80 | ((c >> 12) & 0x3F)), char(0x80 | ((c >> 6) & 0x3F)),
            char(0x80 | (c & 0x3F))};
  }
}

}  // namespace

std::string printablePath(std::string_view hostPath) {
  std::string out;
  for (size_t i = 0; i < hostPath.size();) {
    auto c = static_cast<unsigned char>(hostPath[i]);
    size_t length = utf8Length(hostPath, i);
    // The controls U+0080 to U+009F are two bytes in UTF-8, starting with 0xC2. Only the first is
    // escaped in this round; the second is then no character by itself and is escaped in the next,
    // so C2 85 shows as \xC2\x85.
    bool control = c < 0x20 || c == 0x7F ||
                   (c == 0xC2 && length == 2 && static_cast<unsigned char>(hostPath[i + 1]) < 0xA0);
    if (length == 0 || control) {
      static const char kHex[] = "0123456789ABCDEF";
      out += {'\\', 'x', kHex[c >> 4], kHex[c & 15]};
      ++i;
      continue;
    }
    out.append(hostPath.substr(i, length));
    i += length;
  }
  return out;
}

bool holdsResources(const std::string& folder) {
  struct stat st;
  return !folder.empty() && stat((folder + "/resources.dat").c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string hostPath(std::u16string_view devicePath) {
  std::string out;
  out.reserve(devicePath.size());
  for (size_t i = 0; i < devicePath.size(); ++i) {
    char16_t unit = devicePath[i];
    if (unit == u'\\' || unit == u'/') {
      if (out.empty() || out.back() != '/') out.push_back('/');
    } else if (carriesByte(unit)) {
      // A low surrogate seen here is a lone one, since the branch below consumes the low half
      // together with its high half. 0xDCE9 gives back the byte 0xE9.
      out.push_back(static_cast<char>(unit - kByteCarrier));
    } else if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < devicePath.size() && devicePath[i + 1] >= 0xDC00 &&
               devicePath[i + 1] < 0xE000) {
      // D83D DE00 gives 0x10000 + 0xF400 + 0x200, which is U+1F600. The increment skips the low
      // half.
      appendUtf8(out, 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (devicePath[++i] - 0xDC00));
    } else {
      // A surrogate that is neither half of a pair nor a carried byte has no UTF-8 form and
      // becomes U+FFFD.
      appendUtf8(out, unit >= 0xD800 && unit < 0xE000 ? char16_t(0xFFFD) : unit);
    }
  }
  return out;
}

std::u16string devicePath(std::string_view hostPath) {
  std::u16string out;
  out.reserve(hostPath.size());
  for (size_t i = 0; i < hostPath.size();) {
    size_t length = utf8Length(hostPath, i);
    auto byte = static_cast<unsigned char>(hostPath[i]);
    if (byte == '/') {
      if (out.empty() || out.back() != u'\\') out.push_back(u'\\');
      ++i;
    } else if (byte == '\\' || length == 0) {
      // A backslash is valid UTF-8 but must be carried as 0xDC5C, or hostPath would read it as a
      // separator.
      out.push_back(static_cast<char16_t>(kByteCarrier + byte));
      ++i;
    } else {
      out += utf8ToUtf16(hostPath.substr(i, length));
      i += length;
    }
  }
  return out;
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
  // The option is taken unchecked, even when the folder holds no resources.dat.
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
  // Tested first, so size - 1 below cannot wrap around.
  if (size == 0) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  if (!buffer) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::u16string path;
  // Without a module, without a source, or for a module the source does not know, the answer is
  // the executable's path inside the content folder.
  if (!module || !plat::modulePathSource || !plat::modulePathSource(module, path)) {
    const std::string& folder = plat::contentFolder();
    path = plat::devicePath((folder.empty() ? plat::currentDirectory() : folder) + "/quellar.exe");
  }
  // One unit is kept for the zero: a size of 10 takes at most nine units of the path. The result
  // is the length copied, and a cut path also sets the last error.
  DWORD length = static_cast<DWORD>(std::min<size_t>(path.size(), size - 1));
  path.copy(buffer, length);
  buffer[length] = 0;
  if (length < path.size()) SetLastError(ERROR_INSUFFICIENT_BUFFER);
  return length;
}
