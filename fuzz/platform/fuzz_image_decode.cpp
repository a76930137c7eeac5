// Picture decoding on arbitrary bytes, and the bitmap made from what decodes; the animation check too.
#include <cstddef>
#include <cstdint>

#include "platform/formats/picture_decode.h"
#include "platform/gdi/picture_bitmap.h"
#include "platform/win_gdi.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  plat::Picture picture;
  std::string error;
  plat::isAnimatedGif(std::span(data, size));
  if (!plat::decodePicture(std::span(data, size), picture, error)) return 0;
  if (picture.pixels.size() != size_t(picture.width) * picture.height * 3) __builtin_trap();
  if (HBITMAP bitmap = plat::createBitmapFromPicture(picture)) DeleteObject(bitmap);
  return 0;
}
