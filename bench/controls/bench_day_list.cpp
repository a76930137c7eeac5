// Painting the day list full of rows on the kiosk's 800x480 screen (80 events, each with a time, a place,
// a two-line short text and a map link), against its floor in the same run: one BitBlt of the list's
// rectangle. Aim: within 10x.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "bench/controls/bench_device.h"
#include "content/event_catalog.h"
#include "content/string_table.h"
#include "controls/day_programme_list_view.h"

namespace {

constexpr int kEvents = 80, kWidth = 800, kHeight = 454;  // the screen below the navigation bar

// Writes the programme of 80 events to a file for the catalogue, loads it and answers the day's ids.
std::vector<int32_t> loadProgramme() {
  std::string xml =
      "<Festival><PoiList><Poi id='1'><Position x='1' y='1'/><Name>Market Square</Name></Poi>"
      "</PoiList><Events>";
  for (int i = 0; i < kEvents; ++i)
    xml += "<Event id='" + std::to_string(i) + "'><Date>18</Date><Time>" + std::to_string(8 + i % 12) +
           ":15-" + std::to_string(9 + i % 12) +
           ":45</Time><POI>1</POI><SmallInfo>Choirs, dances and the town band on the square, with stalls of "
           "the valley's crafts all around it until the evening</SmallInfo><FullInfo>x</FullInfo></Event>";
  xml += "</Events></Festival>";
  std::string path =
      std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/bench_day_list.xml";
  std::ofstream(path, std::ios::binary) << xml;
  EventCatalog::instance()->load(std::u16string(path.begin(), path.end()).c_str());
  std::vector<int32_t> ids;
  EventCatalog::instance()->selectEvents(-1, 18, ids);
  std::remove(path.c_str());
  return ids;
}

struct ListOnScreen {
  HWND parent = nullptr;
  DayProgrammeListView list;
  HBITMAP backdrop = nullptr;
  ListOnScreen() {
    std::vector<int32_t> ids = loadProgramme();
    parent = benchParentWindow();
    list.create(u"lv", parent, nullptr, 20, WS_CHILD | WS_VISIBLE);
    list.setRect(0, 0, kWidth, kHeight);
    HDC screen = GetDC(nullptr);
    backdrop = CreateCompatibleBitmap(screen, kWidth, kHeight);
    ReleaseDC(nullptr, screen);
    list.setBackground(backdrop, RECT{0, 0, kWidth, kHeight});
    list.setEvents(ids, 0);
  }
  ~ListOnScreen() {
    list.destroyWindow();
    DestroyWindow(parent);
    DeleteObject(backdrop);
    EventCatalog::destroyInstance();
    StringTable::destroyInstance();
  }
};

void DayListPaint(benchmark::State& state) {
  ListOnScreen s;
  HDC dc = GetDC(s.list.window);
  for (auto _ : state) s.list.onPaint(dc, nullptr);
  ReleaseDC(s.list.window, dc);
  state.counters["rows"] = (kHeight + s.list.itemHeight - 1) / s.list.itemHeight;
}
BENCHMARK(DayListPaint)->Unit(benchmark::kMicrosecond);

void DayListPaintFloorOneBlit(benchmark::State& state) {
  ListOnScreen s;
  HDC dc = GetDC(s.list.window);
  HDC source = CreateCompatibleDC(dc);
  HGDIOBJ previous = SelectObject(source, s.list.background);
  for (auto _ : state) BitBlt(dc, 0, 0, kWidth, kHeight, source, 0, 0, SRCCOPY);
  SelectObject(source, previous);
  DeleteDC(source);
  ReleaseDC(s.list.window, dc);
}
BENCHMARK(DayListPaintFloorOneBlit)->Unit(benchmark::kMicrosecond);

}  // namespace
