// Rectangle arithmetic, for the regions and for the displays' changed rectangles.
#pragma once

#include "platform/win_types.h"

namespace plat {

bool rectEmpty(const RECT& r);
RECT rectIntersect(const RECT& a, const RECT& b);  // empty (all 0) when they do not meet
RECT rectUnion(const RECT& a, const RECT& b);      // bounding box; an empty side is ignored
RECT rectOffset(const RECT& r, LONG dx, LONG dy);
bool rectContains(const RECT& r, LONG x, LONG y);

}  // namespace plat
