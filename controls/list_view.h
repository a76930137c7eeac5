// ListView: the owner-drawn, vertically scrolling list: rows of equal height over a fixed backdrop, a
// thin scroll bar at the right edge when the rows do not fit, one row per drag or arrow key, and taps on
// rows. What a row shows and what a tap does belong to the variants (the event lists).
#pragma once

#include <cstdint>

#include "controls/custom_control.h"

class ListView : public CustomControl {
 public:
  ListView();
  ~ListView();

  int onPaint(HDC dc, PAINTSTRUCT* paintInfo) override;
  int onStylusDown(int x, int y) override;
  // The drag rule alone; the variants add their tap rule (see takeTap).
  int onStylusUp(int x, int y) override;
  int onStylusMove(WPARAM keys, int x, int y) override;
  // VK_DOWN scrolls down a row, VK_UP up.
  int onKeyUp(WPARAM virtualKey) override;
  // Places the list as the base does. The rows of a variant take their height for the display's
  // density again here, as the list may have been built before the display was measured.
  void setRect(int left, int top, int right, int bottom) override;
  // Draws row index into rowContext, which holds the row's backdrop strip; rowRect is (0, 0, width,
  // itemHeight).
  virtual void drawItem(HDC rowContext, const RECT& rowRect, int index);
  // Called first in every paint.
  virtual void onPaintBegin(HDC dc);

  // itemCount = count, topRow = top, and a repaint.
  void setItems(int count, int top);
  // topRow = top, unchecked; repaints when asked.
  void setTopRow(int top, bool repaint);
  void scrollUp();
  void scrollDown();
  // The backdrop becomes a copy of picture's part at rect; the picture stays the caller's.
  void setBackground(HBITMAP picture, const RECT& rect);
  // Rows that fit whole.
  int visibleRows() const { return itemHeight > 0 ? height / itemHeight : 0; }

  int32_t itemHeight = 0;
  int32_t itemCount = 0;
  int32_t topRow = 0;
  HBITMAP background = nullptr;
  int32_t downY = 0;
  int32_t moved = 0;

 protected:
  // A variant's rows are this high on a 96 dots-per-inch display.
  explicit ListView(int32_t rowHeightAt96Dpi);
  // The drag rule of a stylus-up at (x, y): a drag of more than itemHeight scrolls one row and answers
  // false; otherwise the up is a tap, and true comes with the row's index (below itemCount) and the
  // y within the row. A tap below the last row answers false.
  bool takeTap(int x, int y, int& index, int& yInRow);

 private:
  int32_t rowHeightAt96Dpi_ = 0;  // 0: itemHeight is set by hand
};
