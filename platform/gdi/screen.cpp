// The screen frame buffer that window and screen contexts draw into, and handing its changes to the
// display.
#include <algorithm>

#include "platform/device/display_driver.h"
#include "platform/gdi/gdi_objects.h"

namespace plat {

// Owns the single frame buffer and passes its changed rectangles to the display. startScreen sizes
// it, drawing adds to dirty, and presentScreen, also reached through GdiFlush, hands the changes
// over and clears them.
Screen& screen() {
  static Screen& s = *new Screen;
  return s;
}

void presentScreen() {
  Screen& s = screen();
  DisplayDriver* d = display();
  // Without a display the dirty region is kept, not lost.
  if (!d || s.dirty.empty()) return;
  d->present(s.pixels, s.dirty.rects());
  s.dirty.clear();
}

void startScreen() {
  DisplayDriver* d = display();
  if (d) screen().resize(d->width(), d->height(), d->dpi(), d->dpi());
}

void stopGdi() {
  deviceContexts().removeIf([](const DcObject&) { return true; });
  gdiObjects().removeIf([](const GdiObject& o) { return !o.stock; });
  // A zero size leaves dirty empty as well, so a later presentScreen does nothing.
  screen().resize(0, 0, 96, 96);
}

void Screen::resize(int newWidth, int newHeight, int newDpiX, int newDpiY) {
  width = std::max(newWidth, 0);
  height = std::max(newHeight, 0);
  dpiX = newDpiX;
  dpiY = newDpiY;
  ptrdiff_t pitch = static_cast<ptrdiff_t>(width) * 3;
  memory.assign(static_cast<size_t>(pitch) * height, 0xFF);
  // assign may move the memory, so the view is rebuilt after it.
  pixels = PixelView{memory.empty() ? nullptr : memory.data(), width, height, pitch};
  dirty = Region(RECT{0, 0, width, height});
}

}  // namespace plat

BOOL GdiFlush() {
  plat::presentScreen();
  return TRUE;
}
