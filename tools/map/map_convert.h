// Conversion between pictures and the raw map file: a little-endian 32-bit width and height, then
// the rows from the top down, each width pixels of blue, green, red, without padding.
#pragma once

#include <string>

#include "platform/formats/picture_decode.h"

namespace mapfile {

// Reads a map file; false with a reason for a header of 0 or less, a size that overflows or a file
// shorter than its header says.
bool readMap(const std::string& path, plat::Picture& out, std::string& error);
bool writeMap(const std::string& path, const plat::Picture& picture, std::string& error);

// Reads a picture file (PNG, or any format the device decodes), transparency composited over white;
// false with a reason for a picture larger than the device makes a bitmap of.
bool readPicture(const std::string& path, plat::Picture& out, std::string& error);
bool writePng(const std::string& path, const plat::Picture& picture, std::string& error);

}  // namespace mapfile
