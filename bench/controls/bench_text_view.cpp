// The text view's wrap and page, and DrawText's measuring of a whole text, each with its floor in the
// same run, on the same 200 KB history text (about 100,000 characters in three languages) at the
// kiosk's width:
// - TextView::setText against the platform's bare measuring of the same words (GetTextExtentPoint32 of
//   each word with its separator). Aim: within 2x.
// - DrawText with DT_CALCRECT | DT_WORDBREAK against a plain greedy loop over FreeType's advances,
//   cached per character, in one pass. Aim: within 1.5x.
// - A page down with the repaint it makes, for texts of 20 KB and 200 KB: the same time for both, the
//   repaint of one page, because paging never wraps again (the run fails if the lines change).
#include <benchmark/benchmark.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "bench/controls/bench_device.h"
#include "controls/text_view.h"

namespace {

constexpr int kViewWidth = 780, kViewHeight = 400;

const char16_t kParagraph[] =
    u"Город основан в XIII веке на высоком берегу реки. Каждый год в июне здесь проходит праздник: "
    u"концерты, ярмарки ремёсел, шествия и ночные фонари. The town was founded in the thirteenth century "
    u"on the high bank of the river; every June it holds a festival of concerts, craft fairs and parades. "
    u"Die Stadt wurde im dreizehnten Jahrhundert gegründet; jedes Jahr im Juni feiert sie ihr großes "
    u"Fest.\r\n";

// A history text of about bytes bytes of UTF-16.
std::u16string historyText(size_t bytes) {
  std::u16string text;
  while (text.size() * 2 < bytes) text += kParagraph;
  return text;
}

// The words as the text view cuts them: up to and including a space, tab or carriage return.
std::vector<std::u16string> wordsOf(const std::u16string& text) {
  std::vector<std::u16string> words;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    char16_t c = text[i];
    if (c != u' ' && c != u'\r' && c != u'\t') continue;
    words.push_back(text.substr(start, i + 1 - start));
    start = i + 1;
    while (start < text.size() && text[start] == u'\n') ++start;
    i = start - 1;
  }
  return words;
}

// A text view of the benchmark's size with its font, on a parent window.
struct ViewOnScreen {
  HWND parent = nullptr;
  TextView view;
  ViewOnScreen() {
    parent = benchParentWindow();
    view.create(u"st", parent, nullptr, 21, WS_CHILD | WS_VISIBLE);
    view.createFont();
    view.setRect(0, 0, kViewWidth, kViewHeight);
  }
  ~ViewOnScreen() {
    view.destroyWindow();
    DestroyWindow(parent);
  }
};

void TextViewWrap(benchmark::State& state) {
  ViewOnScreen s;
  std::u16string text = historyText(200 * 1024);
  for (auto _ : state) {
    s.view.setText(text.c_str());
    benchmark::DoNotOptimize(s.view.lines.data());
  }
  state.counters["lines"] = static_cast<double>(s.view.lineCount());
}
BENCHMARK(TextViewWrap)->Unit(benchmark::kMillisecond);

// The floor of the wrap: each word measured once by the platform, nothing else.
void TextViewWrapFloorBareMeasuring(benchmark::State& state) {
  ViewOnScreen s;
  std::vector<std::u16string> words = wordsOf(historyText(200 * 1024));
  HDC screen = GetDC(nullptr);
  HGDIOBJ previous = SelectObject(screen, s.view.font);
  for (auto _ : state) {
    long total = 0;
    for (const std::u16string& w : words) {
      SIZE size;
      GetTextExtentPoint32(screen, w.c_str(), static_cast<int>(w.size()), &size);
      total += size.cx;
    }
    benchmark::DoNotOptimize(total);
  }
  SelectObject(screen, previous);
  ReleaseDC(nullptr, screen);
  state.counters["words"] = static_cast<double>(words.size());
}
BENCHMARK(TextViewWrapFloorBareMeasuring)->Unit(benchmark::kMillisecond);

