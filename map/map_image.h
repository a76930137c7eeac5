// The map picture file, read through a read-only mapping for one load: a little-endian signed 32-bit
// width W and height H, then H rows from the top down of W pixels (blue, green, red), no padding.
#pragma once

#include "platform/win_system.h"

class MapImage {
 public:
  MapImage() = default;
  ~MapImage() { close(); }
  MapImage(const MapImage&) = delete;
  MapImage& operator=(const MapImage&) = delete;

  // Opens and maps the file and reads its header. False when a step fails, and for a file with a width
  // or height of 0 or less, a picture of 2 GiB or more, or fewer pixel bytes than the header says.
  bool open(LPCWSTR path);
  // Copies the rectangle into 24-bit bottom-up memory whose rows are columns rounded up to a multiple
  // of 4 pixels (an offscreen surface of that width). A rectangle not inside the picture copies nothing.
  void copyRows(int left, int top, int columns, int rows, BYTE* destination) const;
  // Unmaps the view, closes the mapping and the file, each if held.
  void close();

  int width() const { return width_; }
  int height() const { return height_; }

 private:
  HANDLE file_ = INVALID_HANDLE_VALUE;
  HANDLE mapping_ = nullptr;
  const BYTE* view_ = nullptr;
  const BYTE* pixelData_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  int rowLength_ = 0;
};
