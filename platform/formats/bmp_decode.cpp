// BMP by hand: uncompressed pixels of 1 to 32 bits, bit fields, and the run-length forms.
#include "platform/formats/picture_formats.h"

#include <algorithm>
#include <cstring>

#include "platform/device/failure.h"
#include "platform/formats/bmp_run_length.h"

namespace plat {
namespace {

// Decodes a BMP held in memory into rows of blue, green and red bytes, top row first. The header
// fields are read and checked first, then the colour masks and the palette, whose place depends on
// the header size. Run-length data goes to expandBmpRunLength; other pixels are copied, split by
// masks or looked up in the palette, row by row, after a check that all the rows are present.
constexpr uint32_t kBiRgb = 0, kBiRle8 = 1, kBiRle4 = 2, kBiBitfields = 3;

struct Channel {
  uint32_t mask = 0;
  int shift = 0;
  int bits = 0;

  // Finds the lowest set bit and the length of the run of ones above it: 0x03E0 gives shift 5 and
  // bits 5. A zero mask must return early, or the search for a set bit would not end.
  explicit Channel(uint32_t m) : mask(m) {
    if (!m) return;
    while (!((m >> shift) & 1)) ++shift;
    while (bits + shift < 32 && ((m >> (shift + bits)) & 1)) ++bits;
  }
  uint8_t value(uint32_t pixel) const {
    if (!bits) return 0;
    uint32_t v = (pixel & mask) >> shift;
    if (bits >= 8) return static_cast<uint8_t>(v >> (bits - 8));
    // Scales narrow channels so that the largest value becomes 255: with 5 bits, 31 gives 255 and
    // 16 gives 4080 / 31 = 131.
    return static_cast<uint8_t>(v * 255 / ((1u << bits) - 1));
  }
};

}  // namespace

bool decodeBmp(std::span<const uint8_t> b, Picture& out, std::string& error) {
  // 26 bytes cover the 14-byte file header and the smallest picture header, 12 bytes; the longer
  // form checks its own size below.
  if (b.size() < 26) return fail(error, "bad BMP: the file is truncated");
  uint32_t pixelOffset = le32(b, 10), headerSize = le32(b, 14);
  int64_t width = 0, height = 0;
  uint32_t bits = 0, compression = kBiRgb, used = 0;
  size_t paletteEntry = 4;
  if (headerSize == 12) {
    width = le16(b, 18);
    height = static_cast<int16_t>(le16(b, 20));
    bits = le16(b, 24);
    paletteEntry = 3;
  } else if (headerSize >= 40 && headerSize <= 0xFFFF && b.size() >= 14 + uint64_t(headerSize)) {
    width = static_cast<int32_t>(le32(b, 18));
    height = static_cast<int32_t>(le32(b, 22));
    bits = le16(b, 28);
    compression = le32(b, 30);
    used = le32(b, 46);
  } else {
    return fail(error, "bad BMP: unknown header");
  }
  // A negative height marks rows stored from the top down. Being 64 bits wide, height can be
  // negated even at the lowest 32-bit value.
  bool topDown = height < 0;
  height = topDown ? -height : height;
  if (!sizeAllowed(width, height)) return fail(error, "bad BMP: the picture is empty or too large");
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
    return fail(error, "bad BMP: unsupported bit count " + std::to_string(bits));
  const bool runLength = (compression == kBiRle8 && bits == 8) || (compression == kBiRle4 && bits == 4);
  if (compression != kBiRgb && !runLength && !(compression == kBiBitfields && (bits == 16 || bits == 32)))
    return fail(error, "bad BMP: unsupported compression " + std::to_string(compression));
  if (runLength && topDown) return fail(error, "bad BMP: run-length pictures cannot be top-down");

  uint64_t after = 14 + uint64_t(headerSize);
  uint32_t masks[3] = {0x7C00, 0x03E0, 0x001F};
  if (bits == 32) masks[0] = 0xFF0000, masks[1] = 0xFF00, masks[2] = 0xFF;
  if (compression == kBiBitfields) {
    // Headers of 52 bytes or more contain the masks, at 14 + 40 = 54; with shorter ones they
    // follow the header and push the palette back by 12 bytes.
    uint64_t at = headerSize >= 52 ? 54 : after;
    if (headerSize < 52) after += 12;
    if (at + 12 > b.size()) return fail(error, "bad BMP: the colour masks are missing");
    for (int i = 0; i < 3; ++i) masks[i] = le32(b, at + 4 * i);
  }
  const Channel red(masks[0]), green(masks[1]), blue(masks[2]);

  std::vector<uint8_t> palette;  // blue, green, red per entry
  if (bits <= 8) {
    // A count of zero, or one too large for the bit depth, means a full palette, which is then cut
    // to the entries the file has room for.
    uint64_t count = (used == 0 || used > (1u << bits)) ? (1u << bits) : used;
    uint64_t room = after < b.size() ? (b.size() - after) / paletteEntry : 0;
    count = std::min(count, room);
    // Pointers, not b[...]: the end of the last entry may be the end of the file.
    for (const uint8_t* entry = b.data() + after; count > 0; --count, entry += paletteEntry)
      palette.insert(palette.end(), entry, entry + 3);
  }

  if (runLength) {
    if (pixelOffset > b.size()) return fail(error, "bad BMP: the file is shorter than its pixels");
    allocate(out, static_cast<int>(width), static_cast<int>(height));
    return expandBmpRunLength(b.subspan(pixelOffset), bits, palette, out, error);
  }
  // Rows are padded to 4 bytes: 5 pixels of 24 bits are 120 bits, and (120 + 31) / 32 = 4 words
  // make 16 bytes.
  uint64_t stride = ((uint64_t(width) * bits + 31) / 32) * 4;
  if (pixelOffset > b.size() || stride * height > b.size() - pixelOffset)
    return fail(error, "bad BMP: the file is shorter than its pixels");
  allocate(out, static_cast<int>(width), static_cast<int>(height));
  for (int64_t row = 0; row < height; ++row) {
    const uint8_t* src = b.data() + pixelOffset + stride * (topDown ? row : height - 1 - row);
    uint8_t* dst = out.pixels.data() + size_t(row) * width * 3;
    for (int64_t x = 0; x < width; ++x, dst += 3) {
      if (bits == 24) {
        std::memcpy(dst, src + x * 3, 3);
      } else if (bits == 32 || bits == 16) {
        uint32_t p = bits == 32 ? le32({src, size_t(stride)}, x * 4) : le16({src, size_t(stride)}, x * 2);
        dst[0] = blue.value(p), dst[1] = green.value(p), dst[2] = red.value(p);
      } else {
        uint64_t bit = uint64_t(x) * bits;
        // The leftmost pixel sits in the highest bits: at 4 bits, pixel 0 is shifted down by 4 and
        // pixel 1 by 0.
        uint32_t index = (src[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
        if (index * 3 + 3 <= palette.size()) std::memcpy(dst, &palette[index * 3], 3);
      }
    }
  }
  return true;
}

}  // namespace plat
