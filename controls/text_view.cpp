#include "controls/text_view.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "controls/back_buffer.h"
#include "controls/bitmap_part.h"
#include "controls/busy_cursor.h"
#include "controls/display_metrics.h"
#include "controls/scroll_bar.h"
#include "controls/selected_bitmap.h"

namespace {

constexpr char16_t kByteOrderMark = 0xFEFF;
constexpr int kDragDistance = 5;  // a lift this far from the down point, or farther, is a drag

bool endsWord(char16_t c) {
  return c == u'\0' || c == u' ' || c == u'\r' || c == u'\t';
}

int measure(HDC dc, const char16_t* text, size_t count) {
  RECT r{0, 0, 0, 0};
  DrawText(dc, text, static_cast<int>(count), &r, DT_CALCRECT);
  return r.right - r.left;
}

// A word's width as DrawText measures it. Without a line feed inside, that is the extent of the word
// without its carriage return, which is cheaper to ask for; a line feed inside makes two lines of it.
int measureWord(HDC dc, const char16_t* word, size_t count) {
  std::u16string_view w(word, count);
  if (w.find(u'\n') != std::u16string_view::npos) return measure(dc, word, count);
  if (w.back() == u'\r') w.remove_suffix(1);
  SIZE size{0, 0};
  GetTextExtentPoint32(dc, w.data(), static_cast<int>(w.size()), &size);
  return size.cx;
}

// Breaks a text into lines word by word. A word ends after a space, tab or carriage return; a line feed
// stays inside its word. A word that does not fit the rest of the line starts the next one, and is never
// broken; a line that holds nothing yet takes any word, however wide.
class LineBreaker {
 public:
  LineBreaker(HDC dc, int available, std::vector<std::u16string>& lines)
      : dc_(dc), available_(available), lines_(lines) {}

  void run(const char16_t* p) {
    if (*p == kByteOrderMark) ++p;
    const char16_t* wordStart = p;
    while (*p) {
      while (!endsWord(*p)) ++p;
      if (!*p) break;
      char16_t separator = *p++;
      size_t count = static_cast<size_t>(p - wordStart);
      addWord(wordStart, count, measureWord(dc_, wordStart, count));
      if (separator == u'\r') endLine();
      while (*p == u'\n' || *p == u'\t') ++p;
      wordStart = p;
    }
    addFinalWord(std::u16string_view(wordStart, static_cast<size_t>(p - wordStart)));
    endLine();
  }

 private:
  void addWord(const char16_t* word, size_t count, int wordWidth) {
    if (lineWidth_ + wordWidth > available_) endLine();
    line_.append(word, count);
    lineWidth_ += wordWidth;
  }
  // The last word is measured with its line, as one string.
  void addFinalWord(std::u16string_view word) {
    if (word.empty()) return;
    std::u16string joined = line_;
    joined.append(word);
    if (measure(dc_, joined.data(), joined.size()) > available_) endLine();
    line_.append(word);
  }
  void endLine() {
    if (line_.empty()) return;
    lines_.push_back(std::move(line_));
    line_.clear();
    lineWidth_ = 0;
  }

  HDC dc_;
  int available_;
  std::vector<std::u16string>& lines_;
  std::u16string line_;
  int lineWidth_ = 0;
};

}  // namespace

TextView::TextView() : lineHeight(sy(100)) {
  width = sx(100);
  height = sy(20);
}

TextView::~TextView() {
  destroyWindow();
  if (background) DeleteObject(background);
  lines.clear();
  if (font) DeleteObject(font);
}

int TextView::availableWidth() const {
  return width - sx(5);
}

void TextView::createFont() {
  LOGFONT description{};
  description.lfHeight = displayResolutionClass() == 0 ? 16 : 30;
  description.lfCharSet = RUSSIAN_CHARSET;
  description.lfQuality = CLEARTYPE_QUALITY;
  std::copy_n(u"Arial", 5, description.lfFaceName);
  font = CreateFontIndirect(&description);
  HDC screen = GetDC(nullptr);
  HGDIOBJ previousFont = SelectObject(screen, font);
  RECT r{0, 0, 0, 0};
  DrawText(screen, u"TT", -1, &r, DT_CALCRECT);
  lineHeight = r.bottom - r.top;
  if (previousFont) SelectObject(screen, previousFont);
  ReleaseDC(nullptr, screen);
}

