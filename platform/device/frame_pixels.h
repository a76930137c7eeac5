// Pixels as the device hands them to a display: 24-bit blue-green-red, the top row first, pitch bytes
// from the start of one row to the next.
#pragma once

#include <cstddef>
#include <cstdint>

namespace plat {

struct FramePixels {
  const uint8_t* top = nullptr;
  int width = 0;
  int height = 0;
  ptrdiff_t pitch = 0;

  bool empty() const { return top == nullptr || width <= 0 || height <= 0; }
  const uint8_t* row(int y) const { return top + y * pitch; }
  const uint8_t* at(int x, int y) const { return row(y) + x * 3; }
};

}  // namespace plat
