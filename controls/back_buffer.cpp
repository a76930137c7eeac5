/*
 * Pairs a memory context with its bitmap for one paint.
 */
#include "controls/back_buffer.h"

BackBuffer::BackBuffer(HDC context, int width, int height) {
  drawContext_ = CreateCompatibleDC(context);
  bitmap_ = CreateCompatibleBitmap(context, width, height);
  if (drawContext_ && bitmap_) previousBitmap_ = SelectObject(drawContext_, bitmap_);
}

BackBuffer::~BackBuffer() {
  // GDI cannot delete a bitmap while it is selected, so the previous one goes back first.
  if (drawContext_ && previousBitmap_) SelectObject(drawContext_, previousBitmap_);
  if (bitmap_) DeleteObject(bitmap_);
  if (drawContext_) DeleteDC(drawContext_);
}
