// The display's measures: its layout class, its density, and the scaling of lengths given for a
// 96 pixels-per-inch display to device pixels, written sx(v) and sy(v). The ground the controls, the
// map and the program lay themselves out on.
#pragma once

#include <cstdint>

// 2 when the larger side is above 640 pixels, 1 from 480 to 640, 0 below 480.
int32_t ResolutionClass(int32_t width, int32_t height);
// ResolutionClass of the screen, measured on the first call and kept, so that a rotation later does not
// change it. While no display answers (before the device starts), 0 is answered and nothing kept.
int32_t displayResolutionClass();

// The display's horizontal and vertical density in pixels per inch, asked of the display on the first
// call and kept. While no display answers (before the device starts), 96 is answered and nothing kept.
int dpiX();
int dpiY();
// Forgets the kept class and densities, for a device that is started again in the same process.
void forgetDisplayMeasures();

enum class Axis { X, Y };
// (v * dpi + 48) / 96, truncated; a negative length scales as the negation of the positive one.
int32_t scaleLength(int32_t length, int dpi);
// scaleLength with the density of the axis: x positions, widths and horizontal insets along X,
// y positions, heights and vertical insets along Y.
int32_t ScaleByDpi(int32_t length, Axis axis);

inline int32_t sx(int32_t length) {
  return ScaleByDpi(length, Axis::X);
}
inline int32_t sy(int32_t length) {
  return ScaleByDpi(length, Axis::Y);
}
