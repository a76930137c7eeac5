/*
 * Keeps the picture selected in one lasting context, so that a draw is a single TransparentImage
 * call; before attach, or after release, drawing does nothing.
 */
#include "controls/sprite.h"

#include "controls/draw_picture.h"

void Sprite::attach(HBITMAP bitmap) {
  // Without this a second attach would leak the earlier context.
  release();
  bitmap_ = bitmap;
  width_ = height_ = 0;
  if (!bitmap) return;
  BITMAP description{};
  if (GetObject(bitmap, sizeof description, &description)) {
    width_ = description.bmWidth;
    height_ = description.bmHeight;
  }
  drawContext_ = CreateCompatibleDC(nullptr);
  if (drawContext_) previousBitmap_ = SelectObject(drawContext_, bitmap);
}

void Sprite::drawCentred(HDC target, int cx, int cy) const {
  if (!drawContext_) return;
  // Halves round down: a picture 15 wide centred on 100 covers columns 93 to 107.
  TransparentImage(target, cx - width_ / 2, cy - height_ / 2, width_, height_, drawContext_, 0, 0, width_,
                   height_, kTransparentColour);
}

void Sprite::release() {
  if (!drawContext_) return;
  SelectObject(drawContext_, previousBitmap_);
  DeleteDC(drawContext_);
  drawContext_ = nullptr;
  previousBitmap_ = nullptr;
}
