#include "map/map_image.h"

#include <cstdint>
#include <cstring>

namespace {

constexpr uint64_t kHeader = 8;

int32_t readLe32(const BYTE* p) {
  return static_cast<int32_t>(p[0] | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24));
}

}  // namespace

bool MapImage::open(LPCWSTR path) {
  close();
  file_ = CreateFileForMapping(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file_ == INVALID_HANDLE_VALUE) return false;
  DWORD high = 0, low = GetFileSize(file_, &high);
  uint64_t size = (uint64_t(high) << 32) | low;
  if (low == INVALID_FILE_SIZE || size < kHeader) return close(), false;
  mapping_ = CreateFileMapping(file_, nullptr, PAGE_READONLY, 0, 0, nullptr);
  if (!mapping_) return close(), false;
  view_ = static_cast<const BYTE*>(MapViewOfFile(mapping_, FILE_MAP_READ, 0, 0, 0));
  if (!view_) return close(), false;

  int64_t width = readLe32(view_), height = readLe32(view_ + 4);
  // The header is outside data: refuse what would overflow or read past the end of the file.
  if (width <= 0 || height <= 0) return close(), false;
  uint64_t bytes = uint64_t(width) * uint64_t(height) * 3;
  if (bytes > INT32_MAX || bytes > size - kHeader) return close(), false;
  width_ = static_cast<int>(width);
  height_ = static_cast<int>(height);
  rowLength_ = width_ * 3;
  pixelData_ = view_ + kHeader;
  return true;
}

void MapImage::copyRows(int left, int top, int columns, int rows, BYTE* destination) const {
  if (!pixelData_ || !destination || left < 0 || top < 0 || columns <= 0 || rows <= 0 ||
      columns > width_ - left || rows > height_ - top)
    return;
  size_t destinationRow = size_t((columns + 3) / 4 * 4) * 3;
  for (int i = 0; i < rows; ++i)
    std::memcpy(destination + size_t(rows - 1 - i) * destinationRow,
                pixelData_ + size_t(top + i) * rowLength_ + size_t(left) * 3, size_t(columns) * 3);
}

void MapImage::close() {
  if (view_) UnmapViewOfFile(view_);
  if (mapping_) CloseHandle(mapping_);
  if (file_ != INVALID_HANDLE_VALUE) CloseHandle(file_);
  view_ = pixelData_ = nullptr;
  mapping_ = nullptr;
  file_ = INVALID_HANDLE_VALUE;
  width_ = height_ = rowLength_ = 0;
}
