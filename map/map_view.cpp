#include "map/map_view.h"

#include <cstdlib>

#include "content/event_catalog.h"
#include "controls/back_buffer.h"
#include "controls/sprite.h"
#include "map/map_arithmetic.h"
#include "map/map_picture.h"
#include "map/mini_map.h"

namespace {

int clampedOffset(int64_t offset, int pictureLength, int viewLength) {
  if (offset < 0) offset = 0;
  const int64_t largest = int64_t(pictureLength) - viewLength;
  if (offset > largest) offset = largest;
  return saturated(offset);
}

}  // namespace

void MapView::loadPicture(LPCWSTR path) {
  // Only the header now: a visitor who never opens the map never pays for its pixels.
  if (!image_.open(path)) return;
  picture_.create(0, 0);
  pictureWidth_ = image_.width();
  pictureHeight_ = image_.height();
  // The centre of the picture at the view's top-left corner, unclamped: the view clamps later.
  offsetX_ = pictureWidth_ / 2;
  offsetY_ = pictureHeight_ / 2;
}

void MapView::centreOn(int x, int y) {
  clamp(int64_t(x) - width / 2, int64_t(y) - height / 2);
  showOffsetOnMiniMap();
}

void MapView::setOffset(int x, int y) {
  offsetX_ = x;
  offsetY_ = y;
  showOffsetOnMiniMap();
}

void MapView::connect(MiniMap* miniMap) {
  miniMap_ = miniMap;
  // The mini-map lies over the view as a sibling, and windows clip only their children: without this the
  // view's own repaints (every pan step) would cover it.
  if (miniMap) SetWindowLong(window, GWL_STYLE, GetWindowLong(window, GWL_STYLE) | WS_CLIPSIBLINGS);
  scaleMiniMap();
}

void MapView::setRect(int left, int top, int right, int bottom) {
  CustomControl::setRect(left, top, right, bottom);
  scaleMiniMap();
}

int MapView::onStylusDown(int x, int y) {
  lastX_ = x;
  lastY_ = y;
  return 1;
}

int MapView::onStylusMove(WPARAM, int x, int y) {
  const int dx = lastX_ - x, dy = lastY_ - y;
  if (std::abs(dx) <= kMoveThreshold && std::abs(dy) <= kMoveThreshold) return 1;
  lastX_ = x;
  lastY_ = y;
  moveBy(dx, dy);
  return 1;
}

int MapView::onStylusUp(int x, int y) {
  const int dx = lastX_ - x, dy = lastY_ - y;
  if (std::abs(dx) > kReleaseMoveThreshold || std::abs(dy) > kReleaseMoveThreshold) {
    moveBy(dx, dy);
    lastX_ = lastY_ = 0;
    return 1;
  }
  if (std::abs(dx) >= kTapThreshold && std::abs(dy) >= kTapThreshold) return 1;
  const Place* place = EventCatalog::instance()->findPlaceNear(saturated(int64_t(x) + offsetX_),
                                                               saturated(int64_t(y) + offsetY_), kTapRadius);
  if (place)
    PostMessage(GetParent(window), WM_SHOWPLACE, static_cast<WPARAM>(static_cast<uint32_t>(place->id)), 0);
  return 1;
}

int MapView::onPaint(HDC dc, PAINTSTRUCT*) {
  if (image_.isOpen()) loadMapPixels(image_, picture_);
  BackBuffer back(dc, width, height);
  HDC target = back.drawContext();
  if (!target) return 0;
  // Where the picture does not reach (a picture smaller than the view, or none), the view is white.
  if (!picture_.bitmap() || offsetX_ < 0 || offsetY_ < 0 || int64_t(offsetX_) + width > pictureWidth_ ||
      int64_t(offsetY_) + height > pictureHeight_)
    BitBlt(target, 0, 0, width, height, nullptr, 0, 0, WHITENESS);
  // Without a bitmap the surface's context would hold a stock bitmap, which must not be copied.
  if (picture_.bitmap()) {
    if (HDC source = picture_.beginDraw())
      BitBlt(target, 0, 0, width, height, source, offsetX_, offsetY_, SRCCOPY);
    picture_.endDraw();
  }
  drawMarkers(target);
  BitBlt(dc, 0, 0, width, height, target, 0, 0, SRCCOPY);
  return 0;
}

void MapView::setMarkers(const Sprite* place, const Sprite* selected) {
  placeMarker_ = place;
  selectedMarker_ = selected;
}

void MapView::drawMarkers(HDC target) const {
  if (highlightedPlace_ == -1) return;
  const int64_t right = int64_t(offsetX_) + width, bottom = int64_t(offsetY_) + height;
  const Place* highlighted = nullptr;
  for (const Place& place : EventCatalog::instance()->places()) {
    if (place.x <= 0) continue;
    if (place.x < offsetX_ || place.x >= right || place.y < offsetY_ || place.y >= bottom) continue;
    if (place.id == highlightedPlace_) {
      highlighted = &place;  // a later place with the same id replaces an earlier one
      continue;
    }
    if (placeMarker_) placeMarker_->drawCentred(target, place.x - offsetX_, place.y - offsetY_);
  }
  // Last, so that it lies over the ordinary markers.
  if (highlighted && selectedMarker_)
    selectedMarker_->drawCentred(target, highlighted->x - offsetX_, highlighted->y - offsetY_);
}

void MapView::moveBy(int64_t dx, int64_t dy) {
  clamp(int64_t(offsetX_) + dx, int64_t(offsetY_) + dy);
  showOffsetOnMiniMap();
  redraw();
}

void MapView::clamp(int64_t x, int64_t y) {
  offsetX_ = clampedOffset(x, pictureWidth_, width);
  offsetY_ = clampedOffset(y, pictureHeight_, height);
}

void MapView::showOffsetOnMiniMap() {
  if (miniMap_) miniMap_->showOffset(offsetX_, offsetY_);
}

void MapView::scaleMiniMap() {
  if (!miniMap_) return;
  miniMap_->setScale(pictureWidth_, pictureHeight_, width, height);
  miniMap_->showOffset(offsetX_, offsetY_);
}
