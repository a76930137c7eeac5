// A sheet of sample texts in the program's three languages and fonts, drawn with DrawText into a DIB
// section and written as PNG into the build tree (tests/platform/text_samples.png) for a person to look
// at.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/gdi/gdi_objects.h"
#include "platform/headless/png_snapshot.h"
#include "tests/support/gdi_canvas.h"

namespace {

// Stacks the samples from top to bottom on one canvas, each drawn at its own screen resolution,
// then checks where the pixels landed and writes the picture. The resolution belongs to the shared
// plat::screen(), so the test saves it first and restores it after the loop. The check compares
// each pixel with the paper colour: every sample must leave ink in its rectangle and none may fall
// outside, while the look of the letters is left to the viewer.
constexpr int kWidth = 480, kHeight = 980;

LOGFONT font(std::u16string_view face, LONG height, LONG weight = FW_NORMAL) {
  // Zeroing gives the fields not set below their default of 0 and ends lfFaceName with a NUL,
  // which the copy does not write. A name must therefore be shorter than the array.
  LOGFONT f{};
  f.lfHeight = height;
  f.lfWeight = weight;
  f.lfCharSet = RUSSIAN_CHARSET;
  f.lfQuality = CLEARTYPE_QUALITY;
  std::copy(face.begin(), face.end(), f.lfFaceName);
  return f;
}

struct Sample {
  std::optional<LOGFONT> font;  // none: the context's default font at dpi
  int dpi;
  std::u16string text;
  UINT format;
  int height;  // of its rectangle
  COLORREF color;
  std::optional<COLORREF> background;  // opaque mode when given
};

TEST(TextSnapshot, SampleSheetIsWrittenWithInkOnlyInsideEachSample) {
  const int width = plat::screen().width, height = plat::screen().height;
  const int dpiX = plat::screen().dpiX, dpiY = plat::screen().dpiY;
  Canvas canvas(kWidth, kHeight);
  const COLORREF paper = RGB(244, 244, 244);
  canvas.fill(paper);
  const COLORREF ink = RGB(0, 0, 0), grey = RGB(128, 125, 116), band = RGB(161, 145, 119);
  const std::u16string concert =
      u"Концерт духового оркестра и выступление народных коллективов со всей области, вход свободный";
  const Sample samples[] = {
      {font(u"Arial", 30),
       192,
       u"Город основан в XIII веке. Его история — это история ремёсел, ярмарок и «Праздника четырёх дней».",
       DT_WORDBREAK,
       130,
       ink,
       {}},
      {font(u"Arial", 30),
       192,
       u"The town was founded in the 13th century; its story is one of crafts, fairs and the four-day "
       u"festival.",
       DT_WORDBREAK,
       130,
       ink,
       {}},
      {font(u"Arial", 30),
       192,
       u"Die Stadt wurde im 13. Jahrhundert gegründet – Größe, Märkte und Straßenfeste prägen sie.",
       DT_WORDBREAK,
       130,
       ink,
       {}},
      {{}, 192, u"09:05 - 11:00 Соборная площадь", DT_WORDBREAK, 60, ink, band},
      {{}, 192, concert, DT_WORDBREAK | DT_WORD_ELLIPSIS, 56, grey, {}},
      {{}, 96, u"10:00 - 12:30 Rathausplatz · Ратушная площадь ★ ✓", DT_WORDBREAK, 30, ink, band},
      {{}, 96, concert, DT_WORDBREAK | DT_WORD_ELLIPSIS, 28, grey, {}},
      {font(u"Arial", 20, FW_BOLD), 192, u"Quellar — ваш гид по фестивалю\r\nGuide · Führer · Путеводитель",
       DT_CENTER | DT_WORDBREAK, 50, RGB(245, 205, 145), RGB(60, 40, 30)},
      {font(u"Tahoma", 20),
       192,
       u"18 июня  19 June  20. Juni",
       DT_CENTER | DT_SINGLELINE | DT_VCENTER,
       40,
       RGB(146, 125, 82),
       {}},
      {font(u"AcademyACTT", 36),
       192,
       u"Программа\r\nProgramm",
       DT_CENTER | DT_WORDBREAK,
       80,
       RGB(57, 34, 26),
       {}},
      {font(u"Arial", 32, FW_BOLD),
       192,
       u"Парк культуры и отдыха имени горожан, набережная",
       DT_WORDBREAK,
       64,
       RGB(107, 85, 64),
       {}},
  };
  std::vector<RECT> rects;
  int y = 8;
  for (const Sample& s : samples) {
    // Only the resolution changes, and before the drawing, so that a sample without a font gets
    // the default font at its own dpi.
    plat::screen().resize(width, height, s.dpi, s.dpi);
    HFONT own = s.font ? CreateFontIndirect(&*s.font) : nullptr;
    HGDIOBJ previous = own ? SelectObject(canvas.dc, own) : nullptr;
    SetTextColor(canvas.dc, s.color);
    // Without a background the 0 does not show, because the mode set next is TRANSPARENT.
    SetBkColor(canvas.dc, s.background.value_or(0));
    SetBkMode(canvas.dc, s.background ? OPAQUE : TRANSPARENT);
    RECT rect{16, y, kWidth - 16, y + s.height};
    // Kept before DrawText gets a pointer to rect, so the checks use the rectangle that was asked
    // for.
    rects.push_back(rect);
    EXPECT_GT(DrawText(canvas.dc, s.text.c_str(), -1, &rect, s.format), 0) << y;
    if (own) {
      // A font has to be out of the context before it is deleted.
      SelectObject(canvas.dc, previous);
      DeleteObject(own);
    }
    // The gap of 12 pixels belongs to no sample, so text running over the bottom edge counts as
    // outside. The first two samples start at 8 and 8 + 130 + 12 = 150, and y ends at 938, within
    // kHeight.
    y += s.height + 12;
  }
  plat::screen().resize(width, height, dpiX, dpiY);

  // Every sample puts ink in its rectangle, and nothing lands outside the rectangles.
  std::vector<int> inkInside(rects.size(), 0);
  int inkOutside = 0;
  for (int py = 0; py < kHeight; ++py)
    for (int px = 0; px < kWidth; ++px) {
      // The fill behind an opaque sample differs from the paper too and counts as ink.
      if (canvas.at(px, py) == paper) continue;
      auto in = std::find_if(rects.begin(), rects.end(), [&](const RECT& r) {
        return px >= r.left && px < r.right && py >= r.top && py < r.bottom;
      });
      if (in == rects.end())
        ++inkOutside;
      else
        ++inkInside[size_t(in - rects.begin())];
    }
  for (size_t i = 0; i < rects.size(); ++i) EXPECT_GT(inkInside[i], 0) << "sample " << i << " drew nothing";
  EXPECT_EQ(inkOutside, 0) << "pixels drawn outside every sample's rectangle";

  // The ink checks above do not stop the test, so the sheet is still written for viewing when one
  // of them fails.
  auto* bitmap = static_cast<plat::BitmapObject*>(plat::gdiObjects().get(canvas.bitmap));
  ASSERT_NE(bitmap, nullptr);
  std::string path = std::string(QUELLAR_BINARY_DIR) + "/tests/platform/text_samples.png", error;
  EXPECT_TRUE(plat::writePng(path, bitmap->pixels, error)) << error;
}

}  // namespace
