// One pan step of the map view on an 800x480 screen: a stylus move of 12 pixels, the paint (the visible
// part of the picture and 15 place markers composed in a back buffer) and the copy to the screen, with
// the mini-map's frame following. It runs on a map of twice the screen and on a 4000 x 3000 map (36 MB):
// only the visible part is composed, so both should cost the same. The floor in the same run: two
// memcpy copies of an 800x480x3 frame, the least that a composed paint moves.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "content/event_catalog.h"
#include "content/image_cache.h"
#include "controls/custom_control.h"
#include "controls/display_metrics.h"
#include "controls/sprite.h"
#include "map/map_view.h"
#include "map/mini_map.h"
#include "platform/device.h"
#include "platform/system/paths.h"
#include "platform/win_window.h"
#include "tests/support/picture_files.h"
#include "tools/pack/pe_writer.h"

namespace {

constexpr int kScreenWidth = 800, kScreenHeight = 480, kStep = 12, kMarkers = 15;

std::string tempPath(const std::string& name) {
  return "/tmp/quellar-bench-pan-" + std::to_string(::getpid()) + "-" + name;
}

// A map file of w x h with a pattern, so that the copies move real bytes.
std::string writeMap(int w, int h) {
  std::string path = tempPath(std::to_string(w) + "x" + std::to_string(h) + ".map");
  std::vector<uint8_t> bytes(8 + size_t(w) * h * 3);
  for (int i = 0; i < 4; ++i) bytes[i] = uint8_t(w >> (8 * i)), bytes[4 + i] = uint8_t(h >> (8 * i));
  for (size_t i = 8; i < bytes.size(); ++i) bytes[i] = uint8_t(i * 7);
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return path;
}

// kMarkers places spread over the middle of the view, wherever the pan step leaves it.
std::string writePlaces(int centreX, int centreY) {
  std::string xml = "<Festival><PoiList>";
  for (int i = 0; i < kMarkers; ++i)
    xml += "<p id='" + std::to_string(i + 1) + "'><Position x='" + std::to_string(centreX - 350 + i * 50) +
           "' y='" + std::to_string(centreY - 180 + (i % 5) * 90) + "'/></p>";
  xml += "</PoiList></Festival>";
  std::string path = tempPath("events");
  std::ofstream(path, std::ios::binary) << xml;
  return path;
}

// The store with the overview (160 x 96) and the two markers of the map view.
std::string writeStore() {
  std::string path = tempPath("resources.dat");
  std::vector<uint8_t> bytes =
      pack::writeResourceModule({{107, testpics::solidBmp(160, 96, RGB(200, 200, 200), false)},
                                 {119, testpics::solidBmp(19, 19, RGB(0, 0, 255), true)},
                                 {123, testpics::solidBmp(15, 15, RGB(255, 0, 0), true)}});
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return path;
}

LRESULT CALLBACK plainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProc(window, message, wParam, lParam);
}

