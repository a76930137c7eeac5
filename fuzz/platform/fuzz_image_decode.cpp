// Picture decoding on arbitrary bytes, and the bitmap made from what decodes; the animation check too.
// A PNG found sound is handed out at the size found before it is decoded: what decodes has that size.
#include <cstddef>
#include <cstdint>

#include "platform/formats/picture_decode.h"
#include "platform/gdi/picture_bitmap.h"
#include "platform/win_gdi.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  plat::Picture picture;
  std::string error;
  const std::span<const uint8_t> bytes(data, size);
  plat::isAnimatedGif(bytes);
  int width = 0, height = 0;
  const bool sound = plat::soundPngSize(bytes, width, height);
  if (!plat::decodePicture(bytes, picture, error)) return 0;
  if (picture.pixels.size() != size_t(picture.width) * picture.height * 3) __builtin_trap();
  if (sound && (picture.width != width || picture.height != height)) __builtin_trap();
  if (HBITMAP bitmap = plat::createBitmapFromPicture(picture)) DeleteObject(bitmap);
  return 0;
}
