// Block copies between contexts: BitBlt (plain copy, black or white fill) and TransparentImage (copy
// leaving out a key colour). Both clip to the source's pixels and the destination's clip region.
#include <cstring>
#include <vector>

#include "platform/device/failure.h"
#include "platform/gdi/gdi_objects.h"

namespace plat {
namespace {

// Source pixels and where its coordinate (0, 0) lies in them.
struct Source {
  PixelView pixels;
  POINT origin{0, 0};
};

bool sourceOfDC(HDC dc, Source& source) {
  DrawTarget t;
  if (!drawTarget(dc, t)) return false;
  source.pixels = t.pixels;
  source.origin = t.origin;
  return true;
}

// TransparentImage takes a bitmap or a context as its source.
bool sourceOfHandle(HANDLE handle, Source& source) {
  GdiObject* o = gdiObjects().get(handle);
  if (!o) return sourceOfDC(static_cast<HDC>(handle), source);
  if (o->kind != GdiKind::Bitmap) return fail(ERROR_INVALID_HANDLE, FALSE);
  source.pixels = pixelsOf(*static_cast<BitmapObject*>(o));
  return !source.pixels.empty();
}

// One copy resolved to device pixels: destination pixel (x, y) takes source pixel (x - shiftX, y - shiftY);
// area is the destination rectangle where both exist (before the clip region).
struct Copy {
  RECT area{};
  int64_t shiftX = 0;
  int64_t shiftY = 0;
  PixelView from;
  std::vector<uint8_t> staging;  // a copy of the source when it shares memory with the destination
};

Copy resolveCopy(const DrawTarget& dest, int x, int y, int width, int height, const Source& source, int sx,
                 int sy) {
  Copy c;
  RECT target = deviceRect(dest, x, y, int64_t(x) + width, int64_t(y) + height);
  c.shiftX = int64_t(x) + dest.origin.x - (int64_t(sx) + source.origin.x);
  c.shiftY = int64_t(y) + dest.origin.y - (int64_t(sy) + source.origin.y);
  RECT sourceInDest = deviceRect(DrawTarget{}, c.shiftX, c.shiftY, c.shiftX + source.pixels.width,
                                 c.shiftY + source.pixels.height);
  c.area = rectIntersect(target, sourceInDest);
  c.from = source.pixels;
  return c;
}

// When source and destination are one picture, the source part is copied aside first, so overlapping
// copies read every pixel before it is overwritten, whatever the order of the clip rectangles.
void stageIfShared(Copy& c, const DrawTarget& dest) {
  if (c.from.top != dest.pixels.top || rectEmpty(c.area)) return;
  int w = c.area.right - c.area.left, h = c.area.bottom - c.area.top;
  size_t rowBytes = size_t(w) * 3;
  c.staging.resize(rowBytes * h);
  for (int row = 0; row < h; ++row)
    std::memcpy(c.staging.data() + row * rowBytes,
                c.from.at(int(c.area.left - c.shiftX), int(c.area.top + row - c.shiftY)), rowBytes);
  c.from = PixelView{c.staging.data(), w, h, static_cast<ptrdiff_t>(rowBytes)};
  c.shiftX = c.area.left;
  c.shiftY = c.area.top;
}

// Calls op(destRow, sourceRow, pixels) for every row piece of the copy inside the clip region.
template <class RowOp>
void forEachRow(const DrawTarget& dest, const Copy& c, RowOp op) {
  for (const RECT& clip : dest.clip->rects()) {
    RECT r = rectIntersect(clip, c.area);
    if (rectEmpty(r)) continue;
    size_t count = size_t(r.right - r.left);
    int sx = int(r.left - c.shiftX);
    for (LONG y = r.top; y < r.bottom; ++y)
      op(dest.pixels.at(r.left, y), c.from.at(sx, int(y - c.shiftY)), count);
  }
}

void fill(const DrawTarget& dest, const RECT& area, uint8_t value) {
  for (const RECT& clip : dest.clip->rects()) {
    RECT r = rectIntersect(clip, area);
    if (rectEmpty(r)) continue;
    for (LONG y = r.top; y < r.bottom; ++y)
      std::memset(dest.pixels.at(r.left, y), value, size_t(r.right - r.left) * 3);
  }
  markDrawn(dest, area);
}

}  // namespace
}  // namespace plat

using namespace plat;

BOOL BitBlt(HDC destDC, int x, int y, int width, int height, HDC sourceDC, int sx, int sy, DWORD rop) {
  DrawTarget dest;
  if (!drawTarget(destDC, dest)) return FALSE;
  if (rop == BLACKNESS || rop == WHITENESS) {
    if (width > 0 && height > 0)
      fill(dest, deviceRect(dest, x, y, int64_t(x) + width, int64_t(y) + height),
           rop == BLACKNESS ? 0 : 0xFF);
    return TRUE;
  }
  if (rop != SRCCOPY) return fail(ERROR_INVALID_PARAMETER, FALSE);
  Source source;
  if (!sourceOfDC(sourceDC, source)) return FALSE;
  if (width <= 0 || height <= 0) return TRUE;
  Copy c = resolveCopy(dest, x, y, width, height, source, sx, sy);
  stageIfShared(c, dest);
  forEachRow(dest, c,
             [](uint8_t* to, const uint8_t* from, size_t count) { std::memcpy(to, from, count * 3); });
  markDrawn(dest, c.area);
  return TRUE;
}

BOOL TransparentImage(HDC destDC, int x, int y, int width, int height, HANDLE sourceHandle, int sx, int sy,
                      int sw, int sh, COLORREF transparent) {
  DrawTarget dest;
  Source source;
  if (!drawTarget(destDC, dest) || !sourceOfHandle(sourceHandle, source)) return FALSE;
  if (width != sw || height != sh) return fail(ERROR_INVALID_PARAMETER, FALSE);  // no stretching
  if (width <= 0 || height <= 0) return TRUE;
  Copy c = resolveCopy(dest, x, y, width, height, source, sx, sy);
  stageIfShared(c, dest);
  const uint8_t kb = GetBValue(transparent), kg = GetGValue(transparent), kr = GetRValue(transparent);
  forEachRow(dest, c, [=](uint8_t* to, const uint8_t* from, size_t count) {
    for (size_t i = 0; i < count; ++i, to += 3, from += 3) {
      if (from[0] == kb && from[1] == kg && from[2] == kr) continue;
      to[0] = from[0];
      to[1] = from[1];
      to[2] = from[2];
    }
  });
  markDrawn(dest, c.area);
  return TRUE;
}
