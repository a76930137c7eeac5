#include "app/program_files.h"

#include "platform/win_system.h"

namespace {

// The device's paths usually fit this many units; a path that fills the buffer is asked for again with
// more room, up to the longest path the device knows.
constexpr DWORD kPathUnits = 260, kLongestPath = 32768;

std::u16string executablePath() {
  std::u16string path;
  for (DWORD size = kPathUnits; size <= kLongestPath; size *= 2) {
    path.assign(size, u'\0');
    DWORD n = GetModuleFileName(nullptr, path.data(), size);
    if (n + 1 < size) {
      path.resize(n);
      return path;
    }
  }
  return std::u16string();
}

}  // namespace

std::u16string programDirectory() {
  std::u16string path = executablePath();
  size_t slash = path.rfind(u'\\');
  return slash == std::u16string::npos ? std::u16string() : path.substr(0, slash + 1);
}

const char16_t* languageFileCode(int language) {
  if (language == 1) return u"en";
  if (language == 2) return u"ge";
  return u"ru";
}

std::u16string imageStorePath() {
  return programDirectory() + u"\\resources.dat";
}

std::u16string languageFilePath(int language) {
  return programDirectory() + u"data\\lang." + languageFileCode(language);
}

std::u16string eventsFilePath(int language) {
  return programDirectory() + u"data\\events." + languageFileCode(language);
}

std::u16string mapFilePath() {
  return programDirectory() + u"\\data.map";
}
