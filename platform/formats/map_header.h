// The header of a map file: a little-endian signed 32-bit width and height, followed by the pixel
// data, width * height pixels of three bytes. The file is outside data; the device and the map tool
// both check its header here.
#pragma once

#include <cstdint>

constexpr uint64_t kMapHeaderBytes = 8;
// Most pixel bytes a map may hold: rows are addressed with 32-bit offsets.
constexpr uint64_t kMaxMapPixelBytes = INT32_MAX;

enum class MapHeaderError {
  None,
  Short,        // fewer than kMapHeaderBytes bytes
  NotPositive,  // a width or height of 0 or less
  TooLarge,     // more than kMaxMapPixelBytes of pixels
  Truncated,    // fewer pixel bytes than the header says
  Overlong,     // more bytes after the pixels the header says
};

struct MapHeader {
  MapHeaderError error = MapHeaderError::None;
  int64_t width = 0;
  int64_t height = 0;
  uint64_t pixelBytes = 0;  // width * height * 3 when the size is allowed
};

// Reads and checks the header of a map file of size bytes whose first bytes are at bytes (at least
// kMapHeaderBytes of them when size has that many). A file must be exactly its header's size, so the
// header and the file's size are all a reader needs before it takes any pixels.
MapHeader readMapHeader(const uint8_t* bytes, uint64_t size);
