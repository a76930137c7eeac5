/*
 * Pairs the making and selecting of a pen with the undoing of both.
 */
#include "controls/scoped_pen.h"

ScopedPen::ScopedPen(HDC context, int penWidth, COLORREF colour) : drawContext_(context) {
  pen_ = CreatePen(PS_SOLID, penWidth, colour);
  if (pen_) previousPen_ = SelectObject(context, pen_);
}

void ScopedPen::release() {
  if (!pen_) return;
  // Deselected first, since GDI must not delete a pen still in a context.
  if (previousPen_) SelectObject(drawContext_, previousPen_);
  DeleteObject(pen_);
  pen_ = nullptr;
  previousPen_ = nullptr;
}