void TextView::setBackground(HBITMAP picture, const RECT& rect) {
  if (background) DeleteObject(background);
  background = copyBitmapPart(picture, rect);
}

void TextView::setText(LPCWSTR text) {
  lines.clear();
  topLine = 0;
  if (!text) return;
  setBusyCursor(true);
  HDC screen = GetDC(nullptr);
  HGDIOBJ previousFont = SelectObject(screen, font);
  LineBreaker(screen, availableWidth(), lines).run(text);
  if (previousFont) SelectObject(screen, previousFont);
  ReleaseDC(nullptr, screen);
  setBusyCursor(false);
}

int TextView::onPaint(HDC dc, PAINTSTRUCT*) {
  BackBuffer buffer(dc, width, height);
  HDC target = buffer.drawContext();
  {
    SelectedBitmap backdrop(dc, background);
    BitBlt(target, 0, 0, width, height, backdrop.dc(), 0, 0, SRCCOPY);
  }

  HGDIOBJ previousFont = SelectObject(target, font);
  SetTextColor(target, RGB(0, 0, 0));
  SetBkMode(target, TRANSPARENT);
  // Only whole bands are drawn; a band that ends on the bottom edge is whole.
  for (int k = 0, line = topLine; line < lineCount() && (k + 1) * lineHeight <= height; ++k, ++line) {
    if (line < 0) continue;
    const std::u16string& text = lines[line];
    size_t count = !text.empty() && text.back() == u'\r' ? text.size() - 1 : text.size();
    RECT band{0, k * lineHeight, width, (k + 1) * lineHeight};
    DrawText(target, text.data(), static_cast<int>(count), &band, 0);
  }
  if (previousFont) SelectObject(target, previousFont);

  int visible = visibleLines();
  if (lineCount() > visible)
    drawScrollBar(target, width, height, static_cast<int>(int64_t{height - 2} * topLine / lineCount()) + 1,
                  static_cast<int>(int64_t{height - 2} * visible / lineCount()));
  BitBlt(dc, 0, 0, width, height, target, 0, 0, SRCCOPY);
  return 1;
}

int TextView::onStylusDown(int, int y) {
  downY = y;
  return 1;
}

int TextView::onStylusUp(int, int y) {
  if (std::abs(y - downY) >= kDragDistance)
    dragTo(y);
  else if (y > 3 * height / 4)
    pageDown();
  else if (y < height / 4)
    pageUp();
  return 1;
}

int TextView::onStylusMove(WPARAM, int, int) {
  return 1;
}

int TextView::onKeyUp(WPARAM virtualKey) {
  if (virtualKey == VK_DOWN) pageDown();
  if (virtualKey == VK_UP) pageUp();
  return 1;
}

void TextView::setTopLine(int n) {
  if (n < 0 || n >= lineCount()) return;
  topLine = n;
  redraw();
}

void TextView::moveTo(int line) {
  line = std::max(line, 0);
  if (line == topLine) return;
  topLine = line;
  redraw();
}

void TextView::dragTo(int y) {
  if (visibleLines() > lineCount() || lineHeight <= 0) return;
  int steps = std::abs(y - downY) / lineHeight;
  if (y < downY)
    moveTo(topLine - steps);
  else
    moveTo(std::min(topLine + steps, lineCount() - 1));
}

void TextView::pageUp() {
  if (lines.empty() || visibleLines() > lineCount()) return;
  moveTo(std::min(std::max(topLine - visibleLines(), 0), lineCount() - 1));
}

void TextView::pageDown() {
  if (lines.empty() || visibleLines() > lineCount()) return;
  moveTo(std::min(topLine + visibleLines(), lineCount() - 1));
}
