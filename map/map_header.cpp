/*
 * Decodes the two sides and refuses in turn a short header, a side of 0 or less, an oversized
 * picture and missing pixels, so each check can rely on those before it.
 */
#include "map/map_header.h"

namespace {

int32_t readLe32(const uint8_t* p) {
  return static_cast<int32_t>(p[0] | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24));
}

}  // namespace

MapHeader readMapHeader(const uint8_t* bytes, uint64_t size) {
  MapHeader header;
  if (size < kMapHeaderBytes) return header.error = MapHeaderError::Short, header;
  header.width = readLe32(bytes);
  header.height = readLe32(bytes + 4);
  if (header.width <= 0 || header.height <= 0) return header.error = MapHeaderError::NotPositive, header;
  // Each side is below 2^31, so the product of the three cannot overflow 64 bits.
  uint64_t pixelBytes = uint64_t(header.width) * uint64_t(header.height) * 3;
  if (pixelBytes > kMaxMapPixelBytes) return header.error = MapHeaderError::TooLarge, header;
  header.pixelBytes = pixelBytes;
  // The subtraction cannot wrap, since sizes below the header's have already returned; bytes
  // beyond the pixels are accepted.
  if (pixelBytes > size - kMapHeaderBytes) header.error = MapHeaderError::Truncated;
  return header;
}
