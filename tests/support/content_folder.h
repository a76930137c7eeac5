// The content folders the tests make, with the build's own tools: the image store packed by quellar-pack
// from a folder of pictures named by id, the map converted by quellar-map from a PNG, and the text files
// of each language in data/. The tools must be built.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/tools/tool_run.h"

namespace support {

// content/resources.dat from the pictures of pictureFolder; false with the tool's output.
inline bool packPictures(const std::string& pictureFolder, const std::string& content, std::string& error) {
  testtools::Run r =
      testtools::run(testtools::tool("quellar-pack"), {pictureFolder, content + "/resources.dat"});
  if (r.code != 0) error = "quellar-pack: " + r.out;
  return r.code == 0;
}

// content/data.map from the PNG mapPicture; false with the tool's output.
inline bool convertMap(const std::string& mapPicture, const std::string& content, std::string& error) {
  testtools::Run r = testtools::run(testtools::tool("quellar-map"), {mapPicture, content + "/data.map"});
  if (r.code != 0) error = "quellar-map: " + r.out;
  return r.code == 0;
}

// The text files of one language: data/lang.<code>, data/events.<code> and data/history1..3.<code>, each
// written as the bytes given.
struct LanguageFiles {
  std::string code;
  std::string strings;
  std::string events;
  std::string history[3];
};
inline void writeLanguageFiles(const std::string& content, const LanguageFiles& files) {
  const std::filesystem::path data = std::filesystem::path(content) / "data";
  std::filesystem::create_directories(data);
  auto write = [&](const std::string& name, const std::string& bytes) {
    std::ofstream(data / (name + "." + files.code), std::ios::binary) << bytes;
  };
  write("lang", files.strings);
  write("events", files.events);
  for (int page = 1; page <= 3; ++page) write("history" + std::to_string(page), files.history[page - 1]);
}

}  // namespace support
