// Lays out and draws arbitrary UTF-16 text (content files reach DrawText) with arbitrary flags,
// rectangles and font heights into a small picture.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/text/font_cache.h"
#include "platform/text/text_render.h"

namespace {

constexpr UINT kFlags = DT_CENTER | DT_RIGHT | DT_VCENTER | DT_BOTTOM | DT_WORDBREAK | DT_SINGLELINE |
                        DT_EXPANDTABS | DT_NOCLIP | DT_CALCRECT | DT_END_ELLIPSIS | DT_WORD_ELLIPSIS;

struct Input {
  const uint8_t* data;
  size_t size;
  // With too few bytes left it gives zero and consumes nothing, so a smaller take may still
  // succeed: of 3 bytes, a uint32_t gets 0 and an int8_t after it gets the first byte.
  template <class T>
  T take() {
    T v{};
    if (size >= sizeof v) {
      std::memcpy(&v, data, sizeof v);
      data += sizeof v;
      size -= sizeof v;
    }
    return v;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Input in{data, size};
  UINT format = in.take<uint32_t>() & kFlags;
  int8_t heightCode = in.take<int8_t>();
  RECT rect{in.take<int16_t>(), in.take<int16_t>(), in.take<int16_t>(), in.take<int16_t>()};
  // The right edge lies left of the left one, and both right - left and bottom - top overflow 32
  // bits.
  if (in.take<uint8_t>() == 0xFF) rect = RECT{INT32_MAX - 100, INT32_MIN, INT32_MIN, INT32_MAX};
  // An odd last byte is dropped: 5 bytes give 2 units.
  std::u16string text(in.size / 2, u'\0');
  std::memcpy(text.data(), in.data, text.size() * 2);

  LOGFONT font{};
  // INT32_MIN, which has no positive 32-bit counterpart, is out of a byte's reach, so -128 stands
  // for it.
  font.lfHeight = heightCode == -128 ? INT32_MIN : heightCode;
  font.lfCharSet = RUSSIAN_CHARSET;
  std::memcpy(font.lfFaceName, u"Arial", 12);
  std::shared_ptr<plat::FontFace> face = plat::faceFor(font, 96);
  if (!face) return 0;

  static std::vector<uint8_t> memory(64 * 48 * 3);
  plat::TextCanvas canvas;
  canvas.pixels = plat::PixelView{memory.data(), 64, 48, 64 * 3};
  // DT_CENTER is bit 0, so centred text is drawn opaque and no input byte is spent on the choice.
  canvas.opaque = format & 1;
  plat::renderText(*face, text, rect, format, &canvas);
  return 0;
}
