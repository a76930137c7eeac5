// MiniMap: the overview of the whole city in the bottom-right corner of the map screen. It shows the
// overview picture, the highlighted place as a small marker and a red frame round the part that the map
// view shows; a tap or a drag on it brings the touched point to the middle of the map view.
#pragma once

#include <cstdint>

#include "controls/custom_control.h"
#include "platform/win_module.h"

class MapView;
class Sprite;

class MiniMap : public CustomControl {
 public:
  // The frame's colour, red 255, green 100, blue 100.
  static constexpr COLORREF kFrameColour = 0x6464FF;

  // Deletes the overview picture; the base then destroys the window.
  ~MiniMap();

  int onPaint(HDC dc, PAINTSTRUCT* paint) override;
  int onStylusUp(int x, int y) override;
  int onStylusMove(WPARAM keys, int x, int y) override;
  // Takes the overview picture's size with its bottom-right corner at (right, bottom); left and top
  // are not used. The frame follows at the next setScale and showOffset.
  void setRect(int left, int top, int right, int bottom) override;

  // The overview picture with that resource id of the module, owned by the mini-map; null when the
  // module has no such picture.
  void loadOverview(HMODULE module, UINT id);
  // Remembers the map view to move (null allowed).
  void connect(MapView* mapView);
  // The full picture's size and the map view's: the frame's size. Nothing for a picture of size 0.
  void setScale(int pictureW, int pictureH, int viewW, int viewH);
  // The map view's offset: the frame's position, and a repaint. Nothing before a picture size is known.
  void showOffset(int offsetX, int offsetY);

  // The sprite drawn on the highlighted place; it stays the caller's, null draws nothing.
  void setMarker(const Sprite* marker) { marker_ = marker; }
  // The place drawn with the marker; -1 none. The caller repaints.
  void highlightPlace(int32_t placeId) { highlightedPlace_ = placeId; }

  HBITMAP overview() const { return overview_; }
  const RECT& frame() const { return frame_; }
  // The frame's inset on every side, ScaleByDpi (2): picture x 0 lies at marginX, picture x
  // pictureWidth at width - marginX, and the same vertically. Asked of the display when used, because
  // the mini-map is built before the device runs.
  int marginX() const;
  int marginY() const;

 private:
  // Centres the map view on the picture point under (x, y): the same for a move and a release.
  void centreMapViewOn(int x, int y);

  HBITMAP overview_ = nullptr;
  const Sprite* marker_ = nullptr;
  int32_t highlightedPlace_ = -1;
  int pictureWidth_ = 0;  // the full map picture's size; 0 until setScale
  int pictureHeight_ = 0;
  int frameWidth_ = 0;  // the frame's size in mini-map pixels
  int frameHeight_ = 0;
  RECT frame_{0, 0, 0, 0};  // in client coordinates
  MapView* mapView_ = nullptr;
};
