// The list view and its two event lists: scrolling bounds, the drag rule, the tap rules, the headings,
// and the pixels of the band and the scroll bar.
#include <gtest/gtest.h>

#include "controls/day_programme_list_view.h"
#include "controls/event_row.h"
#include "controls/place_events_list_view.h"
#include "tests/controls/control_fixture.h"
#include "tests/controls/event_fixture.h"

namespace {

using controltest::ControlTest;
using controltest::Picture;
using controltest::Posted;
using controltest::postedTo;

constexpr COLORREF kThumb = RGB(134, 14, 39);
constexpr COLORREF kBackdrop = RGB(250, 250, 240);

class ListViewTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    controltest::loadFestival();
  }
  void TearDown() override {
    controltest::unloadFestival();
    ControlTest::TearDown();
  }
  // The list's window at (0, 0) of the parent, width x height, over a plain backdrop.
  void place(ListView& list, int width, int height) {
    list.create(u"lv", parent, nullptr, 20, WS_CHILD | WS_VISIBLE);
    list.setRect(0, 0, width, height);
    Picture backdrop(width, height);
    backdrop.fill({0, 0, width, height}, kBackdrop);
    list.setBackground(backdrop.release(), RECT{0, 0, width, height});
  }
  // The rows of the thumb's column that are drawn in the thumb's colour: first and last.
  static std::pair<int, int> thumbRows(ListView& list) {
    Picture target(list.width, list.height);
    list.onPaint(target.dc, nullptr);
    int first = -1, last = -1;
    for (int y = 0; y < list.height; ++y) {
      if (target.at(list.width - 4, y) != kThumb) continue;
      if (first < 0) first = y;
      last = y;
    }
    return {first, last};
  }
};

TEST_F(ListViewTest, ScrollingStopsWithTheLastRowsInView) {
  ListView list;
  list.itemHeight = 80;
  place(list, 200, 250);
  EXPECT_EQ(list.visibleRows(), 3);
  list.setItems(10, 0);
  for (int i = 0; i < 20; ++i) list.scrollDown();
  EXPECT_EQ(list.topRow, 7);
  SendMessage(list.window, WM_KEYUP, VK_UP, 0);
  EXPECT_EQ(list.topRow, 6);
  SendMessage(list.window, WM_KEYUP, VK_DOWN, 0);
  EXPECT_EQ(list.topRow, 7);
  for (int i = 0; i < 20; ++i) list.scrollUp();
  EXPECT_EQ(list.topRow, 0);
  list.setTopRow(12, true);  // past the end: up steps back one row at a time, down does nothing
  list.scrollDown();
  EXPECT_EQ(list.topRow, 12);
  list.scrollUp();
  EXPECT_EQ(list.topRow, 11);
}

TEST_F(ListViewTest, ScrollBarOnlyWhenTheRowsDoNotFitWithItsThumbAtTopMiddleAndEnd) {
  ListView list;
  list.itemHeight = 80;
  place(list, 200, 240);
  list.setItems(3, 0);
  EXPECT_EQ(thumbRows(list).first, -1) << "three rows fit: no scroll bar";
  list.scrollDown();
  EXPECT_EQ(list.topRow, 0);
  list.setItems(12, 0);
  // The thumb is 240 * 3 / 12 = 60 rows long, from 240 * topRow / 12; its pen is 3 pixels wide and
  // may reach a pixel past either end.
  auto expectThumb = [&](int topRow, int from, int to) {
    list.setTopRow(topRow, false);
    auto [first, last] = thumbRows(list);
    EXPECT_NEAR(first, from, 1) << topRow;
    EXPECT_NEAR(last, to, 1) << topRow;
  };
  expectThumb(0, 0, 59);
  expectThumb(6, 120, 179);
  expectThumb(9, 180, 239);
}

TEST_F(ListViewTest, DragOfExactlyARowIsATapAndOnePixelMoreScrolls) {
  DayProgrammeListView list;
  place(list, 400, 250);
  list.setEvents({10, 11, 12, 10, 11, 12, 10, 11, 12, 10}, 3);
  drag(list.window, 20, 200, 120);  // up by exactly 80: a tap at y 120, row 1 + 3, 40 into the row
  EXPECT_EQ(list.topRow, 3);
  EXPECT_EQ(postedTo(parent), (std::vector<Posted>{{WM_SHOWEVENT, 11, 0}}));
  drag(list.window, 20, 200, 119);
  EXPECT_EQ(list.topRow, 2) << "lifted above the down point: the previous row";
  drag(list.window, 20, 100, 181);
  EXPECT_EQ(list.topRow, 3);
  EXPECT_EQ(postedTo(parent), std::vector<Posted>{});
  EXPECT_EQ(list.moved, 0);
  list.setItems(2, 0);
  tap(list.window, 20, 200);  // below the last row
  tap(list.window, 20, 150);
  EXPECT_EQ(postedTo(parent), (std::vector<Posted>{{WM_SHOWEVENT, 11, 0}}));
}

