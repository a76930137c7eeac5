// The town map of the demo festival: river, wall, streets, squares, parks and the festival places,
// drawn in 96-dpi map units (kMapWidth x kMapHeight) at any scale.
#pragma once

#include <cairo.h>

#include <vector>

namespace demo {

inline constexpr int kMapWidth = 1200;
inline constexpr int kMapHeight = 960;

struct MapPlace {
  int id;
  int x;
  int y;
};

// Draws the whole map into cr, whose user unit is one map unit. An overview leaves out the houses and
// small lanes, which would only blur at its size.
void drawTownMap(cairo_t* cr, const std::vector<MapPlace>& places, bool overview);

}  // namespace demo
