// Decoded pictures as device bitmaps: the 24-bit bottom-up DIB section a picture becomes, and the bitmap
// of a picture file, decoded now or when its pixels are first needed.
#include "platform/gdi/picture_bitmap.h"

#include <cstring>
#include <utility>

#include "platform/device/failure.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/win_gdi.h"

namespace plat {
namespace {

// A bitmap of the picture's size whose pixels wait for the file.
std::unique_ptr<BitmapObject> pendingBitmap(std::span<const uint8_t> file, int width, int height) {
  auto bitmap = std::make_unique<BitmapObject>();
  bitmap->pixels = PixelView{nullptr, width, height, bitmapStride(width)};
  bitmap->encoded.assign(file.begin(), file.end());
  return bitmap;
}

}  // namespace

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
  ptrdiff_t stride = bitmapStride(picture.width);
  copyPictureRows(picture, PictureRows{static_cast<uint8_t*>(bits) + stride * (picture.height - 1), -stride});
  return bitmap;
}

HBITMAP createBitmapFromFile(std::span<const uint8_t> file, std::string& error) {
  int width = 0, height = 0;
  if (soundPngSize(file, width, height)) return addBitmap(pendingBitmap(file, width, height));
  Picture picture;
  if (!decodePicture(file, picture, error)) return fail(ERROR_INVALID_DATA, HBITMAP(nullptr));
  std::unique_ptr<BitmapObject> bitmap = makeBitmap(picture.width, picture.height, false);
  if (!bitmap) {
    error = "out of memory";
    return fail(ERROR_NOT_ENOUGH_MEMORY, HBITMAP(nullptr));
  }
  copyPictureRows(picture, PictureRows{bitmap->pixels.top, bitmap->pixels.pitch});
  return addBitmap(std::move(bitmap));
}

const PixelView& pixelsOf(BitmapObject& bitmap) {
  if (bitmap.encoded.empty()) return bitmap.pixels;
  std::vector<uint8_t> file = std::exchange(bitmap.encoded, {});
  std::unique_ptr<BitmapObject> made = makeBitmap(bitmap.pixels.width, bitmap.pixels.height, false);
  if (!made) return bitmap.pixels;  // no memory: nothing to draw from, and nothing drawn
  std::string error;
  const PixelView& pixels = made->pixels;
  if (!decodePictureInto(file, pixels.width, pixels.height, PictureRows{pixels.top, pixels.pitch}, error))
    std::memset(made->memory.get(), 0, size_t(pixels.pitch) * pixels.height);
  bitmap.memory = std::move(made->memory);
  bitmap.pixels = made->pixels;
  return bitmap.pixels;
}

}  // namespace plat
