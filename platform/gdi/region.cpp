// Regions as lists of disjoint rectangles.
#include "platform/gdi/region.h"

#include <algorithm>

namespace plat {

// Keeps a set of pixels as rectangles that are neither empty nor overlapping, and does set
// arithmetic on them. Every operation preserves that rule: empty input is dropped here, unite adds
// only what is not yet covered, and the others cut rectangles down, shift them together or replace
// them with one box. Callers can therefore walk rects() and meet each pixel once.
Region::Region(const RECT& r) {
  if (!rectEmpty(r)) rects_.push_back(r);
}

RECT Region::bounds() const {
  RECT b{0, 0, 0, 0};
  for (const RECT& r : rects_) b = rectUnion(b, r);
  return b;
}

bool Region::contains(LONG x, LONG y) const {
  return std::any_of(rects_.begin(), rects_.end(), [&](const RECT& r) { return rectContains(r, x, y); });
}

void Region::unite(const RECT& r) {
  if (rectEmpty(r)) return;
  Region piece(r);
  // Only the uncovered part is added: with {0, 0, 10, 10} present, uniting {5, 0, 15, 10} appends
  // {10, 0, 15, 10}.
  for (const RECT& existing : rects_) piece.subtract(existing);
  rects_.insert(rects_.end(), piece.rects_.begin(), piece.rects_.end());
}

void Region::unite(const Region& other) {
  for (const RECT& r : other.rects_) unite(r);
}

// Each rectangle minus r leaves up to four pieces: above, below, left and right of the overlap.
void Region::subtract(const RECT& cut) {
  if (rectEmpty(cut)) return;
  std::vector<RECT> out;
  out.reserve(rects_.size() + 4);
  for (const RECT& r : rects_) {
    RECT overlap = rectIntersect(r, cut);
    if (rectEmpty(overlap)) {
      out.push_back(r);
      continue;
    }
    // The pieces above and below take the full width, those at the sides only the overlap's rows,
    // so none overlap. Cutting {2, 3, 5, 6} from {0, 0, 10, 10} leaves areas 30, 40, 6 and 15,
    // which is 100 - 9.
    if (r.top < overlap.top) out.push_back(RECT{r.left, r.top, r.right, overlap.top});
    if (overlap.bottom < r.bottom) out.push_back(RECT{r.left, overlap.bottom, r.right, r.bottom});
    if (r.left < overlap.left) out.push_back(RECT{r.left, overlap.top, overlap.left, overlap.bottom});
    if (overlap.right < r.right) out.push_back(RECT{overlap.right, overlap.top, r.right, overlap.bottom});
  }
  rects_ = std::move(out);
}

void Region::intersect(const RECT& clip) {
  std::vector<RECT> out;
  for (const RECT& r : rects_) {
    RECT i = rectIntersect(r, clip);
    if (!rectEmpty(i)) out.push_back(i);
  }
  rects_ = std::move(out);
}

void Region::intersect(const Region& other) {
  std::vector<RECT> out;
  for (const RECT& a : rects_)
    for (const RECT& b : other.rects_) {
      // Both lists are disjoint, so the pairwise overlaps are too.
      RECT i = rectIntersect(a, b);
      if (!rectEmpty(i)) out.push_back(i);
    }
  rects_ = std::move(out);
}

void Region::offset(LONG dx, LONG dy) {
  for (RECT& r : rects_) r = rectOffset(r, dx, dy);
}

void Region::coarsen(size_t maxRects) {
  if (rects_.size() <= maxRects) return;
  RECT b = bounds();
  rects_.assign(1, b);
}

}  // namespace plat
