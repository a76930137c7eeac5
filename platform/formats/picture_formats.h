// What the picture decoders share: the transparent colour, a pixel's flattening, the size check and the
// allocation, little-endian reads, and the decoder of each format. Private to the decoders.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/formats/byte_reader.h"
#include "platform/formats/picture_decode.h"

namespace plat {

// The colour transparent pixels become: magenta (the device's key colour) or white.
const uint8_t* transparentColour(PictureAlpha alpha);
// One blue-green-red-alpha pixel to blue, green, red.
void flatten(const uint8_t* from, uint8_t* to, PictureAlpha alpha);
// Both sides at most 65535 and the whole at most kMaxPicturePixels.
bool sizeAllowed(int64_t width, int64_t height);
// The picture's size, its pixels all zero.
void allocate(Picture& picture, int width, int height);

inline uint32_t le16(std::span<const uint8_t> b, size_t at) {
  return le16(b.data() + at);
}
inline uint32_t le32(std::span<const uint8_t> b, size_t at) {
  return le32(b.data() + at);
}

// The decoders, each called with bytes of its format: false with a reason, the picture maybe partly made.
bool decodePng(std::span<const uint8_t> bytes, Picture& out, std::string& error, PictureAlpha alpha);
bool decodeGif(std::span<const uint8_t> bytes, Picture& out, std::string& error, PictureAlpha alpha);
bool decodeJpeg(std::span<const uint8_t> bytes, Picture& out, std::string& error);
bool decodeBmp(std::span<const uint8_t> bytes, Picture& out, std::string& error);

}  // namespace plat
