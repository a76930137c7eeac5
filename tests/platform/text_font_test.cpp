// Fonts from a description: which face fontconfig gives, the metrics a LOGFONT height yields, the
// default font, and glyph images. Needs the fonts the set-up installs (Liberation, DejaVu).
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <fstream>
#include <string>

#include "platform/text/font_cache.h"
#include "platform/text/font_resolver.h"
#include "platform/text/text_render.h"

namespace {

LOGFONT describe(std::u16string_view face, LONG height, LONG weight = 0, BYTE charset = RUSSIAN_CHARSET,
                 BYTE quality = CLEARTYPE_QUALITY) {
  LOGFONT f{};
  f.lfHeight = height;
  f.lfWeight = weight;
  f.lfCharSet = charset;
  f.lfQuality = quality;
  std::copy_n(face.begin(), std::min<size_t>(face.size(), LF_FACESIZE), f.lfFaceName);
  return f;
}

std::string fileName(const plat::FontMatch& m) {
  return m.file.substr(m.file.find_last_of('/') + 1);
}

bool hasInk(plat::FontFace& face, char32_t c) {
  const plat::Glyph* g = face.glyph(c);
  return g && std::any_of(g->coverage.begin(), g->coverage.end(), [](uint8_t a) { return a > 128; });
}

TEST(TextFont, FacesAreFoundByNameWithFallbacks) {
  EXPECT_EQ(fileName(plat::resolveFont(describe(u"Arial", 16))), "LiberationSans-Regular.ttf");
  EXPECT_EQ(fileName(plat::resolveFont(describe(u"Arial", 16, FW_BOLD))), "LiberationSans-Bold.ttf");
  // Faces the machine lacks still find a usable face that covers Cyrillic.
  for (std::u16string_view name : {u"Tahoma", u"AcademyACTT", u"", u"No Such Face \xD800"}) {
    plat::FontMatch m = plat::resolveFont(describe(name, 16));
    ASSERT_FALSE(m.file.empty());
    EXPECT_EQ(m.family.find("Serif"), std::string::npos) << m.family;
    auto face = plat::faceFor(describe(name, 16), 96);
    ASSERT_TRUE(face);
    EXPECT_TRUE(hasInk(*face, U'Ж'));
    EXPECT_TRUE(hasInk(*face, U'ß'));
  }
}

TEST(TextFont, CharactersTheFaceLacksComeFromTheSansSerifFace) {
  auto arial = plat::faceFor(describe(u"Arial", 16), 96);
  auto sans = plat::faceFor(describe(u"", 16), 96);
  ASSERT_TRUE(arial && sans);
  ASSERT_NE(arial, sans);
  for (char32_t c : {U'\u2605', U'\u2713'}) {  // not in the Arial twin
    EXPECT_EQ(arial->advance(c), sans->advance(c));
    EXPECT_TRUE(hasInk(*arial, c));
  }
  std::u16string_view sample = u"Hamburgefonts";
  EXPECT_NE(plat::measureRun(sample, 0, sample.size(), {arial.get(), 0}),
            plat::measureRun(sample, 0, sample.size(), {sans.get(), 0}));
  // A character no face has draws the face's own missing-glyph box.
  EXPECT_GT(arial->advance(0x0378), 0);
  EXPECT_TRUE(arial->glyph(0x0378));
}

TEST(TextFont, FaceNamesAreReadWithinTheirField) {
  LOGFONT full = describe(std::u16string(LF_FACESIZE, u'A'), 16);  // no NUL in the field
  EXPECT_EQ(plat::faceNameUtf8(full), std::string(LF_FACESIZE, 'A'));
  EXPECT_EQ(plat::faceNameUtf8(describe(u"Ар\xDC00", 16)), "\xD0\x90\xD1\x80\xEF\xBF\xBD");
}

TEST(TextFont, HeightsMapAsCellOrCharacterHeight) {
  auto cell = plat::faceFor(describe(u"Arial", 16), 96);
  ASSERT_TRUE(cell);
  const TEXTMETRIC& c = cell->metrics();
  EXPECT_EQ(c.tmHeight, 16);
  EXPECT_EQ(c.tmAscent + c.tmDescent, 16);
  EXPECT_GE(c.tmAscent, 12);
  EXPECT_LE(c.tmAscent, 14);
  EXPECT_GT(c.tmInternalLeading, 0);

  // A negative height is the em: the cell is taller by the internal leading.
  auto em = plat::faceFor(describe(u"Arial", -16), 96);
  ASSERT_TRUE(em);
  EXPECT_EQ(em->metrics().tmHeight - em->metrics().tmInternalLeading, 16);
  EXPECT_GT(em->metrics().tmHeight, 16);
  EXPECT_EQ(em->metrics().tmWeight, FW_NORMAL);
}

// The mappings of a file in this process, from its own map list.
int mappingsOf(const std::string& file) {
  std::ifstream maps("/proc/self/maps");
  int count = 0;
  for (std::string line; std::getline(maps, line);)
    count += line.size() >= file.size() && line.compare(line.size() - file.size(), file.size(), file) == 0;
  return count;
}

TEST(TextFont, FacesOfOneFileShareOneMapping) {
  const std::string file = plat::resolveFont(describe(u"Arial", 16)).file;
  ASSERT_FALSE(file.empty());
  auto small = plat::faceFor(describe(u"Arial", 13), 96), middle = plat::faceFor(describe(u"Arial", 17), 96),
       large = plat::faceFor(describe(u"Arial", 45), 96);
  ASSERT_TRUE(small && middle && large);
  EXPECT_NE(small->metrics().tmHeight, large->metrics().tmHeight);
  EXPECT_TRUE(hasInk(*large, U'W'));
  EXPECT_EQ(mappingsOf(file), 1);
}

TEST(TextFont, TTAtSixteenPixelsMeasuresOneLine) {
  auto face = plat::faceFor(describe(u"Arial", 16), 96);
  ASSERT_TRUE(face);
  RECT r{0, 0, 0, 0};
  EXPECT_EQ(plat::renderText(*face, u"TT", r, DT_CALCRECT, nullptr), 16);
  EXPECT_EQ(r.bottom - r.top, 16);
  EXPECT_GT(r.right, 12);  // two capitals of about 10 pixels each
  EXPECT_LT(r.right, 24);
}

TEST(TextFont, WidthsAddUpAndGrowWithLength) {
  auto face = plat::faceFor(describe(u"Arial", 20), 96);
  ASSERT_TRUE(face);
  plat::RunMetrics m{face.get(), 0};
  std::u16string_view text = u"Фестиваль Festival Straße";
  int64_t previous = 0;
  for (size_t n = 1; n <= text.size(); ++n) {
    int64_t w = plat::measureRun(text, 0, n, m);
    EXPECT_GT(w, previous) << n;
    EXPECT_EQ(w, plat::measureRun(text, 0, n - 1, m) + plat::measureRun(text, n - 1, n, m));
    previous = w;
  }
  // Bold is wider than regular, and invisible characters take no room.
  auto bold = plat::faceFor(describe(u"Arial", 20, FW_BOLD), 96);
  EXPECT_GT(plat::measureRun(text, 0, text.size(), {bold.get(), 0}), previous);
  EXPECT_EQ(face->advance(0), 0);
  EXPECT_EQ(face->advance(u'\r'), 0);
  EXPECT_EQ(face->advance(0xFEFF), 0);
  EXPECT_GT(face->advance(0xFFFD), 0);
}

TEST(TextFont, HugeAndZeroHeightsStaySensible) {
  for (LONG h : {LONG(INT_MAX), LONG(INT_MIN), LONG(-100000), LONG(5000)}) {
    auto face = plat::faceFor(describe(u"Arial", h), 96);
    ASSERT_TRUE(face) << h;
    EXPECT_GT(face->metrics().tmHeight, 100);
    EXPECT_LE(face->metrics().tmHeight, plat::kMaxFontHeight * 2);
    EXPECT_TRUE(hasInk(*face, U'W'));
  }
  auto tiny = plat::faceFor(describe(u"Arial", 1), 96);
  ASSERT_TRUE(tiny);
  EXPECT_GE(tiny->metrics().tmHeight, 1);
  // Height 0 takes the default font's size at the density.
  auto zero96 = plat::faceFor(describe(u"Arial", 0), 96);
  auto zero192 = plat::faceFor(describe(u"Arial", 0), 192);
  EXPECT_EQ(zero96->metrics().tmHeight - zero96->metrics().tmInternalLeading, 11);
  EXPECT_EQ(zero192->metrics().tmHeight - zero192->metrics().tmInternalLeading, 22);
}

TEST(TextFont, DefaultFontIsSmallAndScalesWithDensity) {
  auto at96 = plat::defaultFace(96);
  auto at192 = plat::defaultFace(192);
  ASSERT_TRUE(at96);
  ASSERT_TRUE(at192);
  // Two lines fit the 28-pixel text band of a list row at 96 dpi, and twice that at 192.
  EXPECT_GE(at96->metrics().tmHeight, 12);
  EXPECT_LE(at96->metrics().tmHeight, 14);
  EXPECT_NEAR(at192->metrics().tmHeight, 2 * at96->metrics().tmHeight, 2);
  EXPECT_TRUE(hasInk(*at96, U'я'));
}

TEST(TextFont, QualityChoosesAntiAliasedOrOneBitGlyphs) {
  auto smooth = plat::faceFor(describe(u"Arial", 24, 0, RUSSIAN_CHARSET, CLEARTYPE_QUALITY), 96);
  auto sharp = plat::faceFor(describe(u"Arial", 24, 0, RUSSIAN_CHARSET, NONANTIALIASED_QUALITY), 96);
  ASSERT_TRUE(smooth && sharp);
  auto partial = [](const plat::Glyph* g) {
    return std::count_if(g->coverage.begin(), g->coverage.end(), [](uint8_t a) { return a > 0 && a < 255; });
  };
  EXPECT_GT(partial(smooth->glyph(U'O')), 0);
  EXPECT_EQ(partial(sharp->glyph(U'O')), 0);
  // Equal descriptions share one face, so glyphs are rendered once.
  EXPECT_EQ(plat::faceFor(describe(u"Arial", 24), 96), smooth);
}

}  // namespace