TEST_F(ListViewTest, DayProgrammeTapRules) {
  DayProgrammeListView list;
  place(list, 400, 320);
  list.setEvents({10, 11, 12, 99}, 0);
  struct Case {
    int x, y;
    std::vector<Posted> expected;
  } cases[] = {
      {390, 79, {{WM_SHOWEVENTPLACE, 10, 0}}},  // the map link corner
      {321, 61, {{WM_SHOWEVENTPLACE, 10, 0}}},
      {320, 61, {{WM_SHOWEVENT, 10, 0}}},  // just left of the corner: the text
      {390, 60, {{WM_SHOWEVENT, 10, 0}}},  // just above it
      {20, 36, {{WM_SHOWEVENT, 10, 0}}},
      {20, 35, {}},    // within 35 of the row's top
      {390, 159, {}},  // the corner of an event without a place
      {20, 150, {{WM_SHOWEVENT, 11, 0}}},
      {20, 230, {}},                             // no page
      {390, 239, {{WM_SHOWEVENTPLACE, 12, 0}}},  // ... but a place
      {20, 300, {}},                             // an id the catalogue does not know
  };
  for (const Case& c : cases) {
    tap(list.window, c.x, c.y);
    EXPECT_EQ(postedTo(parent), c.expected) << c.x << ", " << c.y;
  }
}

TEST_F(ListViewTest, PlaceListTapsOnTheTextOnlyAndReportsToItsDialog) {
  PlaceEventsListView list;
  place(list, 400, 300);
  list.setEvents({13, 12}, 0);
  HWND dialog = newParent(u"Place");
  SetParent(list.window, dialog);
  for (int y : {5, 32, 102}) tap(list.window, 20, y);
  EXPECT_EQ(postedTo(dialog), std::vector<Posted>{});
  tap(list.window, 20, 33);
  tap(list.window, 390, 69);
  tap(list.window, 20, 110);  // event 12 has no page
  EXPECT_EQ(postedTo(dialog), (std::vector<Posted>{{WM_SHOWEVENT, 13, 0}, {WM_SHOWEVENT, 13, 0}}));
  EXPECT_EQ(postedTo(parent), std::vector<Posted>{});
}

TEST_F(ListViewTest, HeadingsOfBothLists) {
  const EventCatalog& catalog = *EventCatalog::instance();
  WCHAR day[100], placeRow[200];
  formatDayHeading(*catalog.findEvent(10), day, 100);
  EXPECT_EQ(std::u16string(day), u"09:05 - 11:00 P");
  formatDayHeading(*catalog.findEvent(11), day, 100);
  EXPECT_EQ(std::u16string(day), u"") << "no time and no place";
  formatPlaceHeading(*catalog.findEvent(13), placeRow, 200);
  EXPECT_EQ(std::u16string(placeRow), u"19 June 09:05 - 11:00");
  formatPlaceHeading(*catalog.findEvent(11), placeRow, 200);
  EXPECT_EQ(std::u16string(placeRow), u"18 June");
  WCHAR small[8];
  formatDayHeading(*catalog.findEvent(12), small, 8);
  EXPECT_EQ(std::u16string(small), u"12:00 -") << "cut at the buffer";
}

TEST_F(ListViewTest, RowsShowTheBandOverTheBackdropAndUnknownIdsOnlyTheBackdrop) {
  DayProgrammeListView list;
  place(list, 300, 200);
  list.setEvents({10, 99}, 0);
  list.setItems(3, 0);  // one row more than there are ids
  Picture target(300, 200);
  list.onPaint(target.dc, nullptr);
  EXPECT_EQ(target.at(289, 31), kBandColour);
  EXPECT_EQ(target.at(290, 5), kBackdrop) << "the band ends 10 pixels before the right edge";
  EXPECT_EQ(target.at(100, 33), kBackdrop);
  for (int y : {81, 100, 160, 199}) EXPECT_EQ(target.at(100, y), kBackdrop) << "unknown id and past the end";
}

TEST(ListViewDensity, RowsBuiltBeforeTheDisplayTakeItsDensityWhenPlaced) {
  forgetDisplayMeasures();
  DayProgrammeListView day;  // as AppState's lists are: before the device starts
  PlaceEventsListView place;
  EXPECT_EQ(day.itemHeight, 80);
  support::Device vga(device::Profile::Vga);
  controltest::startControls();
  HWND parent = controltest::newParentWindow(u"Parent");
  day.create(u"lv", parent, nullptr, 1, WS_CHILD);
  day.setRect(0, 0, 400, 400);
  place.create(u"lv", parent, nullptr, 2, WS_CHILD);
  place.setRect(0, 0, 400, 400);
  EXPECT_EQ(day.itemHeight, 160);
  EXPECT_EQ(place.itemHeight, 140);
  DestroyWindow(parent);
}

TEST_F(ListViewTest, EmptyAndDegenerateListsDrawWhatTheyCan) {
  DayProgrammeListView empty;
  place(empty, 100, 100);
  empty.setItems(5, 0);  // no ids at all
  tap(empty.window, 10, 50);
  Picture target(100, 100);
  empty.onPaint(target.dc, nullptr);
  ListView flat;
  flat.create(u"lv", parent, nullptr, 1, WS_CHILD | WS_VISIBLE);
  flat.setRect(0, 0, 0, 0);
  flat.setItems(3, 0);
  flat.onPaint(target.dc, nullptr);
  tap(flat.window, 0, 0);
  EXPECT_EQ(postedTo(parent), std::vector<Posted>{});
}

}  // namespace
