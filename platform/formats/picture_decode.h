// Picture files (PNG, GIF, JPEG with CMYK and YCCK, BMP with run-length pixels) decoded to a plain 24-bit
// picture. The bytes are outside data: sizes are checked against the buffer, and pictures above
// kMaxPicturePixels are refused before anything is allocated for them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/device/limits.h"

namespace plat {

enum class PictureFormat { Unknown, Png, Gif, Jpeg, Bmp, Icon };

// The format by the file's first bytes.
PictureFormat sniffPicture(std::span<const uint8_t> bytes);
// "PNG", "GIF", "JPEG", "BMP", "ICO" or "unknown".
const char* pictureFormatName(PictureFormat format);

// Rows from the top down, each width * 3 bytes of blue, green, red, without padding.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;

  const uint8_t* at(int x, int y) const { return pixels.data() + (size_t(y) * width + x) * 3; }
};

// Rows a picture is decoded into: each width * 3 bytes of blue, green, red, pitch bytes below the one above.
struct PictureRows {
  uint8_t* top = nullptr;
  ptrdiff_t pitch = 0;
};

// What becomes of transparency: keyed to magenta (PNG pixels less than half opaque, transparent GIF
// pixels), the device's transparent colour; or composited over white, for pictures that have none.
enum class PictureAlpha { KeyMagenta, OverWhite };

// Decodes a whole picture file. PNG and BMP colours of opaque pixels come out exactly as stored (so the
// transparent magenta stays exact). False with a reason, the picture left empty.
bool decodePicture(std::span<const uint8_t> bytes, Picture& out, std::string& error,
                   PictureAlpha alpha = PictureAlpha::KeyMagenta);

// Copies the picture's rows into rows of its size.
void copyPictureRows(const Picture& picture, PictureRows rows);

// Decodes a picture file of a known size (soundPngSize's) straight into rows, transparent pixels keyed
// to magenta, as decodePicture would. False with a reason when the file fails or turns out another size;
// the rows may then be partly written.
bool decodePictureInto(std::span<const uint8_t> bytes, int width, int height, PictureRows rows,
                       std::string& error);

// The size a PNG file declares, once its signature, its header and every chunk up to its end are whole,
// the header's fields valid and the critical chunks' checksums right: enough to hand out the picture now
// and decode it when it is first drawn. False for other formats and for broken files.
bool soundPngSize(std::span<const uint8_t> bytes, int& width, int& height);

// True when the bytes are a GIF of more than one picture, an animation: decodePicture shows only its
// first. False for a single picture, another format, or a file broken before its second picture.
bool isAnimatedGif(std::span<const uint8_t> bytes);

}  // namespace plat
