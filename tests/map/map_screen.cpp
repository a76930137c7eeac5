/*
 * Builds a small working map screen for each test: a real top-level window, marker bitmaps loaded
 * from a generated resource module, and map and overview files written to a temporary folder. A
 * test writes its files and places first and then makes the views and mini-maps, which read them
 * as they are created. The fixture owns these controls along with the markers they point to, and
 * passes the highlighted place on to existing and later ones alike. Input goes in through the
 * device, and results come back as posted messages or as pixels read from the screen.
 */
#include "tests/map/map_screen.h"

#include <fstream>

#include "content/event_catalog.h"
#include "content/image_cache.h"
#include "controls/custom_control.h"
#include "controls/display_metrics.h"
#include "platform/win_module.h"
#include "platform/win_window.h"
#include "tests/support/picture_files.h"
#include "tools/pack/pe_writer.h"

namespace {

// Used both to write the overview into the store and to load it from there, so the two cannot
// drift apart.
constexpr UINT kOverviewId = 107;

LRESULT CALLBACK plainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProc(window, message, wParam, lParam);
}

}  // namespace

void MapScreenTest::SetUp() {
  ASSERT_TRUE(device().started());
  // Each test runs on a device of its own: the controls' class is registered on it, and its density
  // asked of it.
  CustomControl::forgetClass();
  forgetDisplayMeasures();
  WNDCLASS c{};
  c.lpfnWndProc = plainProc;
  c.lpszClassName = u"MapScreenTest";
  RegisterClass(&c);
  window = CreateWindowEx(0, u"MapScreenTest", u"Quellar", WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT,
                          CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
  GetClientRect(window, &client);
  // The markers come from a store of their own, kept open for the whole test as the cache keeps them.
  folder.write("markers.dat",
               pack::writeResourceModule({{119, testpics::solidBmp(7, 7, kSelectedPlaceMarker, true)},
                                          {123, testpics::solidBmp(5, 5, kPlaceMarker, true)},
                                          {122, testpics::solidBmp(3, 3, kMiniMapMarker, true)}}));
  markerStore_ = LoadLibrary(folder.device("markers.dat").c_str());
  // The order of the ids fixes the indices used below: 119 lands in markers_[0], 123 in [1] and
  // 122 in [2].
  for (UINT id : {119, 123, 122}) markers_.push_back(SHLoadImageResource(markerStore_, id));
  selectedPlaceMarker_.attach(markers_[0]);
  placeMarker_.attach(markers_[1]);
  miniMapMarker_.attach(markers_[2]);
  highlighted_ = 0;
  // A default overview, so that a test that does not care about its size can make a mini-map
  // straight away.
  writeOverview(100, 100);
}

// Takes things down in reverse order of use. The controls go first, since they hold pointers to
// the sprites; the sprites let go before their bitmaps are deleted; and the window is destroyed
// before its class, which cannot be unregistered while a window of it exists. The base class comes
// last because the calls before it still need the device.
void MapScreenTest::TearDown() {
  miniMaps_.clear();
  views_.clear();
  selectedPlaceMarker_.release();
  placeMarker_.release();
  miniMapMarker_.release();
  for (HBITMAP m : markers_) DeleteObject(m);
  FreeLibrary(markerStore_);
  EventCatalog::destroyInstance();
  ImageCache::destroyInstance();
  DestroyWindow(window);
  UnregisterClass(u"MapScreenTest", nullptr);
  CustomControl::forgetClass();
  forgetDisplayMeasures();
  DeviceTest::TearDown();
}

// The file is width and height as 32-bit numbers, low byte first, then the rows from the top
// without padding: 5 x 2 takes 8 + 30 = 38 bytes. Widening w first makes the whole product a
// size_t.
void MapScreenTest::writeMap(int w, int h) {
  std::vector<uint8_t> bytes(8 + size_t(w) * h * 3);
  for (int i = 0; i < 4; ++i) bytes[i] = uint8_t(w >> (8 * i)), bytes[4 + i] = uint8_t(h >> (8 * i));
  uint8_t* p = bytes.data() + 8;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x, p += 3) {
      const COLORREF c = mapColour(x, y);
      // Blue comes first in the file, so the point (3, 2) is stored as 40 02 03.
      p[0] = GetBValue(c), p[1] = GetGValue(c), p[2] = GetRValue(c);
    }
  folder.write("data.map", bytes);
}

void MapScreenTest::removeMap() {
  std::remove(folder.host("data.map").c_str());
}

