// A snapshot PNG of the headless display, read back for pixel checks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/app/window_tree.h"

namespace apptest {

struct Snapshot {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;

  bool valid() const { return width > 0; }
  // The pixel as 0xRRGGBB; 0 outside the picture.
  unsigned pixel(int x, int y) const;
  // The pixels of the rectangle, row by row, for comparing parts of two snapshots.
  std::vector<uint8_t> part(const Rect& r) const;
};

// An invalid snapshot when the file cannot be read.
Snapshot readSnapshot(const std::string& path);

}  // namespace apptest
