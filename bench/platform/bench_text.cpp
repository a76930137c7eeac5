// Text speed beside Pango, in the same run, with the same text, font (Arial 30 as the text view asks,
// which is Liberation Sans at the same em size) and width:
// - measuring 10,000 words one by one, as the text view wraps a page;
// - wrapping a screenful of text (480 pixels wide) into lines;
// - wrapping and drawing that screenful into a 480 x 640 picture.
// Ours run on the text code directly and, for measuring and drawing, through DrawText on a memory
// context as the program calls it. The aim is at least 5x Pango's speed for measuring and wrapping.
#include <benchmark/benchmark.h>
#include <pango/pangoft2.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/text/font_cache.h"
#include "platform/text/text_render.h"

namespace {

constexpr int kScreenWidth = 480, kScreenHeight = 640, kWords = 10000;

// The paragraph mixes Cyrillic, plain Latin and accented Latin letters, so both one-byte and
// two-byte UTF-8 characters occur. It ends with a space, so that when repeatedText starts it over,
// the last word of one copy is not joined to the first word of the next.
const char16_t kParagraph[] =
    u"Город основан в XIII веке на высоком берегу реки. Каждый год в июне здесь проходит праздник: "
    u"концерты, ярмарки ремёсел, шествия и ночные фонари. The town was founded in the thirteenth century "
    u"on the high bank of the river; every June it holds a festival of concerts, craft fairs and parades. "
    u"Die Stadt wurde im dreizehnten Jahrhundert gegründet; jedes Jahr im Juni feiert sie ihr großes Fest. ";

// Counts a word at each space it copies and stops right after the last one, so the result ends
// with a space, or is empty for zero words. splitWords relies on that ending.
std::u16string repeatedText(size_t words) {
  std::u16string text;
  size_t count = 0;
  std::u16string_view p(kParagraph);
  while (count < words)
    for (size_t i = 0; i < p.size() && count < words; ++i) {
      text += p[i];
      if (p[i] == u' ') ++count;
    }
  return text;
}

// Text after the last space is left out. repeatedText ends on a space, so its 10,000 words come
// back as 10,000 entries.
std::vector<std::u16string> splitWords(const std::u16string& text) {
  std::vector<std::u16string> words;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i)
    if (text[i] == u' ') {
      words.push_back(text.substr(start, i + 1 - start));  // a word with its space, as the text view keeps it
      start = i + 1;
    }
  return words;
}

