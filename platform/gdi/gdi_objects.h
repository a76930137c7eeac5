// The objects behind graphics handles, shared by the raster code, the text code, the window manager
// (window contexts) and the displays (the screen frame buffer). Not part of the program's interface.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/device/frame_pixels.h"
#include "platform/device/handle_table.h"
#include "platform/gdi/region.h"
#include "platform/win_gdi.h"

namespace plat {

// A view of 24-bit blue-green-red pixels. pitch is the byte distance from one row to the row below it:
// negative for bottom-up DIB sections, so row(y) is the picture's row y from the top either way.
struct PixelView {
  uint8_t* top = nullptr;  // first byte of the top row
  int width = 0;
  int height = 0;
  ptrdiff_t pitch = 0;

  bool empty() const { return top == nullptr || width <= 0 || height <= 0; }
  uint8_t* row(int y) const { return top + y * pitch; }
  uint8_t* at(int x, int y) const { return row(y) + x * 3; }
  operator FramePixels() const { return FramePixels{top, width, height, pitch}; }
};

enum class GdiKind : uint8_t { Bitmap, Pen, Brush, Font };

struct GdiObject {
  explicit GdiObject(GdiKind k) : kind(k) {}
  virtual ~GdiObject() = default;
  GdiKind kind;
  bool stock = false;  // stock objects are never deleted
};

// Pixel memory from calloc: large bitmaps come as fresh zeroed pages, with no pass to clear them.
struct PixelMemoryFree {
  void operator()(uint8_t* p) const { std::free(p); }
};
typedef std::unique_ptr<uint8_t[], PixelMemoryFree> PixelMemory;

struct BitmapObject final : GdiObject {
  BitmapObject() : GdiObject(GdiKind::Bitmap) {}
  // The size and row pitch always; the pixels (top) only once made: read them through pixelsOf.
  PixelView pixels;
  PixelMemory memory;            // owns what pixels points into
  std::vector<uint8_t> encoded;  // a picture file not yet decoded into pixels; empty once it is
  bool dibSection = false;       // GetObject answers bmBits only for DIB sections
  HDC selectedInto = nullptr;    // a bitmap is selected into at most one memory context
};

// The bytes from one bitmap row to the next: width pixels of 3 bytes, padded to a multiple of 4.
inline ptrdiff_t bitmapStride(int width) {
  return (static_cast<ptrdiff_t>(width) * 3 + 3) & ~ptrdiff_t(3);
}
// A zeroed (black) bitmap with rows padded to 4 bytes, bottom-up when bottomUp; null when the memory
// cannot be had. Not yet in the handle table.
std::unique_ptr<BitmapObject> makeBitmap(int width, int height, bool bottomUp);
// The handle of a new bitmap; null, with ERROR_NOT_ENOUGH_MEMORY, for none.
HBITMAP addBitmap(std::unique_ptr<BitmapObject> bitmap);
// The bitmap's pixels, decoding its picture first if it waits to be; empty when they cannot be had.
const PixelView& pixelsOf(BitmapObject& bitmap);

struct PenObject final : GdiObject {
  PenObject() : GdiObject(GdiKind::Pen) {}
  int style = PS_SOLID;
  int width = 1;
  COLORREF color = 0;
};

struct BrushObject final : GdiObject {
  BrushObject() : GdiObject(GdiKind::Brush) {}
  bool hollow = false;
  COLORREF color = 0;
};

struct FontFace;  // the text code's resolved face at a size (glyph cache and metrics)

struct FontObject final : GdiObject {
  FontObject() : GdiObject(GdiKind::Font) {}
  LOGFONT description{};
  std::shared_ptr<FontFace> face;  // resolved on first use by the text code
};

enum class DcKind : uint8_t { Memory, Window, Screen };

struct DcObject {
  DcKind kind = DcKind::Memory;
  HWND window = nullptr;  // window contexts: the window they draw into
  POINT origin{0, 0};     // where the context's (0, 0) lies in the target's pixels
  Region clip;            // in target pixels; window contexts: the visible part of the client area
  bool painting = false;  // made by BeginPaint
  HBITMAP bitmap = nullptr;
  HPEN pen = nullptr;
  HBRUSH brush = nullptr;
  HFONT font = nullptr;  // null: the default font (SelectObject trades it for the stock SYSTEM_FONT)
  COLORREF textColor = RGB(0, 0, 0);
  COLORREF bkColor = RGB(255, 255, 255);
  int bkMode = OPAQUE;
  POINT penPosition{0, 0};
};

// The one screen frame buffer (top-down rows) that window contexts draw into, and what has changed
// in it since the display last presented it.
struct Screen {
  int width = 0;
  int height = 0;
  int dpiX = 96;
  int dpiY = 96;
  std::vector<uint8_t> memory;
  PixelView pixels;
  Region dirty;

  // Sizes the frame buffer (contents white) and marks it all dirty.
  void resize(int width, int height, int dpiX, int dpiY);
};

Screen& screen();
// Hands what changed on the screen to the display and forgets it; nothing when nothing changed.
void presentScreen();
// The screen of the display's size and density (device::start), and every context, every object but
// the stock ones and the screen freed (device::stop).
void startScreen();
void stopGdi();
HandleTable<GdiObject>& gdiObjects();
HandleTable<DcObject>& deviceContexts();

// The live context or object behind a handle, for the entry points: nullptr, with the last error
// ERROR_INVALID_HANDLE, for a null, dead or foreign handle.
DcObject* contextOf(HDC dc);
GdiObject* objectOf(HGDIOBJ object);

// What a context draws into, resolved for one drawing call.
struct DrawTarget {
  DcObject* dc = nullptr;
  PixelView pixels;
  POINT origin{0, 0};
  const Region* clip = nullptr;  // in target pixels
};

// Resolves a context for drawing; false for a bad handle or a context with nothing to draw on. The
// clip it answers always lies inside pixels, so drawing code only intersects with its rectangles.
bool drawTarget(HDC dc, DrawTarget& target);
// A rectangle in the context's coordinates moved into target pixels, clamped to 32 bits (so absurd
// coordinates clip instead of overflowing).
RECT deviceRect(const DrawTarget& target, int64_t left, int64_t top, int64_t right, int64_t bottom);
// Records that pixels of the target changed (device rectangle in target pixels); screen contexts
// add it to the screen's dirty region.
void markDrawn(const DrawTarget& target, const RECT& deviceRect);

// Window contexts for the window manager (GetDC, BeginPaint): drawing goes to the screen at origin,
// clipped to clip (screen pixels).
HDC createWindowDC(HWND window, POINT origin, const Region& clip, bool painting);
// Ends a window or screen context; false when dc is neither.
bool destroyWindowDC(HDC dc);
// A context over the whole screen frame buffer, for GetDC(NULL): it draws over every window, its clip
// follows the screen's size, and ReleaseDC ends it through destroyWindowDC.
HDC createScreenDC();

// The stock 1x1 bitmap every memory context starts with; shared, never counted as selected.
HBITMAP stockBitmap();

}  // namespace plat
