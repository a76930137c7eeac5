// A 24-bit bottom-up picture whose pixel memory the program writes directly, with a drawing context
// made on demand. Screens, dialogs and the map are composed in one and copied to the display at once.
//
// Pixel layout: 3 bytes per pixel (blue, green, red); height rows of stride * 3 bytes, the bottom row
// first in memory; columns width to stride - 1 are padding and never shown.
#pragma once

#include "platform/win_gdi.h"

class OffscreenSurface {
 public:
  OffscreenSurface() = default;
  virtual ~OffscreenSurface();
  OffscreenSurface(const OffscreenSurface&) = delete;
  OffscreenSurface& operator=(const OffscreenSurface&) = delete;

  // A new picture of that size with unspecified contents, replacing the old one. Always true: when the
  // bitmap cannot be made, bitmap() and pixels() are null and later operations draw nothing.
  bool create(int width, int height);
  // create, then every visible pixel set to colour (0xRRGGBB: low byte blue, then green, then red).
  bool createFilled(int width, int height, DWORD colour);
  // A copy of the bitmap (which stays with the caller), of its size. A surface already of that size
  // keeps its own bitmap and is written over.
  bool createFromBitmap(HBITMAP source);
  // A copy of the rectangle of the source context; the drawing context stays held afterwards.
  BOOL copyFrom(HDC source, int left, int top, int right, int bottom);
  // The context that draws into the surface, made on first use; null when none can be made.
  HDC beginDraw();
  // Gives the drawing context back (deleting it).
  void endDraw();
  // Copies the whole picture to the target at (x, y); 0 when no context can be made or there is no
  // bitmap.
  BOOL blitTo(HDC target, int x, int y);

  int width() const { return width_; }
  int height() const { return height_; }
  int stride() const { return stride_; }
  BYTE* pixels() const { return pixels_; }
  HBITMAP bitmap() const { return bitmap_; }
  HDC drawContext() const { return drawContext_; }

 private:
  bool holdsLiveBitmap() const;

  int width_ = 0;
  int height_ = 0;
  int stride_ = 0;  // pixels per row, a multiple of 4; the width of the bitmap
  BYTE* pixels_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HDC drawContext_ = nullptr;
  HGDIOBJ previousBitmap_ = nullptr;
};
