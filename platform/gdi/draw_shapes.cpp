// Pens, brushes and the shapes drawn with them: filled rectangles, outlined rectangles, lines and single
// pixels, all clipped to the context's clip region.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/gdi/gdi_objects.h"

namespace plat {
namespace {

struct Colour {
  uint8_t b, g, r;
};

Colour bytesOf(COLORREF c) {
  return Colour{GetBValue(c), GetGValue(c), GetRValue(c)};
}

template <class T, GdiKind K>
T* objectOfKind(HGDIOBJ handle) {
  GdiObject* o = objectOf(handle);
  return o && o->kind == K ? static_cast<T*>(o) : nullptr;
}
PenObject* penOf(HGDIOBJ h) {
  return objectOfKind<PenObject, GdiKind::Pen>(h);
}
BrushObject* brushOf(HGDIOBJ h) {
  return objectOfKind<BrushObject, GdiKind::Brush>(h);
}

// Fills a device rectangle inside the clip region, without recording it as drawn.
void fillArea(const DrawTarget& t, const RECT& area, Colour c) {
  for (const RECT& clip : t.clip->rects()) {
    RECT r = rectIntersect(clip, area);
    if (rectEmpty(r)) continue;
    // The first row pixel by pixel, the others copied from it.
    uint8_t* first = t.pixels.at(r.left, r.top);
    for (uint8_t* p = first; p < first + size_t(r.right - r.left) * 3; p += 3) {
      p[0] = c.b;
      p[1] = c.g;
      p[2] = c.r;
    }
    for (LONG y = r.top + 1; y < r.bottom; ++y)
      std::memcpy(t.pixels.at(r.left, y), first, size_t(r.right - r.left) * 3);
  }
}

// Every pixel a line may touch: its end points' box, widened by the pen around them (the extra pixel of
// an even width goes up and left). For one point it is the pen's square.
RECT lineBounds(int64_t x0, int64_t y0, int64_t x1, int64_t y1, int64_t width) {
  const int64_t lo = width / 2;
  return deviceRect(DrawTarget{}, std::min(x0, x1) - lo, std::min(y0, y1) - lo, std::max(x0, x1) - lo + width,
                    std::max(y0, y1) - lo + width);
}

bool dashGap(const PenObject& pen, int64_t step) {
  return pen.style == PS_DASH && pen.width <= 1 && step % 24 >= 18;
}

// A line between device points, the last point left out. One-pixel pens plot Bresenham's points; wider
// pens lay a span of the pen's width across each point and a square on the first, so joined lines
// have closed corners.
void drawLine(const DrawTarget& t, const PenObject& pen, int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
  const int64_t w = std::max(pen.width, 1);
  const Colour c = bytesOf(pen.color);
  const bool xMajor = std::llabs(x1 - x0) >= std::llabs(y1 - y0);
  const int64_t m0 = xMajor ? x0 : y0, n0 = xMajor ? y0 : x0;
  const int64_t dm = (xMajor ? x1 : y1) - m0, dn = (xMajor ? y1 : x1) - n0;
  const int64_t steps = std::llabs(dm), am = steps, an = std::llabs(dn);
  const int64_t sm = dm < 0 ? -1 : 1, sn = dn < 0 ? -1 : 1;
  if (steps == 0) return;
  if (w > 1) fillArea(t, lineBounds(x0, y0, x0, y0, w), c);

  // A span lies across the main axis, so only steps inside the clip's extent along it can draw.
  RECT bounds = t.clip->bounds();
  int64_t lo = xMajor ? bounds.left : bounds.top, hi = xMajor ? bounds.right : bounds.bottom;
  int64_t first = sm > 0 ? lo - m0 : m0 - hi + 1, last = sm > 0 ? hi - m0 : m0 - lo + 1;
  first = std::max<int64_t>(first, 0);
  last = std::min(last, steps);
  if (first >= last) return;

  // Minor coordinate of step i: n0 + sn * round(i * an / am), kept exactly by an error term.
  __int128 scaled = __int128(2) * first * an + am;
  int64_t n = n0 + sn * static_cast<int64_t>(scaled / (2 * am));
  int64_t error = static_cast<int64_t>(scaled % (2 * am));
  for (int64_t i = first; i < last; ++i) {
    int64_t m = m0 + sm * i;
    if (!dashGap(pen, i)) {
      int64_t px = xMajor ? m : n, py = xMajor ? n : m;
      int64_t off = w / 2;
      RECT span = xMajor ? deviceRect(DrawTarget{}, px, py - off, px + 1, py - off + w)
                         : deviceRect(DrawTarget{}, px - off, py, px - off + w, py + 1);
      fillArea(t, span, c);
    }
    error += 2 * an;
    if (error >= 2 * am) {
      error -= 2 * am;
      n += sn;
    }
  }
}

bool drawsLines(const PenObject* pen) {
  return pen && pen->style != PS_NULL;
}

}  // namespace
}  // namespace plat

