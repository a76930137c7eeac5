// The files of a content folder the program reads, named relative to the folder as findings name them,
// and the device paths its readers take.
#pragma once

#include <string>

namespace lint {

class Findings;

// The program's languages in its order (Russian, English, German) with their file codes.
constexpr const char* kLanguageCodes[] = {"ru", "en", "ge"};
constexpr int kLanguages = 3;
constexpr int kHistoryPages = 3;

constexpr const char* kImageStore = "resources.dat";
constexpr const char* kMapFile = "data.map";
inline std::string languageFile(int language) {
  return std::string("data/lang.") + kLanguageCodes[language];
}
inline std::string eventsFile(int language) {
  return std::string("data/events.") + kLanguageCodes[language];
}
inline std::string historyFile(int page, int language) {
  return "data/history" + std::to_string(page) + "." + kLanguageCodes[language];
}

class ContentFolder {
 public:
  explicit ContentFolder(std::string folder) : folder_(std::move(folder)) {}

  // The host path of a file of the folder.
  std::string hostPath(const std::string& file) const { return folder_ + "/" + file; }
  // The same as the program's readers take it.
  std::u16string devicePath(const std::string& file) const;
  bool exists(const std::string& file) const;
  // Whether the file is there for the checks to read. When it is missing, reports it with what the
  // program then does (whenMissing); when a link takes it out of the folder, reports that instead.
  bool present(const std::string& file, const std::string& whenMissing, Findings& findings) const;
  const std::string& path() const { return folder_; }

 private:
  std::string folder_;
};

}  // namespace lint
