// The common PNG decoded without libpng: 8-bit RGB or RGBA, not interlaced, no transparent colour. The
// compressed stream is inflated in one call into rows that are then unfiltered in place and turned into
// blue-green-red, which is several times quicker than libpng's row by row reading.
#include <libdeflate.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/formats/picture_formats.h"

namespace plat {
namespace {

enum Filter : uint8_t { kNone, kSub, kUp, kAverage, kPaeth };

struct DecompressorFree {
  void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};

uint8_t paeth(int a, int b, int c) {
  int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return uint8_t(a);
  return uint8_t(pb <= pc ? b : c);
}

// Undoes one row's filter against the row above (zeros above the first); false for an unknown filter.
bool unfilter(uint8_t filter, uint8_t* row, const uint8_t* above, size_t bytes, size_t pixel) {
  switch (filter) {
    case kNone:
      return true;
    case kSub:
      for (size_t i = pixel; i < bytes; ++i) row[i] = uint8_t(row[i] + row[i - pixel]);
      return true;
    case kUp:
      for (size_t i = 0; i < bytes; ++i) row[i] = uint8_t(row[i] + above[i]);
      return true;
    case kAverage:
      for (size_t i = 0; i < pixel; ++i) row[i] = uint8_t(row[i] + above[i] / 2);
      for (size_t i = pixel; i < bytes; ++i) row[i] = uint8_t(row[i] + (row[i - pixel] + above[i]) / 2);
      return true;
    case kPaeth:
      for (size_t i = 0; i < pixel; ++i) row[i] = uint8_t(row[i] + above[i]);
      for (size_t i = pixel; i < bytes; ++i)
        row[i] = uint8_t(row[i] + paeth(row[i - pixel], above[i], above[i - pixel]));
      return true;
  }
  return false;
}

// One unfiltered row of red-green-blue(-alpha) pixels into the picture's blue-green-red row.
void convertRow(const uint8_t* from, uint8_t* to, int width, bool hasAlpha, PictureAlpha alpha) {
  for (int x = 0; x < width; ++x, to += 3) {
    if (!hasAlpha) {
      to[0] = from[2], to[1] = from[1], to[2] = from[0];
      from += 3;
      continue;
    }
    const uint8_t pixel[4] = {from[2], from[1], from[0], from[3]};
    flatten(pixel, to, alpha);
    from += 4;
  }
}

// The header is one this decoder takes, and the file has no transparent colour; stream gets the data.
bool plainFile(std::span<const uint8_t> bytes, PngHeader& header, std::vector<uint8_t>& stream) {
  bool keyed = false;
  stream.reserve(bytes.size());
  bool whole = walkPng(bytes, header, [&](const uint8_t* name, std::span<const uint8_t> data) {
    keyed = keyed || isPngChunk(name, "tRNS");
    if (isPngChunk(name, "IDAT")) stream.insert(stream.end(), data.begin(), data.end());
    return true;
  });
  return whole && !keyed && !stream.empty() && header.depth == 8 && header.interlace == 0 &&
         (header.colourType == 2 || header.colourType == 6);
}

}  // namespace

bool decodePlainPng(std::span<const uint8_t> bytes, PictureAlpha alpha, const PictureRowsFor& rowsFor) {
  PngHeader header;
  std::vector<uint8_t> stream;
  if (!plainFile(bytes, header, stream)) return false;
  const bool hasAlpha = header.colourType == 6;
  const size_t pixel = hasAlpha ? 4 : 3, rowBytes = size_t(header.width) * pixel;
  const size_t rawBytes = (rowBytes + 1) * header.height;
  std::unique_ptr<uint8_t[]> raw(new (std::nothrow) uint8_t[rawBytes]);
  std::unique_ptr<libdeflate_decompressor, DecompressorFree> inflater(libdeflate_alloc_decompressor());
  if (!raw || !inflater) return false;
  // The stream must fill the rows exactly; libpng judges any other length.
  if (libdeflate_zlib_decompress(inflater.get(), stream.data(), stream.size(), raw.get(), rawBytes,
                                 nullptr) != LIBDEFLATE_SUCCESS)
    return false;
  std::vector<uint8_t> zeros(rowBytes, 0);
  const uint8_t* above = zeros.data();
  for (uint32_t y = 0; y < header.height; ++y) {
    uint8_t* row = raw.get() + y * (rowBytes + 1);
    if (!unfilter(row[0], row + 1, above, rowBytes, pixel)) return false;
    above = row + 1;
  }
  PictureRows rows = rowsFor(int(header.width), int(header.height));
  if (!rows.top) return false;
  for (uint32_t y = 0; y < header.height; ++y)
    convertRow(raw.get() + y * (rowBytes + 1) + 1, rows.top + ptrdiff_t(y) * rows.pitch, int(header.width),
               hasAlpha, alpha);
  return true;
}

}  // namespace plat