// The map screen on a headless 800x480 display: a top-level window with the map view over all of it and
// the mini-map in its corner, with their pictures from a store, connected and placed as the layout does.
class MapScreen {
 public:
  MapScreen(int mapWidth, int mapHeight) {
    device::Options options;
    options.headless = true;
    options.width = kScreenWidth;
    options.height = kScreenHeight;
    options.dpi = 96;
    std::string error;
    ok_ = device::start(options, error);
    if (!ok_) return;
    // The benchmark makes the screen more than once: each device gets the controls' class and is asked
    // its density anew.
    CustomControl::forgetClass();
    forgetDisplayMeasures();
    mapPath_ = writeMap(mapWidth, mapHeight);
    eventsPath_ = writePlaces(mapWidth / 2, mapHeight / 2);
    storePath_ = writeStore();
    EventCatalog::instance()->load(plat::devicePath(eventsPath_).c_str());
    ImageCache::instance()->open(plat::devicePath(storePath_).c_str());
    selectedPlaceMarker_.attach(ImageCache::instance()->acquire(119));
    placeMarker_.attach(ImageCache::instance()->acquire(123));

    WNDCLASS c{};
    c.lpfnWndProc = plainProc;
    c.lpszClassName = u"BenchMapScreen";
    RegisterClass(&c);
    window_ = CreateWindowEx(0, u"BenchMapScreen", u"Map", WS_POPUP | WS_VISIBLE, 0, 0, kScreenWidth,
                             kScreenHeight, nullptr, nullptr, nullptr, nullptr);
    // The controls ask the display's density, so they are made once the device runs.
    view_ = std::make_unique<MapView>();
    mini_ = std::make_unique<MiniMap>();
    view_->create(u"FullMap", window_, nullptr, 200, WS_CHILD);
    view_->setMarkers(&placeMarker_, &selectedPlaceMarker_);
    view_->highlightPlace(8);
    view_->loadPicture(plat::devicePath(mapPath_).c_str());
    mini_->create(u"SmallMap", window_, nullptr, 201, WS_CHILD);
    mini_->loadOverview(ImageCache::instance()->module(), 107);
    view_->connect(mini_.get());
    mini_->connect(view_.get());
    view_->setRect(0, 0, kScreenWidth, kScreenHeight);
    mini_->setRect(0, 0, kScreenWidth, kScreenHeight);
    ShowWindow(view_->window, SW_SHOW);
    ShowWindow(mini_->window, SW_SHOW);
    view_->centreOn(mapWidth / 2, mapHeight / 2);
    view_->redraw();
  }
  ~MapScreen() {
    mini_.reset();
    view_.reset();
    DestroyWindow(window_);
    selectedPlaceMarker_.release();
    placeMarker_.release();
    EventCatalog::destroyInstance();
    ImageCache::destroyInstance();
    for (const std::string& path : {mapPath_, eventsPath_, storePath_}) std::remove(path.c_str());
    device::stop();
  }

  bool ok() const { return ok_; }
  MapView& view() { return *view_; }

 private:
  bool ok_ = false;
  std::string mapPath_, eventsPath_, storePath_;
  HWND window_ = nullptr;
  Sprite selectedPlaceMarker_, placeMarker_;
  std::unique_ptr<MapView> view_;
  std::unique_ptr<MiniMap> mini_;
};

void panSteps(benchmark::State& state, int mapWidth, int mapHeight) {
  auto screen = std::make_unique<MapScreen>(mapWidth, mapHeight);
  if (!screen->ok()) return state.SkipWithError("the headless display did not start");
  HWND view = screen->view().window;
  SendMessage(view, WM_LBUTTONDOWN, 0, MAKELPARAM(400, 240));
  const int before = screen->view().offsetX();
  SendMessage(view, WM_MOUSEMOVE, 0, MAKELPARAM(400 - kStep, 240));
  if (screen->view().offsetX() != before + kStep) return state.SkipWithError("the step did not move the map");
  SendMessage(view, WM_MOUSEMOVE, 0, MAKELPARAM(400, 240));
  int x = 400;
  for (auto _ : state) {
    x = x == 400 ? 400 + kStep : 400;  // back and forth, so the picture never stops at its edge
    SendMessage(view, WM_MOUSEMOVE, 0, MAKELPARAM(x, 240));
  }
  SendMessage(view, WM_LBUTTONUP, 0, MAKELPARAM(x, 240));
  state.SetItemsProcessed(state.iterations());
}

void BM_PanStepOnAMapOfTwiceTheScreen(benchmark::State& state) {
  panSteps(state, 1600, 960);
}
BENCHMARK(BM_PanStepOnAMapOfTwiceTheScreen)->Unit(benchmark::kMicrosecond);

void BM_PanStepOnA4000x3000Map(benchmark::State& state) {
  panSteps(state, 4000, 3000);
}
BENCHMARK(BM_PanStepOnA4000x3000Map)->Unit(benchmark::kMicrosecond);

void BM_FloorTwoFrameCopies(benchmark::State& state) {
  const size_t frame = size_t(kScreenWidth) * kScreenHeight * 3;
  std::vector<uint8_t> picture(frame, 0x5A), back(frame), screen(frame);
  for (auto _ : state) {
    std::memcpy(back.data(), picture.data(), frame);
    std::memcpy(screen.data(), back.data(), frame);
    benchmark::DoNotOptimize(screen.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FloorTwoFrameCopies)->Unit(benchmark::kMicrosecond);

}  // namespace
