/*
 * Borrows a bitmap for a scope; a step that failed leaves its member null, and the destructor
 * skips undoing it.
 */
#include "controls/selected_bitmap.h"

SelectedBitmap::SelectedBitmap(HDC compatibleWith, HBITMAP bitmap) : dc_(CreateCompatibleDC(compatibleWith)) {
  if (dc_ && bitmap) previous_ = SelectObject(dc_, bitmap);
}

SelectedBitmap::~SelectedBitmap() {
  if (!dc_) return;
  if (previous_) SelectObject(dc_, previous_);
  DeleteDC(dc_);
}
