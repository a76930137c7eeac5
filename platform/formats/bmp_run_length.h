// The run-length forms of BMP pixels (8 bits per pixel, or 4): pairs of a count and a palette index,
// with escapes for the end of a row, the end of the picture, a jump ahead, and a stretch of plain
// indices. Rows run from the bottom of the picture up.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/formats/picture_decode.h"

namespace plat {

// Paints the encoded pixels into out, which already has its size; palette holds blue, green, red per
// entry. Pixels the data jumps over, or whose index is outside the palette, stay as they are. Runs that
// pass the end of a row are cut there; data that goes on past the top row is ignored. False with a reason
// when the data ends before the top row was reached and before its end-of-picture mark.
bool expandBmpRunLength(std::span<const uint8_t> data, int bits, std::span<const uint8_t> palette,
                        Picture& out, std::string& error);

}  // namespace plat
