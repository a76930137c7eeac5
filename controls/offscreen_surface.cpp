#include "controls/offscreen_surface.h"

#include <cstdint>
#include <cstring>

#include "controls/selected_bitmap.h"

OffscreenSurface::~OffscreenSurface() {
  if (!bitmap_) return;
  endDraw();
  DeleteObject(bitmap_);
}

bool OffscreenSurface::create(int width, int height) {
  endDraw();
  if (bitmap_) DeleteObject(bitmap_);
  bitmap_ = nullptr;
  pixels_ = nullptr;
  width_ = width;
  height_ = height;
  stride_ = (width + 3) / 4 * 4;

  BITMAPINFO info{};
  BITMAPINFOHEADER& h = info.bmiHeader;
  h.biSize = sizeof(BITMAPINFOHEADER);
  h.biWidth = stride_;
  h.biHeight = height;
  h.biPlanes = 1;
  h.biBitCount = 24;
  h.biCompression = BI_RGB;
  int64_t imageSize = int64_t(stride_) * height * 3;
  h.biSizeImage = (imageSize > 0 && imageSize <= INT32_MAX) ? static_cast<DWORD>(imageSize) : 0;
  h.biXPelsPerMeter = 3780;
  h.biYPelsPerMeter = 3780;
  // A size of 0 or less makes no bitmap (a negative height would even turn the rows top-down).
  void* bits = nullptr;
  if (width > 0 && height > 0) {
    HDC screen = GetDC(nullptr);
    bitmap_ = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (screen) ReleaseDC(nullptr, screen);
  }
  pixels_ = bitmap_ ? static_cast<BYTE*>(bits) : nullptr;
  return true;
}

// The bitmap is still the one made for pixels_ (a device restarted meanwhile takes every handle back).
bool OffscreenSurface::holdsLiveBitmap() const {
  BITMAP description{};
  return bitmap_ && GetObject(bitmap_, sizeof description, &description) && description.bmBits == pixels_;
}

bool OffscreenSurface::createFilled(int width, int height, DWORD colour) {
  create(width, height);
  if (!pixels_) return true;
  const BYTE blue = colour & 0xFF, green = (colour >> 8) & 0xFF, red = (colour >> 16) & 0xFF;
  // One row by pixel, the others copied from it; the padding columns are never written.
  BYTE* first = pixels_;
  for (int column = 0; column < width_; ++column) {
    first[column * 3] = blue;
    first[column * 3 + 1] = green;
    first[column * 3 + 2] = red;
  }
  const size_t rowBytes = size_t(stride_) * 3, visible = size_t(width_) * 3;
  for (int row = 1; row < height_; ++row) std::memcpy(pixels_ + row * rowBytes, first, visible);
  return true;
}

bool OffscreenSurface::createFromBitmap(HBITMAP source) {
  BITMAP description{};
  if (!GetObject(source, sizeof description, &description)) return false;
  // A picture of the same size is copied over, in place of making a new one.
  endDraw();
  if (description.bmWidth != width_ || description.bmHeight != height_ || !holdsLiveBitmap())
    create(description.bmWidth, description.bmHeight);
  SelectedBitmap from(nullptr, source), to(nullptr, bitmap_);
  BitBlt(to.dc(), 0, 0, width_, height_, from.dc(), 0, 0, SRCCOPY);
  return true;
}

BOOL OffscreenSurface::copyFrom(HDC source, int left, int top, int right, int bottom) {
  create(right - left, bottom - top);
  HDC dc = beginDraw();
  if (!dc) return FALSE;
  return BitBlt(dc, 0, 0, right - left, bottom - top, source, left, top, SRCCOPY);
}

HDC OffscreenSurface::beginDraw() {
  if (drawContext_) return drawContext_;
  drawContext_ = CreateCompatibleDC(nullptr);
  if (!drawContext_) return nullptr;
  previousBitmap_ = SelectObject(drawContext_, bitmap_);
  return drawContext_;
}

void OffscreenSurface::endDraw() {
  if (!drawContext_) return;
  SelectObject(drawContext_, previousBitmap_);
  DeleteDC(drawContext_);
  drawContext_ = nullptr;
  previousBitmap_ = nullptr;
}

BOOL OffscreenSurface::blitTo(HDC target, int x, int y) {
  endDraw();
  // Without a bitmap the context would still hold its stock one, which must not be copied.
  if (!bitmap_) return FALSE;
  SelectedBitmap source(target, bitmap_);
  return source.selected() ? BitBlt(target, x, y, width_, height_, source.dc(), 0, 0, SRCCOPY) : FALSE;
}