void DrawTextCalcRectWordBreak(benchmark::State& state) {
  ViewOnScreen s;
  std::u16string text = historyText(200 * 1024);
  HDC screen = GetDC(nullptr);
  HGDIOBJ previous = SelectObject(screen, s.view.font);
  RECT r{};
  for (auto _ : state) {
    r = RECT{0, 0, kViewWidth, 0};
    DrawText(screen, text.c_str(), static_cast<int>(text.size()), &r, DT_CALCRECT | DT_WORDBREAK);
    benchmark::DoNotOptimize(r);
  }
  SelectObject(screen, previous);
  ReleaseDC(nullptr, screen);
  state.counters["lines"] = static_cast<double>(r.bottom / s.view.lineHeight);
}
BENCHMARK(DrawTextCalcRectWordBreak)->Unit(benchmark::kMillisecond);

// The face fontconfig picks for "Arial", sized as the view's font is: a cell of 30 pixels.
struct FreeTypeFace {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  FreeTypeFace() {
    FT_Init_FreeType(&library);
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("Arial"));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcChar8* file = nullptr;
    if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch)
      FT_New_Face(library, reinterpret_cast<const char*>(file), 0, &face);
    if (face) {
      double em = 30.0 * face->units_per_EM / cellUnits();
      FT_Set_Char_Size(face, 0, FT_F26Dot6(std::lround(em * 64)), 72, 72);
    }
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
  }
  ~FreeTypeFace() {
    if (face) FT_Done_Face(face);
    FT_Done_FreeType(library);
  }
  // The cell a positive LOGFONT height sizes, as the device measures it: the Windows ascent and descent.
  double cellUnits() const {
    auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (os2 && os2->version != 0xFFFF && (os2->usWinAscent || os2->usWinDescent))
      return os2->usWinAscent + os2->usWinDescent;
    return face->ascender - face->descender;
  }
  // The advance of every character of the text, in pixels, asked of FreeType once per character with the
  // device's light hinting.
  std::vector<int> advances(const std::u16string& text) const {
    std::vector<int> table(65536, -1);
    for (char16_t c : text) {
      if (table[c] >= 0) continue;
      table[c] = FT_Load_Char(face, c, FT_LOAD_TARGET_LIGHT) == 0
                     ? static_cast<int>((face->glyph->advance.x + 32) >> 6)
                     : 0;
    }
    return table;
  }
};

// The floor of DrawText's measuring: one greedy pass over the characters with cached advances, breaking
// lines at spaces and at carriage returns.
void DrawTextFloorGreedyFreeTypeLoop(benchmark::State& state) {
  startBenchDevice();
  std::u16string text = historyText(200 * 1024);
  FreeTypeFace ft;
  if (!ft.face) {
    state.SkipWithError("no face for Arial");
    return;
  }
  std::vector<int> advance = ft.advances(text);
  int lines = 0;
  for (auto _ : state) {
    lines = 1;
    int lineWidth = 0, wordWidth = 0, widest = 0;
    for (char16_t c : text) {
      if (c == u'\r') {
        widest = std::max(widest, lineWidth + wordWidth);
        lineWidth = wordWidth = 0;
        ++lines;
        continue;
      }
      if (c == u'\n') continue;
      wordWidth += advance[c];
      if (c != u' ') continue;
      if (lineWidth + wordWidth > kViewWidth && lineWidth > 0) {
        widest = std::max(widest, lineWidth);
        lineWidth = 0;
        ++lines;
      }
      lineWidth += wordWidth;
      wordWidth = 0;
    }
    benchmark::DoNotOptimize(widest);
  }
  if (!text.empty() && text.back() == u'\n') --lines;  // a break at the very end starts no line
  state.counters["lines"] = lines;
}
BENCHMARK(DrawTextFloorGreedyFreeTypeLoop)->Unit(benchmark::kMillisecond);

// A page down from the top, with the repaint it makes; the view goes back to the top untimed.
void TextViewPageDown(benchmark::State& state) {
  ViewOnScreen s;
  std::u16string text = historyText(static_cast<size_t>(state.range(0)) * 1024);
  s.view.setText(text.c_str());
  size_t lines = s.view.lines.size();
  for (auto _ : state) {
    s.view.pageDown();
    state.PauseTiming();
    s.view.topLine = 0;
    state.ResumeTiming();
  }
  if (s.view.lines.size() != lines) state.SkipWithError("the text was wrapped again");
  state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(TextViewPageDown)->Arg(20)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
