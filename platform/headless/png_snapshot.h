// Writes 24-bit pictures (the screen frame buffer) as PNG files.
#pragma once

#include <string>

#include "platform/device/frame_pixels.h"

namespace plat {

// Writes the pixels as an 8-bit RGB PNG at path. False with a message when the file cannot be written.
bool writePng(const std::string& path, const FramePixels& pixels, std::string& error);

}  // namespace plat
