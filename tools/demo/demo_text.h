// The demo's texts on their way into a content folder: history pages become UTF-16 with a byte-order
// mark, the places of an events file move to the map's scale, and the picture titles are read.
#pragma once

#include <string>
#include <vector>

#include "tools/demo/town_map.h"

namespace demo {

// The texts drawn into the title pictures of one language (UTF-8).
struct Titles {
  std::string festival;
  std::string dates;
  std::string motto;
};

// The titles of Russian, English and German, in that order, from the titles file. False with a message
// naming what is missing.
bool readTitles(const std::string& path, std::vector<Titles>& out, std::string& error);

// The places of an events file, in map units.
bool readPlaces(const std::string& path, std::vector<MapPlace>& out, std::string& error);

// A UTF-8 text as UTF-16 little-endian with a byte-order mark, every line ended by CR LF.
std::string historyPage(const std::string& utf8, std::string& error);

// The events file with every Position's x and y, given for 96 dpi, scaled to dpi as the device scales a
// length ((v * dpi + 48) / 96, a negative one as its negation); the rest is kept byte for byte.
std::string scalePositions(const std::string& events, int dpi);

std::string toUtf8(const std::u16string& text);
// False with the byte offset of the first sequence that is not UTF-8.
bool fromUtf8(const std::string& utf8, std::u16string& out, std::string& error);

}  // namespace demo
