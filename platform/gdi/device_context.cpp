// Device contexts: memory contexts over bitmaps, window contexts and the screen context over the frame
// buffer, selection of objects, and the context's text state.
#include <algorithm>
#include <utility>

#include "platform/device/limits.h"
#include "platform/gdi/gdi_objects.h"

namespace plat {
namespace {

// Beyond this many pieces the dirty region becomes its bounding box; presenting a little more is
// cheaper than tracking every glyph.

BitmapObject* bitmapOf(HGDIOBJ handle) {
  GdiObject* o = gdiObjects().get(handle);
  // The kind must be tested before the cast, as the table holds pens, brushes and fonts too.
  // Callers get null for those.
  return o && o->kind == GdiKind::Bitmap ? static_cast<BitmapObject*>(o) : nullptr;
}

RECT screenRect() {
  return RECT{0, 0, screen().width, screen().height};
}

// The shared last step of creating a context: the stock pen and brush give SelectObject a previous
// object to return from the start, and the table takes ownership.
HDC addContext(std::unique_ptr<DcObject> dc) {
  dc->pen = static_cast<HPEN>(GetStockObject(BLACK_PEN));
  dc->brush = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  return reinterpret_cast<HDC>(deviceContexts().add(std::move(dc)));
}

// Saturates instead of wrapping: 3000000000 becomes 2147483647, so a huge rectangle keeps its
// edges in order.
LONG clamp32(int64_t v) {
  return static_cast<LONG>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

HGDIOBJ selectBitmap(HDC handle, DcObject& dc, HGDIOBJ object, BitmapObject& bitmap) {
  if (dc.kind != DcKind::Memory) return nullptr;
  // A bitmap belongs to one memory context at a time; selecting it again into the same one is
  // allowed.
  if (bitmap.selectedInto && bitmap.selectedInto != handle) return nullptr;
  HBITMAP previous = dc.bitmap;
  // The old bitmap is released before the new one is marked. In the other order, reselecting the
  // current bitmap would leave it unmarked.
  if (BitmapObject* old = bitmapOf(previous)) old->selectedInto = nullptr;
  // A stock bitmap is never marked, so many contexts can hold it at once.
  if (!bitmap.stock) bitmap.selectedInto = handle;
  dc.bitmap = static_cast<HBITMAP>(object);
  // The clip becomes the whole new bitmap; whatever clip the context had is dropped.
  dc.clip = Region(RECT{0, 0, bitmap.pixels.width, bitmap.pixels.height});
  return previous;
}

// A context without a font of its own uses the default font; it answers the stock system font as its
// previous font, and selecting that back restores the default.
HGDIOBJ selectFont(DcObject& dc, HGDIOBJ object) {
  HGDIOBJ systemFont = GetStockObject(SYSTEM_FONT);
  HGDIOBJ previous = dc.font ? static_cast<HGDIOBJ>(dc.font) : systemFont;
  dc.font = object == systemFont ? nullptr : static_cast<HFONT>(object);
  return previous;
}

}  // namespace

// Resolves a context to pixels, origin and clip for one drawing call. The target points into the
// context, so it must not outlive it. False when the context is unknown, its bitmap is gone or
// there are no pixels.
bool drawTarget(HDC handle, DrawTarget& target) {
  DcObject* dc = contextOf(handle);
  if (!dc) return false;
  target = DrawTarget{};
  target.dc = dc;
  if (dc->kind == DcKind::Memory) {
    BitmapObject* bitmap = bitmapOf(dc->bitmap);
    if (!bitmap) return false;
    target.pixels = pixelsOf(*bitmap);
  } else {
    target.pixels = screen().pixels;
    // A screen context gets a fresh clip each time and so follows the current screen size. A
    // window context's clip is only narrowed, never widened again.
    if (dc->kind == DcKind::Screen)
      dc->clip = Region(screenRect());
    else
      dc->clip.intersect(screenRect());
  }
  if (target.pixels.empty()) return false;
  target.origin = dc->origin;
  target.clip = &dc->clip;
  return true;
}

// Adds the origin in 64 bits and clamps afterwards: left 2147483640 with origin 10 gives
// 2147483647, not a negative edge.
RECT deviceRect(const DrawTarget& target, int64_t left, int64_t top, int64_t right, int64_t bottom) {
  return RECT{clamp32(left + target.origin.x), clamp32(top + target.origin.y),
              clamp32(right + target.origin.x), clamp32(bottom + target.origin.y)};
}

// Adds the visible part of rect, in device pixels, to the screen's dirty region. Memory contexts
// are skipped because their drawing does not touch the frame buffer.
void markDrawn(const DrawTarget& target, const RECT& rect) {
  if (!target.dc || target.dc->kind == DcKind::Memory || !target.clip) return;
  Region drawn(rect);
  drawn.intersect(*target.clip);
  if (drawn.empty()) return;
  screen().dirty.unite(drawn);
  // Done after each addition, so the region cannot keep growing between presentations.
  screen().dirty.coarsen(kMaxUpdateRects);
}

HDC createWindowDC(HWND window, POINT origin, const Region& clip, bool painting) {
  auto dc = std::make_unique<DcObject>();
  dc->kind = DcKind::Window;
  dc->window = window;
  dc->origin = origin;
  // A copy, so later narrowing in drawTarget leaves the caller's region alone.
  dc->clip = clip;
  dc->painting = painting;
  return addContext(std::move(dc));
}

HDC createScreenDC() {
  auto dc = std::make_unique<DcObject>();
  dc->kind = DcKind::Screen;
  dc->clip = Region(screenRect());
  return addContext(std::move(dc));
}

// Removes screen contexts as well as window ones; memory contexts are left to DeleteDC.
bool destroyWindowDC(HDC handle) {
  DcObject* dc = deviceContexts().get(handle);
  if (!dc || dc->kind == DcKind::Memory) return false;
  deviceContexts().remove(handle);
  return true;
}

}  // namespace plat

using namespace plat;

// A null dc is accepted. The given context is only checked: none of its state carries over.
HDC CreateCompatibleDC(HDC dc) {
  if (dc && !contextOf(dc)) return nullptr;
  auto memory = std::make_unique<DcObject>();
  memory->kind = DcKind::Memory;
  memory->bitmap = stockBitmap();
  // One pixel until selectBitmap sets the clip to a real bitmap's size.
  memory->clip = Region(RECT{0, 0, 1, 1});
  return addContext(std::move(memory));
}

BOOL DeleteDC(HDC handle) {
  DcObject* dc = contextOf(handle);
  if (!dc || dc->kind != DcKind::Memory) return FALSE;
  // Unmarks the bitmap, which outlives the context, so that it can be selected elsewhere. This
  // must come before the removal, which ends dc.
  if (BitmapObject* bitmap = bitmapOf(dc->bitmap); bitmap && bitmap->selectedInto == handle)
    bitmap->selectedInto = nullptr;
  deviceContexts().remove(handle);
  return TRUE;
}

// Returns the object replaced, or null when nothing was changed. Pens, brushes and fonts carry no
// owner mark here, so several contexts may share one.
HGDIOBJ SelectObject(HDC handle, HGDIOBJ object) {
  DcObject* dc = contextOf(handle);
  GdiObject* o = dc ? objectOf(object) : nullptr;
  if (!dc || !o) return nullptr;
  switch (o->kind) {
    case GdiKind::Bitmap:
      return selectBitmap(handle, *dc, object, *static_cast<BitmapObject*>(o));
    case GdiKind::Pen:
      return std::exchange(dc->pen, static_cast<HPEN>(object));
    case GdiKind::Brush:
      return std::exchange(dc->brush, static_cast<HBRUSH>(object));
    case GdiKind::Font:
      return selectFont(*dc, object);
  }
  return nullptr;
}

// The answers describe the screen for every kind of context, memory ones included. An unknown
// index gives 0, just as a bad handle does.
int GetDeviceCaps(HDC handle, int index) {
  if (!contextOf(handle)) return 0;
  switch (index) {
    case LOGPIXELSX:
      return screen().dpiX;
    case LOGPIXELSY:
      return screen().dpiY;
    case HORZRES:
      return screen().width;
    case VERTRES:
      return screen().height;
    case BITSPIXEL:
      return 24;
  }
  return 0;
}

COLORREF SetTextColor(HDC handle, COLORREF color) {
  DcObject* dc = contextOf(handle);
  return dc ? std::exchange(dc->textColor, color) : CLR_INVALID;
}

COLORREF SetBkColor(HDC handle, COLORREF color) {
  DcObject* dc = contextOf(handle);
  return dc ? std::exchange(dc->bkColor, color) : CLR_INVALID;
}

int SetBkMode(HDC handle, int mode) {
  DcObject* dc = contextOf(handle);
  // 0 can signal failure because neither mode has that value.
  if (!dc || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
  return std::exchange(dc->bkMode, mode);
}
