// The fixture of the map tests: a headless 240x320 display at 96 dpi (so the mini-map's margins are 2)
// with a top-level window below the navigation bar, the map file, the overview picture 107 in an image
// store, the places, and the three marker pictures attached as the layout attaches them.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "controls/sprite.h"
#include "map/map_view.h"
#include "map/mini_map.h"
#include "platform/win_gdi.h"
#include "tests/support/device_fixture.h"
#include "tests/support/gdi_canvas.h"
#include "tests/support/temp_folder.h"

// No WM_SHOWPLACE was posted.
constexpr int kNoPlace = -1000;

class MapScreenTest : public support::DeviceTest {
 public:
  static constexpr COLORREF kPlaceMarker = RGB(255, 0, 0);          // 5 x 5
  static constexpr COLORREF kSelectedPlaceMarker = RGB(0, 0, 255);  // 7 x 7
  static constexpr COLORREF kMiniMapMarker = RGB(0, 255, 0);        // 3 x 3
  static constexpr COLORREF kOverview = RGB(200, 200, 200);

 protected:
  MapScreenTest() : DeviceTest(device::Profile::Qvga) {}

  void SetUp() override;
  void TearDown() override;

  // The colour of the test map's picture point (x, y).
  static COLORREF mapColour(int x, int y) { return RGB(x % 251, y % 251, 0x40); }
  // Writes the map file: w x h pixels of mapColour.
  void writeMap(int w, int h);
  void removeMap();
  // Writes the image store with an overview picture 107 of w x h in kOverview.
  void writeOverview(int w, int h);
  // Writes the image store without picture 107.
  void removeOverview();
  // Loads the catalogue from an events file of that text.
  void loadPlaces(const std::string& xml);

  // A new map view, child of the window, with the map file loaded; with layout, placed at r.
  MapView& makeMapView(RECT r, bool layout = true);
  // A new mini-map with the overview, connected with the view as the layout connects them; with layout,
  // placed in the bottom-right corner of the window first.
  MiniMap& makeMiniMap(MapView& view, bool layout = true);
  // A new mini-map with the overview and no map view.
  MiniMap& makeMiniMap();

  // The place drawn highlighted by every view and mini-map, those made so far and those made later.
  void highlight(int32_t placeId);

  // The place id of the next WM_SHOWPLACE posted to the window, or kNoPlace.
  int takeShowPlace();
  // What the screen shows of the control's window, read back from the display's frame buffer.
  std::unique_ptr<Canvas> shown(const CustomControl& control);
  // Drags the stylus on the screen, every message handled.
  void drag(int x1, int y1, int x2, int y2);
  // Writes a PNG snapshot of the screen into the build tree, for a person to look at.
  void snapshot(const std::string& name);

  HWND window = nullptr;
  RECT client{};
  support::TempFolder folder;

 private:
  std::vector<std::unique_ptr<MapView>> views_;
  std::vector<std::unique_ptr<MiniMap>> miniMaps_;
  HMODULE markerStore_ = nullptr;
  std::vector<HBITMAP> markers_;
  Sprite selectedPlaceMarker_, placeMarker_, miniMapMarker_;
  int32_t highlighted_ = 0;
};