void MapScreenTest::writeOverview(int w, int h) {
  folder.write("resources.dat",
               pack::writeResourceModule({{kOverviewId, testpics::solidBmp(w, h, kOverview, false)}}));
}

// Leaves a well-formed store that holds 108 instead of 107, so a test meets a missing picture
// rather than a missing file.
void MapScreenTest::removeOverview() {
  folder.write("resources.dat",
               pack::writeResourceModule({{kOverviewId + 1, testpics::solidBmp(2, 2, kOverview, false)}}));
}

void MapScreenTest::loadPlaces(const std::string& xml) {
  // The stream is a temporary, closed at the end of this statement; the text is therefore on disk
  // before the catalogue reads it.
  std::ofstream(folder.host("events.en"), std::ios::binary) << xml;
  EventCatalog::instance()->load(folder.device("events.en").c_str());
}

// The vector holds pointers, so the returned reference stays valid when later views make it grow.
// The view gets the current highlight before its picture; if the map file is absent, the view is
// still returned, for tests of that case.
MapView& MapScreenTest::makeMapView(RECT r, bool layout) {
  views_.push_back(std::make_unique<MapView>());
  MapView& view = *views_.back();
  view.create(u"FullMap", window, nullptr, 200, WS_CHILD | WS_VISIBLE);
  view.setMarkers(&placeMarker_, &selectedPlaceMarker_);
  view.highlightPlace(highlighted_);
  view.loadPicture(folder.device("data.map").c_str());
  if (layout) view.setRect(r.left, r.top, r.right, r.bottom);
  return view;
}

MiniMap& MapScreenTest::makeMiniMap(MapView& view, bool layout) {
  MiniMap& mini = makeMiniMap();
  // The mini-map is placed before the two are connected, and each is then told of the other.
  if (layout) mini.setRect(client.left, client.top, client.right, client.bottom);
  view.connect(&mini);
  mini.connect(&view);
  return mini;
}

// A test that wants another overview, or none, must write the store before this call. The cache
// opened here stays in place until TearDown.
MiniMap& MapScreenTest::makeMiniMap() {
  miniMaps_.push_back(std::make_unique<MiniMap>());
  MiniMap& mini = *miniMaps_.back();
  mini.create(u"SmallMap", window, nullptr, 201, WS_CHILD | WS_VISIBLE);
  mini.setMarker(&miniMapMarker_);
  mini.highlightPlace(highlighted_);
  ImageCache* cache = ImageCache::instance();
  cache->open(folder.device("resources.dat").c_str());
  mini.loadOverview(cache->module(), kOverviewId);
  return mini;
}

// The id is remembered as well as passed on, because controls made later take it from
// highlighted_.
void MapScreenTest::highlight(int32_t placeId) {
  highlighted_ = placeId;
  for (auto& view : views_) view->highlightPlace(placeId);
  for (auto& mini : miniMaps_) mini->highlightPlace(placeId);
}

int MapScreenTest::takeShowPlace() {
  MSG message{};
  // Both ends of the filter are the same message, so others stay queued. Each call removes one,
  // which lets a test call again to see that no second was posted.
  if (!PeekMessage(&message, window, WM_SHOWPLACE, WM_SHOWPLACE, PM_REMOVE)) return kNoPlace;
  EXPECT_EQ(message.lParam, 0);
  return int(message.wParam);
}

// Copies from the window's own device context instead of asking the control to paint, so a repaint
// that never happened shows up as old pixels.
std::unique_ptr<Canvas> MapScreenTest::shown(const CustomControl& control) {
  RECT r{};
  GetClientRect(control.window, &r);
  auto canvas = std::make_unique<Canvas>(r.right, r.bottom);
  HDC screen = GetDC(control.window);
  BitBlt(canvas->dc, 0, 0, r.right, r.bottom, screen, 0, 0, SRCCOPY);
  ReleaseDC(control.window, screen);
  return canvas;
}

void MapScreenTest::drag(int x1, int y1, int x2, int y2) {
  device().drag(x1, y1, x2, y2);
  // A failure here ends only this helper; the calling test goes on.
  ASSERT_TRUE(device().run());
}

// Compares nothing: it fails only when the picture cannot be written.
void MapScreenTest::snapshot(const std::string& name) {
  EXPECT_TRUE(device().snapshot(std::string(QUELLAR_BINARY_DIR) + "/tests/map/" + name));
}
