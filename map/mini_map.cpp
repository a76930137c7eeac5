#include "map/mini_map.h"

#include "content/event_catalog.h"
#include "controls/display_metrics.h"
#include "controls/scoped_pen.h"
#include "controls/selected_bitmap.h"
#include "controls/sprite.h"
#include "map/map_arithmetic.h"
#include "map/map_view.h"

MiniMap::~MiniMap() {
  if (overview_) DeleteObject(overview_);
}

void MiniMap::loadOverview(HMODULE module, UINT id) {
  if (overview_) DeleteObject(overview_);
  overview_ = SHLoadImageResource(module, id);
}

void MiniMap::connect(MapView* mapView) {
  mapView_ = mapView;
}

int MiniMap::marginX() const {
  return ScaleByDpi(2, Axis::X);
}
int MiniMap::marginY() const {
  return ScaleByDpi(2, Axis::Y);
}

void MiniMap::setRect(int, int, int right, int bottom) {
  BITMAP picture{};
  if (!overview_ || !GetObject(overview_, sizeof picture, &picture)) picture = BITMAP{};
  CustomControl::setRect(right - picture.bmWidth, bottom - picture.bmHeight, right, bottom);
}

void MiniMap::setScale(int pictureW, int pictureH, int viewW, int viewH) {
  // The frame's size divides by the picture's: a picture of size 0 (no map) leaves everything as it was.
  if (int64_t(pictureW) * pictureH == 0) return;
  pictureWidth_ = pictureW;
  pictureHeight_ = pictureH;
  frameWidth_ = scaled(width - 2 * marginX(), viewW, pictureW);
  frameHeight_ = scaled(height - 2 * marginY(), viewH, pictureH);
}

void MiniMap::showOffset(int offsetX, int offsetY) {
  // Both sizes are set together and never to 0 (setScale), so this one test guards both divisions.
  if (pictureWidth_ == 0) return;
  frame_.left = saturated(int64_t(marginX()) + scaled(width - 2 * marginX(), offsetX, pictureWidth_));
  frame_.right = saturated(int64_t(frame_.left) + frameWidth_);
  frame_.top = saturated(int64_t(marginY()) + scaled(height - 2 * marginY(), offsetY, pictureHeight_));
  frame_.bottom = saturated(int64_t(frame_.top) + frameHeight_);
  redraw();
}

int MiniMap::onPaint(HDC dc, PAINTSTRUCT*) {
  SelectedBitmap overview(dc, overview_);
  if (!overview.dc()) return 0;
  if (overview.selected()) BitBlt(dc, 0, 0, width, height, overview.dc(), 0, 0, SRCCOPY);

  const Place* place =
      highlightedPlace_ == -1 ? nullptr : EventCatalog::instance()->findPlace(highlightedPlace_);
  // The marker's position divides by the picture's size, known only after setScale.
  if (place && marker_ && pictureWidth_ != 0 && pictureHeight_ != 0)
    marker_->drawCentred(dc, scaled(place->x, width, pictureWidth_),
                         scaled(place->y, height, pictureHeight_));

  ScopedPen pen(dc, ScaleByDpi(1, Axis::X), kFrameColour);
  MoveToEx(dc, frame_.left, frame_.top, nullptr);
  LineTo(dc, frame_.right, frame_.top);
  LineTo(dc, frame_.right, frame_.bottom);
  LineTo(dc, frame_.left, frame_.bottom);
  LineTo(dc, frame_.left, frame_.top);
  pen.release();
  return 0;
}

int MiniMap::onStylusMove(WPARAM, int x, int y) {
  centreMapViewOn(x, y);
  return 1;
}

int MiniMap::onStylusUp(int x, int y) {
  centreMapViewOn(x, y);
  return 1;
}

void MiniMap::centreMapViewOn(int x, int y) {
  if (!mapView_) return;
  // The touched point divides by the inner size: a mini-map not wider or not higher than its two
  // margins ignores the stylus.
  const int innerWidth = width - 2 * marginX(), innerHeight = height - 2 * marginY();
  if (innerWidth <= 0 || innerHeight <= 0) return;
  mapView_->centreOn(scaled(x - marginX(), pictureWidth_, innerWidth),
                     scaled(y - marginY(), pictureHeight_, innerHeight));
  mapView_->redraw();
}
