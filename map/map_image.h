// The map picture file: a little-endian signed 32-bit width W and height H, then H rows from the top
// down of W pixels (blue, green, red), no padding. Opening reads and checks the header only; the rows
// are read from the file straight into the caller's memory, so the picture is never held twice.
#pragma once

#include "platform/win_system.h"

class MapImage {
 public:
  MapImage() = default;
  ~MapImage() { close(); }
  MapImage(const MapImage&) = delete;
  MapImage& operator=(const MapImage&) = delete;

  // Opens the file and reads its header. False when a step fails, and for a file with a width or height
  // of 0 or less, a picture of 2 GiB or more, or fewer pixel bytes than the header says.
  bool open(LPCWSTR path);
  // Reads the rectangle from the file into 24-bit bottom-up memory whose rows are columns rounded up to
  // a multiple of 4 pixels (an offscreen surface of that width). A rectangle not inside the picture, or
  // no open file, copies nothing and answers false. A file that no longer holds the rows (truncated
  // since open) answers false: the rows read until then are written, the others left as they were.
  bool copyRows(int left, int top, int columns, int rows, BYTE* destination);
  // Closes the file, if held.
  void close();

  bool isOpen() const { return file_ != INVALID_HANDLE_VALUE; }
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  // Reads one row's columns at (left, top) into destination; false unless all of them were read.
  bool readRow(int left, int top, int columns, BYTE* destination);

  HANDLE file_ = INVALID_HANDLE_VALUE;
  int width_ = 0;
  int height_ = 0;
};
