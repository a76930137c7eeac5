/*
 * Decodes the two little-endian sides, then tests file length, sign, size limit and exact fit in
 * that order; the result carries the first failure.
 */
#include "platform/formats/map_header.h"

#include "platform/formats/byte_reader.h"

MapHeader readMapHeader(const uint8_t* bytes, uint64_t size) {
  MapHeader header;
  if (size < kMapHeaderBytes) return header.error = MapHeaderError::Short, header;
  header.width = static_cast<int32_t>(plat::le32(bytes));
  header.height = static_cast<int32_t>(plat::le32(bytes + 4));
  if (header.width <= 0 || header.height <= 0) return header.error = MapHeaderError::NotPositive, header;
  // Each side is below 2^31, so the product of the three cannot overflow 64 bits.
  uint64_t pixelBytes = uint64_t(header.width) * uint64_t(header.height) * 3;
  if (pixelBytes > kMaxMapPixelBytes) return header.error = MapHeaderError::TooLarge, header;
  header.pixelBytes = pixelBytes;
  // The subtraction cannot wrap, since shorter files returned above. A 2 by 2 map has 12 pixel
  // bytes, so its file must be 20.
  if (pixelBytes > size - kMapHeaderBytes) header.error = MapHeaderError::Truncated;
  if (pixelBytes < size - kMapHeaderBytes) header.error = MapHeaderError::Overlong;
  return header;
}
