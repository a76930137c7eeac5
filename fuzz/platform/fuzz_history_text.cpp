// Any bytes as a history page file: read whole as 16-bit little-endian characters (an odd last byte the
// low byte of one more), a leading byte-order mark skipped, then measured and drawn word-wrapped at the
// text view's widths of the small and the large screens, as the page shows it.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/text/font_cache.h"
#include "platform/text/text_render.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::u16string text((size + 1) / 2, u'\0');
  for (size_t i = 0; i < size; ++i) text[i / 2] |= char16_t(data[i] << (i % 2 ? 8 : 0));
  std::u16string_view page(text);
  if (!page.empty() && page.front() == u'\xFEFF') page.remove_prefix(1);

  LOGFONT font{};
  font.lfHeight = -12;
  font.lfCharSet = RUSSIAN_CHARSET;
  std::memcpy(font.lfFaceName, u"Arial", 12);
  static std::shared_ptr<plat::FontFace> face = plat::faceFor(font, 96);
  if (!face) return 0;

  static std::vector<uint8_t> memory(460 * 64 * 3);
  for (LONG width : {220, 460}) {
    RECT measured{0, 0, width, 0};
    plat::renderText(*face, page, measured, DT_WORDBREAK | DT_CALCRECT, nullptr);
    plat::TextCanvas canvas;
    canvas.pixels = plat::PixelView{memory.data(), width, 64, width * 3};
    RECT shown{0, -8, width, 56};  // a scrolled view: the first line partly above the top
    plat::renderText(*face, page, shown, DT_WORDBREAK, &canvas);
  }
  return 0;
}
