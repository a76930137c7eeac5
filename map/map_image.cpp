#include "map/map_image.h"

#include <cstdint>
#include <cstring>

#include "platform/formats/map_header.h"

bool MapImage::open(LPCWSTR path) {
  close();
  file_ = CreateFileForMapping(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file_ == INVALID_HANDLE_VALUE) return false;
  DWORD high = 0, low = GetFileSize(file_, &high);
  uint64_t size = (uint64_t(high) << 32) | low;
  if (low == INVALID_FILE_SIZE && GetLastError() != ERROR_SUCCESS) return close(), false;
  // The header and the file's size decide before any pixel is read.
  BYTE bytes[kMapHeaderBytes];
  DWORD read = 0;
  if (!ReadFile(file_, bytes, sizeof bytes, &read, nullptr)) return close(), false;
  MapHeader header = readMapHeader(bytes, read < sizeof bytes ? read : size);
  if (header.error != MapHeaderError::None) return close(), false;
  mapping_ = CreateFileMapping(file_, nullptr, PAGE_READONLY, 0, 0, nullptr);
  if (!mapping_) return close(), false;
  view_ = static_cast<const BYTE*>(MapViewOfFile(mapping_, FILE_MAP_READ, 0, 0, 0));
  if (!view_) return close(), false;

  width_ = static_cast<int>(header.width);
  height_ = static_cast<int>(header.height);
  rowLength_ = width_ * 3;
  pixelData_ = view_ + kMapHeaderBytes;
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
