// A temporary bitmap with a drawing context, compatible with a given context, in which one whole paint
// is composed before a single copy to the display. Lives for that paint only.
#pragma once

#include "platform/win_gdi.h"

class BackBuffer {
 public:
  BackBuffer(HDC context, int width, int height);
  ~BackBuffer();
  BackBuffer(const BackBuffer&) = delete;
  BackBuffer& operator=(const BackBuffer&) = delete;

  // Null when the context or the bitmap could not be made.
  HDC drawContext() const { return drawContext_; }
  HBITMAP bitmap() const { return bitmap_; }

 private:
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ previousBitmap_ = nullptr;
  HDC drawContext_ = nullptr;
};