// decodeUtf16 moves i past the character it reads, which is why the loop has no step of its own. A
// letter such as U+0413 takes the second branch and becomes D0 93. The longest form written is
// three bytes; the sample paragraph stays below U+0800 and needs two at most.
std::string utf8(std::u16string_view s) {
  std::string out;
  for (size_t i = 0; i < s.size();) {
    char32_t c = plat::decodeUtf16(s, i);
    if (c < 0x80) {
      out += char(c);
    } else if (c < 0x800) {
      out += char(0xC0 | (c >> 6)), out += char(0x80 | (c & 0x3F));
    } else {
      out += char(0xE0 | (c >> 12)), out += char(0x80 | ((c >> 6) & 0x3F)), out += char(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// The screenful: as many words as fill the screen's lines at the font's height.
std::u16string screenful(plat::FontFace& face) {
  // Each round wraps the longer text afresh with DT_CALCRECT, which sets r.bottom to the wrapped
  // height and draws nothing, hence the null canvas. The first text at least 640 pixels high is
  // returned, so its last line may pass the screen's edge.
  for (size_t words = 10;; words += 10) {
    std::u16string t = repeatedText(words);
    RECT r{0, 0, kScreenWidth, 0};
    plat::renderText(face, t, r, DT_WORDBREAK | DT_CALCRECT, nullptr);
    if (r.bottom >= kScreenHeight) return t;
  }
}

const LOGFONT kArial30 = [] {
  // The structure starts zeroed, so the face name, copied below without a terminator, is still
  // followed by a zero.
  LOGFONT f{};
  f.lfHeight = 30;
  f.lfCharSet = RUSSIAN_CHARSET;
  f.lfQuality = CLEARTYPE_QUALITY;
  std::u16string_view name = u"Arial";
  std::copy(name.begin(), name.end(), f.lfFaceName);
  return f;
}();

std::shared_ptr<plat::FontFace> arial30() {
  return plat::faceFor(kArial30, 192);
}

// Pango set up with the same face at the same em size in pixels.
struct PangoSetup {
  PangoSetup() {
    fontMap = pango_ft2_font_map_new();
    context = pango_font_map_create_context(fontMap);
    PangoFontDescription* desc = pango_font_description_from_string("Liberation Sans");
    auto face = arial30();
    // A positive lfHeight asks for a cell height, internal leading included. Taking the leading
    // off leaves the em size, which is what Pango's font size means.
    double em = face->metrics().tmHeight - face->metrics().tmInternalLeading;
    // An absolute size is in device units times PANGO_SCALE, so no resolution enters into it; an
    // ordinary size would be taken as points and scaled by the font map's resolution.
    pango_font_description_set_absolute_size(desc, em * PANGO_SCALE);
    layout = pango_layout_new(context);
    pango_layout_set_font_description(layout, desc);
    // The layout keeps its own copy of the description, so this one can go at once.
    pango_font_description_free(desc);
  }
  ~PangoSetup() {
    g_object_unref(layout);
    g_object_unref(context);
    g_object_unref(fontMap);
  }
  // One reference is held to each of these and dropped in the destructor. A copied PangoSetup
  // would drop them twice, so keep it as one local object per benchmark.
  PangoFontMap* fontMap;
  PangoContext* context;
  PangoLayout* layout;
};

void MeasureWords_Ours(benchmark::State& state) {
  auto face = arial30();
  std::vector<std::u16string> words = splitWords(repeatedText(kWords));
  for (auto _ : state) {
    int64_t total = 0;
    for (const std::u16string& w : words) {
      // With DT_CALCRECT the rectangle is also the output, so each word starts from an empty one.
      RECT r{0, 0, 0, 0};
      plat::renderText(*face, w, r, DT_CALCRECT, nullptr);
      total += r.right;
    }
    benchmark::DoNotOptimize(total);
  }
  state.SetItemsProcessed(state.iterations() * int64_t(words.size()));
}

// The text view's way: DrawText with DT_CALCRECT per word on a context with the font selected.
void MeasureWords_DrawText(benchmark::State& state) {
  HDC dc = CreateCompatibleDC(nullptr);
  HFONT font = CreateFontIndirect(&kArial30);
  HGDIOBJ previous = SelectObject(dc, font);
  std::vector<std::u16string> words = splitWords(repeatedText(kWords));
  for (auto _ : state) {
    int64_t total = 0;
    for (const std::u16string& w : words) {
      RECT r{0, 0, 0, 0};
      // The length -1 makes DrawText look for the terminating zero, so that search is part of this
      // row's time.
      DrawText(dc, w.c_str(), -1, &r, DT_CALCRECT);
      total += r.right;
    }
    benchmark::DoNotOptimize(total);
  }
  state.SetItemsProcessed(state.iterations() * int64_t(words.size()));
  // A font must not be deleted while a context has it selected, so the previous one goes back
  // first.
  SelectObject(dc, previous);
  DeleteObject(font);
  DeleteDC(dc);
}

void MeasureWords_Pango(benchmark::State& state) {
  PangoSetup pango;
  std::vector<std::string> words;
  // Pango takes UTF-8; converting here keeps that work out of the timed loop.
  for (const std::u16string& w : splitWords(repeatedText(kWords))) words.push_back(utf8(w));
  for (auto _ : state) {
    int64_t total = 0;
    for (const std::string& w : words) {
      int width = 0, height = 0;
      pango_layout_set_text(pango.layout, w.data(), int(w.size()));
      // Pango lays text out only when a result is asked for, so this call is where the measuring
      // happens.
      pango_layout_get_pixel_size(pango.layout, &width, &height);
      total += width;
    }
    benchmark::DoNotOptimize(total);
  }
  state.SetItemsProcessed(state.iterations() * int64_t(words.size()));
}

void WrapScreen_Ours(benchmark::State& state) {
  auto face = arial30();
  std::u16string text = screenful(*face);
  for (auto _ : state) {
    RECT r{0, 0, kScreenWidth, 0};
    benchmark::DoNotOptimize(plat::renderText(*face, text, r, DT_WORDBREAK | DT_CALCRECT, nullptr));
  }
}

void WrapScreen_Pango(benchmark::State& state) {
  PangoSetup pango;
  auto face = arial30();
  std::string text = utf8(screenful(*face));
  // The width is in Pango units, 480 x 1024 = 491,520. Without a width set, a layout does not
  // wrap.
  pango_layout_set_width(pango.layout, kScreenWidth * PANGO_SCALE);
  pango_layout_set_wrap(pango.layout, PANGO_WRAP_WORD);
  for (auto _ : state) {
    int width = 0, height = 0;
    // Setting the text again drops the lines the layout has kept; without it, later iterations
    // would only read back the first result.
    pango_layout_set_text(pango.layout, text.data(), int(text.size()));
    pango_layout_get_pixel_size(pango.layout, &width, &height);
    benchmark::DoNotOptimize(height);
  }
}

void DrawScreen_Ours(benchmark::State& state) {
  auto face = arial30();
  std::u16string text = screenful(*face);
  // Three bytes a pixel, 1440 a row, all white at first. The picture is not cleared between
  // iterations, so later passes draw the same text over the earlier one.
  std::vector<uint8_t> memory(size_t(kScreenWidth) * kScreenHeight * 3, 0xFF);
  plat::TextCanvas canvas;
  canvas.pixels = plat::PixelView{memory.data(), kScreenWidth, kScreenHeight, kScreenWidth * 3};
  for (auto _ : state) {
    RECT r{0, 0, kScreenWidth, kScreenHeight};
    benchmark::DoNotOptimize(plat::renderText(*face, text, r, DT_WORDBREAK, &canvas));
  }
}

void DrawScreen_DrawText(benchmark::State& state) {
  // The temporary face pointer lives until the end of this statement, long enough for screenful;
  // the drawing itself uses the font selected below.
  std::u16string text = screenful(*arial30());
  BITMAPINFO info{};
  // Rows of a 24-bit DIB are padded to four bytes; 480 x 3 = 1440 already is a multiple, so there
  // is no padding.
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), kScreenWidth, kScreenHeight, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ previousBitmap = SelectObject(dc, bitmap);
  HFONT font = CreateFontIndirect(&kArial30);
  HGDIOBJ previousFont = SelectObject(dc, font);
  // Without this, DrawText would also fill the background behind the text.
  SetBkMode(dc, TRANSPARENT);
  for (auto _ : state) {
    RECT r{0, 0, kScreenWidth, kScreenHeight};
    benchmark::DoNotOptimize(DrawText(dc, text.c_str(), int(text.size()), &r, DT_WORDBREAK));
  }
  SelectObject(dc, previousFont);
  SelectObject(dc, previousBitmap);
  DeleteObject(font);
  DeleteObject(bitmap);
  DeleteDC(dc);
}

void DrawScreen_Pango(benchmark::State& state) {
  PangoSetup pango;
  auto face = arial30();
  std::string text = utf8(screenful(*face));
  pango_layout_set_width(pango.layout, kScreenWidth * PANGO_SCALE);
  pango_layout_set_wrap(pango.layout, PANGO_WRAP_WORD);
  // One grey byte per pixel, a third of the memory the 24-bit rows write to. FT_Bitmap only
  // borrows the buffer, so the vector must outlive the loop.
  std::vector<uint8_t> memory(size_t(kScreenWidth) * kScreenHeight);
  FT_Bitmap bitmap{};
  bitmap.rows = kScreenHeight;
  bitmap.width = kScreenWidth;
  bitmap.pitch = kScreenWidth;
  bitmap.buffer = memory.data();
  bitmap.num_grays = 256;
  bitmap.pixel_mode = FT_PIXEL_MODE_GRAY;
  for (auto _ : state) {
    pango_layout_set_text(pango.layout, text.data(), int(text.size()));
    pango_ft2_render_layout(&bitmap, pango.layout, 0, 0);
    benchmark::DoNotOptimize(memory.data());
  }
}

BENCHMARK(MeasureWords_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(MeasureWords_DrawText)->Unit(benchmark::kMillisecond);
BENCHMARK(MeasureWords_Pango)->Unit(benchmark::kMillisecond);
BENCHMARK(WrapScreen_Ours)->Unit(benchmark::kMicrosecond);
BENCHMARK(WrapScreen_Pango)->Unit(benchmark::kMicrosecond);
BENCHMARK(DrawScreen_Ours)->Unit(benchmark::kMicrosecond);
BENCHMARK(DrawScreen_DrawText)->Unit(benchmark::kMicrosecond);
BENCHMARK(DrawScreen_Pango)->Unit(benchmark::kMicrosecond);

}  // namespace
