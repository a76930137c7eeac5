// A region: a set of pixels held as disjoint rectangles. Update regions, visible regions of windows
// and the clip of a device context are regions.
#pragma once

#include <vector>

#include "platform/device/rect.h"
#include "platform/win_types.h"

namespace plat {

class Region {
 public:
  Region() = default;
  explicit Region(const RECT& r);

  bool empty() const { return rects_.empty(); }
  const std::vector<RECT>& rects() const { return rects_; }
  RECT bounds() const;
  bool contains(LONG x, LONG y) const;

  void clear() { rects_.clear(); }
  void unite(const RECT& r);
  void unite(const Region& other);
  void subtract(const RECT& r);
  void intersect(const RECT& r);
  void intersect(const Region& other);
  void offset(LONG dx, LONG dy);

  // Bounds the rectangle count for update regions: past maxRects pieces the region becomes its
  // bounding box, which repaints a little more but never loses an area. Never used on clip regions.
  void coarsen(size_t maxRects);

 private:
  std::vector<RECT> rects_;
};

}  // namespace plat
