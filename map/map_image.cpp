/*
 * Keeps one file handle from open to close and seeks afresh for each row, at a place worked out
 * from the header's width. The handle alone tells whether a picture is open, so every refusal
 * after the file is opened goes through close, which also zeroes the size. Rows stored top-down
 * land bottom-up in the caller's memory.
 */
#include "map/map_image.h"

#include <cstdint>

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
  // A short read passes its own count as the size, so the header is refused as Short before
  // unfilled bytes are looked at.
  MapHeader header = readMapHeader(bytes, read < sizeof bytes ? read : size);
  if (header.error != MapHeaderError::None) return close(), false;
  width_ = static_cast<int>(header.width);
  height_ = static_cast<int>(header.height);
  return true;
}

bool MapImage::copyRows(int left, int top, int columns, int rows, BYTE* destination) {
  if (!isOpen() || !destination || left < 0 || top < 0 || columns <= 0 || rows <= 0 ||
      columns > width_ - left || rows > height_ - top)
    return false;
  // 5 columns take up 8 pixels, so rows start 24 bytes apart.
  const size_t destinationRow = size_t((columns + 3) / 4 * 4) * 3;
  for (int i = 0; i < rows; ++i)
    if (!readRow(left, top + i, columns, destination + size_t(rows - 1 - i) * destinationRow)) return false;
  return true;
}

bool MapImage::readRow(int left, int top, int columns, BYTE* destination) {
  const uint64_t position = kMapHeaderBytes + (uint64_t(top) * width_ + left) * 3;
  LONG high = LONG(position >> 32);
  // The failure value is also a legal low half of a position, so the last error has to tell them
  // apart.
  if (SetFilePointer(file_, LONG(uint32_t(position)), &high, FILE_BEGIN) == INVALID_SET_FILE_POINTER &&
      GetLastError() != ERROR_SUCCESS)
    return false;
  const DWORD wanted = DWORD(columns) * 3;
  DWORD read = 0;
  // A read that meets the end of the file succeeds with fewer bytes, hence the count is compared
  // too.
  return ReadFile(file_, destination, wanted, &read, nullptr) && read == wanted;
}

void MapImage::close() {
  if (file_ != INVALID_HANDLE_VALUE) CloseHandle(file_);
  file_ = INVALID_HANDLE_VALUE;
  width_ = height_ = 0;
}
