// Rectangle arithmetic.
#include "platform/device/rect.h"

#include <algorithm>

namespace plat {

// Rectangles are half-open, with right and bottom excluded, so one whose right equals its left is
// empty; intersection and union rely on that test to handle rectangles without area.
bool rectEmpty(const RECT& r) {
  return r.right <= r.left || r.bottom <= r.top;
}

RECT rectIntersect(const RECT& a, const RECT& b) {
  RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
         std::min(a.bottom, b.bottom)};
  // Rectangles that lie apart give crossed sides, such as left 10 and right 5.
  if (rectEmpty(r)) return RECT{0, 0, 0, 0};
  return r;
}

RECT rectUnion(const RECT& a, const RECT& b) {
  if (rectEmpty(a)) return b;
  if (rectEmpty(b)) return a;
  return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
              std::max(a.bottom, b.bottom)};
}

RECT rectOffset(const RECT& r, LONG dx, LONG dy) {
  return RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

bool rectContains(const RECT& r, LONG x, LONG y) {
  return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

}  // namespace plat
