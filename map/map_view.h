// MapView: the full-window city map. It shows the part of the map picture that fits its window, follows
// the stylus in steps of more than 10 pixels, draws a marker on every place in view with the highlighted
// place last, reports a tapped place to its parent and keeps the mini-map told of the visible part.
#pragma once

#include <cstdint>

#include "controls/custom_control.h"
#include "controls/offscreen_surface.h"
#include "map/map_image.h"

class MiniMap;
class Sprite;

// Posted to the map view's parent when a place is tapped: wParam the place's id, lParam 0.
#define WM_SHOWPLACE WM_USER

class MapView : public CustomControl {
 public:
  // A step of the stylus is applied once it is longer than this in either direction.
  static constexpr int kMoveThreshold = 10;
  // A release further than this from the last recorded position moves the picture by the rest.
  static constexpr int kReleaseMoveThreshold = 50;
  // A release at least this far in both directions is neither a move nor a tap.
  static constexpr int kTapThreshold = 10;
  // A tap finds a place closer than this to the tapped picture point.
  static constexpr int kTapRadius = 20;

  int onPaint(HDC dc, PAINTSTRUCT* paint) override;
  int onStylusDown(int x, int y) override;
  int onStylusUp(int x, int y) override;
  int onStylusMove(WPARAM keys, int x, int y) override;
  void setRect(int left, int top, int right, int bottom) override;

  // Opens the map file at path (a device path), takes the picture's size from its header and puts the
  // picture's centre at the view's top-left corner, unclamped. The pixels are read at the first paint;
  // until then picture() is empty. A missing or refused file keeps the picture, its size and the offset;
  // a file that no longer holds its pixels at that paint leaves the picture empty and the view white.
  void loadPicture(LPCWSTR path);
  // Puts the picture point (x, y) in the middle of the view as far as clamping allows and tells the
  // mini-map; the caller repaints.
  void centreOn(int x, int y);
  // Sets the offset as given, unclamped as the load's is, and tells the mini-map; the caller repaints.
  void setOffset(int x, int y);
  // Remembers the mini-map (null allowed) and hands it the picture's and the view's size and the offset.
  // The view's window then clips its siblings, so that its repaints leave the mini-map above it alone.
  void connect(MiniMap* miniMap);

  const OffscreenSurface& picture() const { return picture_; }
  // The picture's size as the map file's header gives it, known before the pixels are read.
  int pictureWidth() const { return pictureWidth_; }
  int pictureHeight() const { return pictureHeight_; }
  int offsetX() const { return offsetX_; }
  int offsetY() const { return offsetY_; }
  int lastX() const { return lastX_; }
  int lastY() const { return lastY_; }

  // The sprites drawn on the places in view: place on every place, selected on the highlighted one, over
  // the others. Both stay the caller's and must outlive the view's paints; null draws nothing.
  void setMarkers(const Sprite* place, const Sprite* selected);
  // The place drawn with the selected marker; -1 draws no markers at all. The caller repaints.
  void highlightPlace(int32_t placeId) { highlightedPlace_ = placeId; }

 private:
  // Moves the offset by (dx, dy) in 64 bits and clamps it.
  void moveBy(int64_t dx, int64_t dy);
  // Raises each offset to 0, then lowers it to the picture's length less the view's; a picture smaller
  // than the view leaves a negative offset.
  void clamp(int64_t x, int64_t y);
  // MiniMap::showOffset with the offset, when a mini-map is connected.
  void showOffsetOnMiniMap();
  // MiniMap::setScale with the picture's and the view's size, then showOffsetOnMiniMap.
  void scaleMiniMap();
  void drawMarkers(HDC target) const;

  const Sprite* placeMarker_ = nullptr;
  const Sprite* selectedMarker_ = nullptr;
  int32_t highlightedPlace_ = -1;

  MapImage image_;  // open from loadPicture until the first paint reads its pixels
  OffscreenSurface picture_;
  int pictureWidth_ = 0;
  int pictureHeight_ = 0;
  int offsetX_ = 0;  // picture x at the view's left edge
  int offsetY_ = 0;  // picture y at the view's top edge
  int lastX_ = 0;    // stylus position last recorded, in window coordinates
  int lastY_ = 0;
  MiniMap* miniMap_ = nullptr;
};
