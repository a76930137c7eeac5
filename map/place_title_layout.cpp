/*
 * Scales fixed lengths by density; only the box's right edge also follows the screen's width.
 */
#include "map/place_title_layout.h"

#include "controls/display_metrics.h"

PlaceTitleLayout placeTitleLayout(int screenWidth, int dpiX, int dpiY) {
  RECT box{scaleLength(15, dpiX), scaleLength(10, dpiY), screenWidth - scaleLength(32, dpiX),
           scaleLength(40, dpiY)};
  return {box, scaleLength(16, dpiY)};
}
