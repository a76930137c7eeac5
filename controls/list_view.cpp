/*
 * Paints a column of equal rows over a fixed background and turns stylus and key input into
 * scrolling or a tapped row. onPaint builds each row in an off-screen bitmap and calls drawItem
 * for those that have an item. onStylusDown and onStylusMove leave downY and moved for takeTap,
 * which tells a drag from a tap at the release.
 */
#include "controls/list_view.h"

#include <cstdlib>

#include "controls/bitmap_part.h"
#include "controls/display_metrics.h"
#include "controls/scroll_bar.h"
#include "controls/selected_bitmap.h"

ListView::ListView() {
  width = sx(100);
  height = sy(20);
}

ListView::ListView(int32_t rowHeightAt96Dpi) : ListView() {
  rowHeightAt96Dpi_ = rowHeightAt96Dpi;
  itemHeight = sy(rowHeightAt96Dpi);
}

void ListView::setRect(int left, int top, int right, int bottom) {
  // Scaled again here, because the constructor may have run before the display gave its density.
  if (rowHeightAt96Dpi_ > 0) itemHeight = sy(rowHeightAt96Dpi_);
  CustomControl::setRect(left, top, right, bottom);
}

ListView::~ListView() {
  destroyWindow();
  if (background) DeleteObject(background);
}

void ListView::drawItem(HDC, const RECT&, int) {}
void ListView::onPaintBegin(HDC) {}

int ListView::onPaint(HDC dc, PAINTSTRUCT*) {
  onPaintBegin(dc);
  HBITMAP rowBitmap = CreateCompatibleBitmap(dc, width, itemHeight);
  {
    SelectedBitmap backdrop(dc, background);
    SelectedBitmap row(dc, rowBitmap);
    const RECT rowRect{0, 0, width, itemHeight};
    // With a height of 200 and rows of 80 the tops are 0, 80 and 160, the last row cut by the
    // window. A row height of 0 would never advance, hence the check.
    for (int top = 0, index = topRow; itemHeight > 0 && top < height; top += itemHeight, ++index) {
      // Taken from the row's place in the window and not from its index, so the background stands
      // still while the rows scroll.
      BitBlt(row.dc(), 0, 0, width, itemHeight, backdrop.dc(), 0, top, SRCCOPY);
      if (index < itemCount) drawItem(row.dc(), rowRect, index);
      BitBlt(dc, 0, top, width, itemHeight, row.dc(), 0, 0, SRCCOPY);
    }
  }
  if (rowBitmap) DeleteObject(rowBitmap);

  int rows = visibleRows();
  if (itemCount > rows)
    drawScrollBar(dc, width, height, static_cast<int>(int64_t{height} * topRow / itemCount),
                  static_cast<int>(int64_t{height} * rows / itemCount));
  return 1;
}

int ListView::onStylusDown(int, int y) {
  downY = y;
  return 1;
}

int ListView::onStylusUp(int x, int y) {
  int index = 0, yInRow = 0;
  takeTap(x, y, index, yInRow);
  return 1;
}

int ListView::onStylusMove(WPARAM, int, int) {
  moved = 1;
  return 1;
}

int ListView::onKeyUp(WPARAM virtualKey) {
  if (virtualKey == VK_DOWN) scrollDown();
  if (virtualKey == VK_UP) scrollUp();
  return 1;
}

bool ListView::takeTap(int, int y, int& index, int& yInRow) {
  if (moved) {
    moved = 0;
    int d = downY - y;
    // A movement of at most one row height still counts as a tap: with rows of 80, going from 100
    // to 150 taps, and from 100 to 190 scrolls by one row. After a scroll index and yInRow are not
    // set.
    if (std::abs(d) > itemHeight) {
      if (d > 0)
        scrollUp();
      else
        scrollDown();
      return false;
    }
  }
  if (itemHeight <= 0) return false;
  // With topRow 3 and rows of 80, y 170 gives index 5 and yInRow 10.
  index = topRow + y / itemHeight;
  yInRow = y % itemHeight;
  return index < itemCount;
}

void ListView::setItems(int count, int top) {
  itemCount = count;
  topRow = top;
  redraw();
}

void ListView::setTopRow(int top, bool repaint) {
  topRow = top;
  if (repaint) redraw();
}

void ListView::scrollUp() {
  if (topRow == 0) return;
  --topRow;
  redraw();
}

void ListView::scrollDown() {
  // With 20 items and 2 visible rows the last top row is 18; a list that fits does not scroll.
  if (topRow >= itemCount - visibleRows()) return;
  ++topRow;
  redraw();
}

void ListView::setBackground(HBITMAP picture, const RECT& rect) {
  if (background) DeleteObject(background);
  // The list owns this copy: the next call or the destructor deletes it.
  background = copyBitmapPart(picture, rect);
}
