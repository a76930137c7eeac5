// A small drawing surface for the graphics tests: a memory context with a 24-bit DIB section selected,
// read back straight from the section's memory in the documented layout.
#pragma once

#include <string>

#include "platform/win_gdi.h"

struct Canvas {
  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  HGDIOBJ previous = nullptr;
  BYTE* bits = nullptr;
  int width = 0;
  int height = 0;  // rows; bottom-up unless made with topDown
  bool topDown = false;

  Canvas(int w, int h, bool topDownRows = false) : width(w), height(h), topDown(topDownRows) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = topDown ? -h : h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    void* memory = nullptr;
    bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &memory, nullptr, 0);
    bits = static_cast<BYTE*>(memory);
    dc = CreateCompatibleDC(nullptr);
    previous = SelectObject(dc, bitmap);
  }
  ~Canvas() {
    SelectObject(dc, previous);
    DeleteDC(dc);
    DeleteObject(bitmap);
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  int stride() const { return (width * 3 + 3) & ~3; }
  BYTE* pixel(int x, int y) const { return bits + (topDown ? y : height - 1 - y) * stride() + x * 3; }
  COLORREF at(int x, int y) const {
    const BYTE* p = pixel(x, y);
    return RGB(p[2], p[1], p[0]);
  }
  void set(int x, int y, COLORREF c) {
    BYTE* p = pixel(x, y);
    p[0] = GetBValue(c);
    p[1] = GetGValue(c);
    p[2] = GetRValue(c);
  }
  void fill(COLORREF c) {
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) set(x, y, c);
  }
  // Every pixel its own colour, so a copy shows where each pixel came from.
  void pattern() {
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) set(x, y, RGB(x + 1, y + 1, 0x80));
  }
  // The picture as rows of characters: '.' for `background`, '#' for anything else.
  std::string mask(COLORREF background) const {
    std::string s;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) s += at(x, y) == background ? '.' : '#';
      s += '\n';
    }
    return s;
  }
};

// Copies the bitmap to (0, 0) of the canvas through a memory context, as the program draws pictures.
inline bool drawBitmap(Canvas& canvas, HBITMAP bitmap) {
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ previous = SelectObject(dc, bitmap);
  bool copied = previous && BitBlt(canvas.dc, 0, 0, canvas.width, canvas.height, dc, 0, 0, SRCCOPY);
  SelectObject(dc, previous);
  DeleteDC(dc);
  return copied;
}
