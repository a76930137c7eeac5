// What the picture decoders share: the transparent colour, a pixel's flattening, the size check and the
// allocation, little-endian reads, and the decoder of each format. Private to the decoders.
#pragma once

#include <cstdint>
#include <functional>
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

// A PNG file's header fields.
struct PngHeader {
  uint32_t width = 0, height = 0;
  uint8_t depth = 0, colourType = 0, compression = 0, filter = 0, interlace = 0;
};
// Called with each chunk's four-letter name and its data; false stops the walk as broken.
typedef std::function<bool(const uint8_t* name, std::span<const uint8_t> data)> PngChunkVisitor;
// Whether a chunk has the name.
bool isPngChunk(const uint8_t* name, const char* expected);
// Walks a PNG file from its header to its end chunk, calling visit for each chunk between: true when the
// signature, a valid header within the size limits, every chunk's length and name, the critical chunks'
// checksums and the end are all right, and no critical chunk is one the decoders do not know.
bool walkPng(std::span<const uint8_t> bytes, PngHeader& header, const PngChunkVisitor& visit);

// Where the plain PNG decoder writes a picture of a size: rows of its width * 3 bytes, or none (top
// null) to refuse the picture.
typedef std::function<PictureRows(int width, int height)> PictureRowsFor;
// 8-bit RGB and RGBA PNGs without interlacing or a transparent colour, the form nearly every picture has,
// decoded in one pass: the whole stream inflated at once, the rows unfiltered in place, then written
// into the rows asked of rowsFor. False, nothing written, for any other file, anything irregular or a
// refusal: libpng then decodes it or says why not.
bool decodePlainPng(std::span<const uint8_t> bytes, PictureAlpha alpha, const PictureRowsFor& rowsFor);

// The decoders, each called with bytes of its format: false with a reason, the picture maybe partly made.
bool decodePng(std::span<const uint8_t> bytes, Picture& out, std::string& error, PictureAlpha alpha);
bool decodeGif(std::span<const uint8_t> bytes, Picture& out, std::string& error, PictureAlpha alpha);
bool decodeJpeg(std::span<const uint8_t> bytes, Picture& out, std::string& error);
bool decodeBmp(std::span<const uint8_t> bytes, Picture& out, std::string& error);

}  // namespace plat
