// A picture with its own drawing context, drawn centred on a point with magenta transparent (the
// place markers). The picture is lent by the image cache, which frees it; the sprite never does.
#pragma once

#include "platform/win_gdi.h"

class Sprite {
 public:
  Sprite() = default;
  ~Sprite() { release(); }
  Sprite(const Sprite&) = delete;
  Sprite& operator=(const Sprite&) = delete;

  // Takes the picture, records its size and selects it into a context of its own.
  void attach(HBITMAP bitmap);
  // Draws the picture with its centre at (cx, cy), magenta pixels left out.
  void drawCentred(HDC target, int cx, int cy) const;
  // Gives up the drawing context.
  void release();

  int width() const { return width_; }
  int height() const { return height_; }
  HBITMAP bitmap() const { return bitmap_; }

 private:
  int width_ = 0;
  int height_ = 0;
  HBITMAP bitmap_ = nullptr;
  HDC drawContext_ = nullptr;
  HGDIOBJ previousBitmap_ = nullptr;
};
