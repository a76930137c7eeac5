// TextView: a long text broken into lines once, when it is set, against the view's width with its own
// font; it shows whole lines from a top line, pages by taps in its upper and lower quarters or by the up
// and down keys, scrolls by drags, and draws a thin scroll bar when the text is longer than the view.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "controls/custom_control.h"

class TextView : public CustomControl {
 public:
  TextView();
  ~TextView();

  int onPaint(HDC dc, PAINTSTRUCT* paintInfo) override;
  int onStylusDown(int x, int y) override;
  // A lift more than 4 pixels from the down point drags; otherwise a tap in the lower quarter pages
  // down and one in the upper quarter pages up.
  int onStylusUp(int x, int y) override;
  int onStylusMove(WPARAM keys, int x, int y) override;
  int onKeyUp(WPARAM virtualKey) override;

  // Makes the text font (Arial, 16 pixels on the smallest displays, 30 otherwise) and measures the line
  // height with it. Called once, after the window exists.
  void createFont();
  // The backdrop becomes a copy of picture's part at rect; the picture stays the caller's.
  void setBackground(HBITMAP picture, const RECT& rect);
  // Replaces the lines with the wrapped text (NUL-terminated, or null to clear) and goes to the top.
  // Does not repaint.
  void setText(LPCWSTR text);
  // Shows line n at the top when it is a line of the text.
  void setTopLine(int n);
  void pageUp();
  void pageDown();
  // Scrolls by the whole lines between the down point and y.
  void dragTo(int y);

  int lineCount() const { return static_cast<int>(lines.size()); }
  int visibleLines() const { return lineHeight > 0 ? height / lineHeight : 0; }
  // The width that wrapped lines may take.
  int availableWidth() const;

  int32_t downY = 0;
  HBITMAP background = nullptr;
  HFONT font = nullptr;
  int32_t topLine = 0;
  int32_t lineHeight;
  // Each line keeps the separators that ended its words: a trailing space or tab, and the carriage
  // return that ended a paragraph.
  std::vector<std::u16string> lines;

 private:
  void moveTo(int line);
};
