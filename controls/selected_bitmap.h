// SelectedBitmap: a bitmap selected into a temporary memory context for one scope, the way to copy from
// or into a bitmap. The context is made compatible with another (null: the screen) and the bitmap
// selected into it; on destruction the previous selection comes back and the context is deleted.
#pragma once

#include "platform/win_gdi.h"

class SelectedBitmap {
 public:
  SelectedBitmap(HDC compatibleWith, HBITMAP bitmap);
  ~SelectedBitmap();
  SelectedBitmap(const SelectedBitmap&) = delete;
  SelectedBitmap& operator=(const SelectedBitmap&) = delete;

  // The context; null when none could be made. Without the bitmap it holds its stock one.
  HDC dc() const { return dc_; }
  // Whether the bitmap is selected: false for a null bitmap or a refused selection.
  bool selected() const { return previous_ != nullptr; }

 private:
  HDC dc_ = nullptr;
  HGDIOBJ previous_ = nullptr;
};
