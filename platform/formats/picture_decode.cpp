// Picture decoding: the format by the first bytes, then its decoder (png_decode.cpp, gif_decode.cpp,
// jpeg_decode.cpp, bmp_decode.cpp). Each decoder checks the picture's size against kMaxPicturePixels
// before it allocates, and writes into a plain top-down blue-green-red picture; the bitmap is made from
// that in one copy. Allocating a large picture may throw std::bad_alloc: decodePicture catches it and
// answers failure, so no exception leaves the decoding.
#include "platform/formats/picture_decode.h"

#include <algorithm>
#include <cstring>

#include "platform/device/failure.h"
#include "platform/formats/picture_formats.h"

namespace plat {
namespace {

constexpr uint8_t kMagenta[3] = {0xFF, 0x00, 0xFF};  // blue, green, red
constexpr uint8_t kWhite[3] = {0xFF, 0xFF, 0xFF};

}  // namespace

const uint8_t* transparentColour(PictureAlpha alpha) {
  return alpha == PictureAlpha::OverWhite ? kWhite : kMagenta;
}

void flatten(const uint8_t* from, uint8_t* to, PictureAlpha alpha) {
  if (alpha == PictureAlpha::KeyMagenta) {
    // A key colour has no partial cover, so alpha 127 becomes magenta and alpha 128 keeps its
    // colour as if opaque.
    std::memcpy(to, from[3] < 128 ? kMagenta : from, 3);
    return;
  }
  unsigned a = from[3];
  // Adding 127 rounds to the nearest value. Black at alpha 128 gives (0 + 32385 + 127) / 255 =
  // 127; alpha 255 returns the stored colour exactly and alpha 0 gives white.
  for (int i = 0; i < 3; ++i) to[i] = static_cast<uint8_t>((from[i] * a + 255 * (255 - a) + 127) / 255);
}

// The sides are bounded before they are multiplied, so the 64-bit product cannot overflow. The
// wide parameters also take unsigned 32-bit header fields without turning them negative.
bool sizeAllowed(int64_t width, int64_t height) {
  return width > 0 && height > 0 && width <= 0xFFFF && height <= 0xFFFF &&
         width * height <= kMaxPicturePixels;
}

void allocate(Picture& picture, int width, int height) {
  picture.width = width;
  picture.height = height;
  // The cast comes first so that the whole product is computed in size_t, not in int.
  picture.pixels.assign(size_t(width) * height * 3, 0);
}

PictureFormat sniffPicture(std::span<const uint8_t> b) {
  auto starts = [&](std::initializer_list<uint8_t> magic) {
    // The length test must come first: it keeps the comparison inside an empty or very short file.
    return b.size() >= magic.size() && std::equal(magic.begin(), magic.end(), b.begin());
  };
  if (starts({0x89, 'P', 'N', 'G'})) return PictureFormat::Png;
  if (starts({'G', 'I', 'F', '8'})) return PictureFormat::Gif;
  if (starts({0xFF, 0xD8, 0xFF})) return PictureFormat::Jpeg;
  if (starts({'B', 'M'})) return PictureFormat::Bmp;
  // Icons are recognised only so that decodeAny can refuse them with a reason of their own.
  if (starts({0, 0, 1, 0})) return PictureFormat::Icon;
  return PictureFormat::Unknown;
}

const char* pictureFormatName(PictureFormat format) {
  switch (format) {
    case PictureFormat::Png:
      return "PNG";
    case PictureFormat::Gif:
      return "GIF";
    case PictureFormat::Jpeg:
      return "JPEG";
    case PictureFormat::Bmp:
      return "BMP";
    case PictureFormat::Icon:
      return "ICO";
    case PictureFormat::Unknown:
      break;
  }
  return "unknown";
}

namespace {

// Only PNG and GIF receive the alpha choice; the JPEG and BMP decoders take none.
bool decodeAny(std::span<const uint8_t> bytes, Picture& out, std::string& error, PictureAlpha alpha) {
  switch (sniffPicture(bytes)) {
    case PictureFormat::Png:
      return decodePng(bytes, out, error, alpha);
    case PictureFormat::Gif:
      return decodeGif(bytes, out, error, alpha);
    case PictureFormat::Jpeg:
      return decodeJpeg(bytes, out, error);
    case PictureFormat::Bmp:
      return decodeBmp(bytes, out, error);
    case PictureFormat::Icon:
      return fail(error, "icons are not supported as pictures");
    case PictureFormat::Unknown:
      break;
  }
  return fail(error, "not a PNG, GIF, JPEG or BMP file");
}

}  // namespace

bool decodePicture(std::span<const uint8_t> bytes, Picture& out, std::string& error, PictureAlpha alpha) {
  out = Picture();
  try {
    if (decodeAny(bytes, out, error, alpha)) return true;
  } catch (const std::bad_alloc&) {
    error = "out of memory";
  }
  // A decoder may fail with the picture partly made, so it is emptied again here.
  out = Picture();
  return false;
}

void copyPictureRows(const Picture& picture, PictureRows rows) {
  // The length of a source row, and all that is written per target row: a picture 3 wide copies 9
  // bytes, and with a pitch of 12 the other 3 stay untouched. The signed pitch also allows rows
  // stored bottom up.
  const size_t bytes = size_t(picture.width) * 3;
  for (int y = 0; y < picture.height; ++y)
    std::memcpy(rows.top + y * rows.pitch, picture.pixels.data() + y * bytes, bytes);
}

bool decodePictureInto(std::span<const uint8_t> bytes, int width, int height, PictureRows rows,
                       std::string& error) {
  // Hands out the rows only for the expected size; otherwise the null top makes the plain decoder
  // refuse before it writes.
  auto same = [&](int w, int h) { return w == width && h == height ? rows : PictureRows{}; };
  if (decodePlainPng(bytes, PictureAlpha::KeyMagenta, same)) return true;
  Picture picture;
  // The slower path decodes into its own picture, with the default magenta key, matching the fast
  // path above.
  if (!decodePicture(bytes, picture, error)) return false;
  // This must precede the copy, which takes its extent from the picture and would overrun rows
  // meant for a smaller one.
  if (picture.width != width || picture.height != height) return fail(error, "the picture changed its size");
  copyPictureRows(picture, rows);
  return true;
}

}  // namespace plat