using namespace plat;

HPEN CreatePen(int style, int width, COLORREF color) {
  if (style != PS_SOLID && style != PS_DASH && style != PS_NULL) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto pen = std::make_unique<PenObject>();
  pen->style = style;
  pen->width = std::max(width, 1);  // 0 means one pixel
  pen->color = color & 0xFFFFFF;
  return reinterpret_cast<HPEN>(gdiObjects().add(std::move(pen)));
}

HBRUSH CreateSolidBrush(COLORREF color) {
  auto brush = std::make_unique<BrushObject>();
  brush->color = color & 0xFFFFFF;
  return reinterpret_cast<HBRUSH>(gdiObjects().add(std::move(brush)));
}

int FillRect(HDC dc, const RECT* rect, HBRUSH brushHandle) {
  DrawTarget t;
  BrushObject* brush = brushOf(brushHandle);
  if (!rect || !brush || !drawTarget(dc, t)) return 0;
  if (brush->hollow) return 1;
  RECT area = deviceRect(t, rect->left, rect->top, rect->right, rect->bottom);
  fillArea(t, area, bytesOf(brush->color));
  markDrawn(t, area);
  return 1;
}

BOOL Rectangle(HDC dc, int left, int top, int right, int bottom) {
  DrawTarget t;
  if (!drawTarget(dc, t)) return FALSE;
  int64_t l = std::min(left, right), r = std::max(left, right);
  int64_t tp = std::min(top, bottom), b = std::max(top, bottom);
  PenObject* pen = penOf(t.dc->pen);
  BrushObject* brush = brushOf(t.dc->brush);
  const bool outlined = drawsLines(pen);
  // The outline takes the last column and row; without one the fill stops a pixel short of them.
  if (brush && !brush->hollow) {
    int64_t inset = outlined ? 1 : 0;
    fillArea(t, deviceRect(t, l + inset, tp + inset, r - 1, b - 1), bytesOf(brush->color));
  }
  if (outlined && r > l && b > tp) {
    const int64_t ox = t.origin.x, oy = t.origin.y;
    const int64_t xs[] = {l, r - 1, r - 1, l, l}, ys[] = {tp, tp, b - 1, b - 1, tp};
    for (int i = 0; i < 4; ++i) drawLine(t, *pen, xs[i] + ox, ys[i] + oy, xs[i + 1] + ox, ys[i + 1] + oy);
  }
  RECT drawn = deviceRect(t, l, tp, r, b);
  if (outlined)
    drawn = rectUnion(drawn, lineBounds(l + t.origin.x, tp + t.origin.y, r - 1 + t.origin.x,
                                        b - 1 + t.origin.y, std::max(pen->width, 1)));
  markDrawn(t, drawn);
  return TRUE;
}

BOOL MoveToEx(HDC dc, int x, int y, POINT* previous) {
  DcObject* d = contextOf(dc);
  if (!d) return FALSE;
  if (previous) *previous = d->penPosition;
  d->penPosition = POINT{x, y};
  return TRUE;
}

BOOL LineTo(HDC dc, int x, int y) {
  DrawTarget t;
  if (!drawTarget(dc, t)) return FALSE;
  POINT from = t.dc->penPosition;
  t.dc->penPosition = POINT{x, y};
  PenObject* pen = penOf(t.dc->pen);
  if (!drawsLines(pen)) return TRUE;
  int64_t x0 = int64_t(from.x) + t.origin.x, y0 = int64_t(from.y) + t.origin.y;
  int64_t x1 = int64_t(x) + t.origin.x, y1 = int64_t(y) + t.origin.y;
  drawLine(t, *pen, x0, y0, x1, y1);
  markDrawn(t, lineBounds(x0, y0, x1, y1, std::max(pen->width, 1)));
  return TRUE;
}

COLORREF SetPixel(HDC dc, int x, int y, COLORREF color) {
  DrawTarget t;
  if (!drawTarget(dc, t)) return CLR_INVALID;
  RECT pixel = deviceRect(t, x, y, int64_t(x) + 1, int64_t(y) + 1);
  if (rectEmpty(pixel) || !t.clip->contains(pixel.left, pixel.top)) return CLR_INVALID;
  fillArea(t, pixel, bytesOf(color));
  markDrawn(t, pixel);
  return color & 0xFFFFFF;
}

COLORREF GetPixel(HDC dc, int x, int y) {
  DrawTarget t;
  if (!drawTarget(dc, t)) return CLR_INVALID;
  RECT pixel = deviceRect(t, x, y, int64_t(x) + 1, int64_t(y) + 1);
  if (rectEmpty(pixel) || !t.clip->contains(pixel.left, pixel.top)) return CLR_INVALID;
  const uint8_t* p = t.pixels.at(pixel.left, pixel.top);
  return RGB(p[2], p[1], p[0]);
}
