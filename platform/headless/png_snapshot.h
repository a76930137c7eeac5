// Writes 24-bit pictures (the screen frame buffer) as PNG files.
#pragma once

#include <cstdio>
#include <string>

#include "platform/device/frame_pixels.h"

namespace plat {

// Writes the pixels as an 8-bit RGB PNG at path. False with a message when the file cannot be written.
bool writePng(const std::string& path, const FramePixels& pixels, std::string& error);

// The same in two steps, so that a path that cannot be written fails before the pixels are encoded:
// openPng opens path for writing (null with a message when it cannot), and writePng encodes the pixels
// into the open file and closes it, whatever happens (false with a message naming path).
std::FILE* openPng(const std::string& path, std::string& error);
bool writePng(std::FILE* file, const std::string& path, const FramePixels& pixels, std::string& error);

}  // namespace plat
