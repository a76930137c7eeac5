// A decoded picture as a device bitmap: the 24-bit bottom-up DIB section every picture of the
// device becomes.
#include "platform/gdi/picture_bitmap.h"

#include <cstring>

#include "platform/win_gdi.h"

namespace plat {

HBITMAP createBitmapFromPicture(const Picture& picture) {
  if (picture.width <= 0 || picture.height <= 0) return nullptr;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = picture.width;
  info.bmiHeader.biHeight = picture.height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!bitmap) return nullptr;
  size_t stride = (size_t(picture.width) * 3 + 3) & ~size_t(3), row = size_t(picture.width) * 3;
  auto* memory = static_cast<uint8_t*>(bits);
  for (int y = 0; y < picture.height; ++y)
    std::memcpy(memory + stride * (picture.height - 1 - y), picture.pixels.data() + row * y, row);
  return bitmap;
}

}  // namespace plat
