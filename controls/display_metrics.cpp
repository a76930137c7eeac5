/*
 * Answers the screen's size class and densities, and scales 96-dpi lengths with them. Each measure
 * is kept once the display has given a usable value; until then callers get a fallback and the
 * next call asks again. Lengths already scaled do not change when the kept values are forgotten.
 */
#include "controls/display_metrics.h"

#include "platform/win_gdi.h"
#include "platform/win_window.h"

namespace {

constexpr int kDefaultDpi = 96;
int cachedDpiX = 0;
int cachedDpiY = 0;
// 0 is a valid class, so -1 marks one not yet measured.
int32_t cachedClass = -1;

int askDensity(int& cached, int index) {
  if (cached > 0) return cached;
  HDC screen = GetDC(nullptr);
  // A screen without pixels is no display yet (the device has not started).
  bool shown = screen && GetDeviceCaps(screen, HORZRES) > 0;
  int dpi = shown ? GetDeviceCaps(screen, index) : 0;
  if (screen) ReleaseDC(nullptr, screen);
  if (dpi <= 0) return kDefaultDpi;
  cached = dpi;
  return dpi;
}

}  // namespace

int32_t ResolutionClass(int32_t width, int32_t height) {
  // The larger side decides, so 480 x 640 and 640 x 480 both give 1.
  int32_t larger = width > height ? width : height;
  if (larger > 640) return 2;
  if (larger >= 480) return 1;
  return 0;
}

int32_t displayResolutionClass() {
  if (cachedClass >= 0) return cachedClass;
  int32_t width = GetSystemMetrics(SM_CXSCREEN);
  int32_t height = GetSystemMetrics(SM_CYSCREEN);
  if (width <= 0 || height <= 0) return 0;
  cachedClass = ResolutionClass(width, height);
  return cachedClass;
}

int dpiX() {
  return askDensity(cachedDpiX, LOGPIXELSX);
}
int dpiY() {
  return askDensity(cachedDpiY, LOGPIXELSY);
}

void forgetDisplayMeasures() {
  cachedClass = -1;
  cachedDpiX = 0;
  cachedDpiY = 0;
}

int32_t scaleLength(int32_t length, int dpi) {
  // Rounding works on the positive value, so both signs mirror: at 120 dpi 10 gives (1200 + 48) /
  // 96 = 13 and -10 gives -13, where the plain formula would give -12.
  if (length < 0) return -scaleLength(-length, dpi);
  return static_cast<int32_t>((static_cast<int64_t>(length) * dpi + 48) / 96);
}

int32_t ScaleByDpi(int32_t length, Axis axis) {
  return scaleLength(length, axis == Axis::X ? dpiX() : dpiY());
}
