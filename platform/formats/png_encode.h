// 8-bit RGB and RGBA pictures written as PNG into an open file, at the zlib level and with the row filter
// a caller chose for its pictures by measuring them: snapshots and the site's pictures share this writer.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

namespace plat {

enum class PngFilter { None, Up };

struct PngCompression {
  int zlibLevel;  // 1 (fastest) to 9
  PngFilter filter;
};

// Fills row, width times red, green, blue (and alpha with 4 channels), with the picture's row y, top down.
using PngRowSource = std::function<void(int y, uint8_t* row)>;

// Encodes the width x height picture of 3 (RGB) or 4 (RGBA) channels into file and closes file, whatever
// happens. False with libpng's or the system's message when the picture is not written whole.
bool encodePng(std::FILE* file, int width, int height, int channels, PngCompression compression,
               const PngRowSource& rows, std::string& error);

}  // namespace plat
