// A sheet of sample texts in the program's three languages and its fonts, written as PNG into the build
// tree (tests/platform/text_samples.png) for a person to look at.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/font_cache.h"
#include "platform/text_render.h"

namespace {

constexpr int kWidth = 480, kHeight = 900;

bool writePng(const std::string& path, const plat::PixelView& v) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool ok = png && info && !setjmp(png_jmpbuf(png));
  if (ok) {
    png_init_io(png, file);
    png_set_IHDR(png, info, v.width, v.height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_bgr(png);
    png_write_info(png, info);
    for (int y = 0; y < v.height; ++y) png_write_row(png, v.row(y));
    png_write_end(png, nullptr);
  }
  png_destroy_write_struct(&png, &info);
  std::fclose(file);
  return ok;
}

LOGFONT font(std::u16string_view face, LONG height, LONG weight = FW_NORMAL) {
  LOGFONT f{};
  f.lfHeight = height;
  f.lfWeight = weight;
  f.lfCharSet = RUSSIAN_CHARSET;
  f.lfQuality = CLEARTYPE_QUALITY;
  std::copy(face.begin(), face.end(), f.lfFaceName);
  return f;
}

struct Sample {
  const char* label;
  std::shared_ptr<plat::FontFace> face;
  std::u16string text;
  UINT format;
  int height;  // of its rectangle
  COLORREF color, background;
  bool opaque;
};

TEST(TextSnapshot, SampleSheetIsWritten) {
  std::vector<uint8_t> memory(size_t(kWidth) * kHeight * 3, 0xF4);
  plat::PixelView view{memory.data(), kWidth, kHeight, kWidth * 3};
  plat::TextCanvas canvas;
  canvas.pixels = view;

  const COLORREF ink = RGB(0, 0, 0), grey = RGB(128, 125, 116), gold = RGB(245, 205, 145);
  const Sample samples[] = {
      {"text view, Arial 30", plat::faceFor(font(u"Arial", 30), 192),
       u"Город основан в XIII веке. Его история — это история ремёсел, ярмарок и «Праздника четырёх дней».",
       DT_WORDBREAK, 130, ink, 0, false},
      {"text view, Arial 30", plat::faceFor(font(u"Arial", 30), 192),
       u"The town was founded in the 13th century; its story is one of crafts, fairs and the four-day "
       u"festival.",
       DT_WORDBREAK, 130, ink, 0, false},
      {"text view, Arial 30", plat::faceFor(font(u"Arial", 30), 192),
       u"Die Stadt wurde im 13. Jahrhundert gegründet – Größe, Märkte und Straßenfeste prägen sie.",
       DT_WORDBREAK, 130, ink, 0, false},
      {"list row, default font", plat::defaultFace(192), u"09:05 - 11:00 Соборная площадь", DT_WORDBREAK, 60,
       ink, RGB(161, 145, 119), true},
      {"list row, word ellipsis", plat::defaultFace(192),
       u"Концерт духового оркестра и выступление народных коллективов со всей области, вход свободный",
       DT_WORDBREAK | DT_WORD_ELLIPSIS, 56, grey, 0, false},
      {"about, Arial bold 20 centred", plat::faceFor(font(u"Arial", 20, FW_BOLD), 192),
       u"Quellar — ваш гид по фестивалю\r\nGuide · Führer · Путеводитель", DT_CENTER | DT_WORDBREAK, 50, gold,
       RGB(60, 40, 30), true},
      {"day button, Tahoma 20", plat::faceFor(font(u"Tahoma", 20), 192), u"18 июня  19 June  20. Juni",
       DT_CENTER | DT_SINGLELINE | DT_VCENTER, 40, RGB(146, 125, 82), 0, false},
      {"main button, AcademyACTT 36", plat::faceFor(font(u"AcademyACTT", 36), 192), u"Программа\r\nProgramm",
       DT_CENTER | DT_WORDBREAK, 80, RGB(57, 34, 26), 0, false},
      {"place title, Arial bold sy(16)", plat::faceFor(font(u"Arial", 32, FW_BOLD), 192),
       u"Парк культуры и отдыха имени горожан, набережная", DT_WORDBREAK, 64, RGB(107, 85, 64), 0, false},
  };
  int y = 8;
  for (const Sample& s : samples) {
    ASSERT_TRUE(s.face) << s.label;
    canvas.color = s.color;
    canvas.background = s.background;
    canvas.opaque = s.opaque;
    RECT rect{16, y, kWidth - 16, y + s.height};
    EXPECT_GT(plat::renderText(*s.face, s.text, rect, s.format, &canvas), 0) << s.label;
    EXPECT_FALSE(plat::rectEmpty(canvas.drawn)) << s.label;
    y += s.height + 12;
  }
  std::string path = std::string(QUELLAR_BINARY_DIR) + "/tests/platform/text_samples.png";
  EXPECT_TRUE(writePng(path, view)) << path;
}

}  // namespace
