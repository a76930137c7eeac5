/*
 * Loads a PNG into packed three-byte RGB rows and reads pixels from them; part goes through pixel,
 * so its rectangle may reach past the picture.
 */
#include "tests/app/snapshot.h"

#include <utility>

#include "tests/support/picture_files.h"

namespace apptest {

unsigned Snapshot::pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return 0;
  // In a 240-wide picture, pixel (3, 2) starts at byte (2 * 240 + 3) * 3 = 1449.
  const uint8_t* p = &rgb[(size_t(y) * width + x) * 3];
  return unsigned(p[0]) << 16 | unsigned(p[1]) << 8 | p[2];
}

std::vector<uint8_t> Snapshot::part(const Rect& r) const {
  std::vector<uint8_t> out;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) {
      unsigned c = pixel(x, y);
      out.insert(out.end(), {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)});
    }
  return out;
}

Snapshot readSnapshot(const std::string& path) {
  testpics::RgbPicture p = testpics::readPng(path);
  return Snapshot{p.width, p.height, std::move(p.rgb)};
}

}  // namespace apptest
