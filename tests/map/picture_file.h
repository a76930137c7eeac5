// A 24-bit BMP file of one colour, as the image store holds pictures: the map tests and benchmarks put
// the overview and the marker pictures (magenta corners left out when drawn) in stores of their own.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/win_gdi.h"

inline std::vector<uint8_t> bmpFile(int w, int h, COLORREF colour, bool magentaCorners) {
  const int rowBytes = (w * 3 + 3) & ~3;
  std::vector<uint8_t> b(54 + size_t(rowBytes) * h);
  auto put = [&](size_t at, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b[at + i] = uint8_t(v >> (8 * i));
  };
  b[0] = 'B', b[1] = 'M';
  put(2, uint32_t(b.size()), 4);
  put(10, 54, 4);
  put(14, 40, 4);
  put(18, uint32_t(w), 4);
  put(22, uint32_t(h), 4);
  put(26, 1, 2);
  put(28, 24, 2);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const bool corner = magentaCorners && (x == 0 || x == w - 1) && (y == 0 || y == h - 1);
      const COLORREF c = corner ? RGB(255, 0, 255) : colour;
      uint8_t* p = b.data() + 54 + size_t(y) * rowBytes + x * 3;
      p[0] = GetBValue(c), p[1] = GetGValue(c), p[2] = GetRValue(c);
    }
  return b;
}
