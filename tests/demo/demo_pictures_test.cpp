// The demo's image store and map for each display profile: every picture is there and each fits the
// screen it is drawn on and the layout the program gives it.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "content/event_catalog.h"
#include "tests/demo/demo_content.h"
#include "tools/pack/store_list.h"

namespace {

struct Screen {
  const char* profile;
  int width, height, dpi;
  int layoutClass;
  int scaled(int v) const { return (v * dpi + 48) / 96; }
  // Between the navigation bar and the menu bar.
  int client() const { return height - 2 * scaled(26); }
};

constexpr Screen kScreens[] = {{"qvga", 240, 320, 96, 0},
                               {"vga", 480, 640, 192, 1},
                               {"wvga", 480, 800, 192, 2},
                               {"kiosk", 800, 480, 96, 2},
                               {"totem", 1080, 1920, 432, 2}};

struct Size {
  int w = 0, h = 0;
};

std::map<int, Size> storeSizes(const Screen& s) {
  std::vector<pack::StoreEntry> entries;
  std::string error;
  std::map<int, Size> sizes;
  EXPECT_TRUE(pack::listStore(demotest::contentFolder(s.profile) + "/resources.dat", entries, error))
      << error;
  for (const pack::StoreEntry& e : entries) {
    EXPECT_EQ(e.problem, "") << s.profile << " picture " << e.name;
    sizes[std::stoi(e.name)] = {e.width, e.height};
  }
  return sizes;
}

// A rectangle of the layout lies inside another (a picture placed on the screen, a control on its
// background).
void expectInside(int left, int top, int right, int bottom, int outerRight, int outerBottom,
                  const std::string& what) {
  EXPECT_GE(left, 0) << what;
  EXPECT_GE(top, 0) << what;
  EXPECT_LE(right, outerRight) << what;
  EXPECT_LE(bottom, outerBottom) << what;
}

TEST(DemoPictures, EveryPictureIsThereAtEveryProfile) {
  const int ids[] = {102, 104, 105, 106, 107, 108, 109, 112, 113, 114, 115, 116, 117, 118,
                     119, 120, 122, 123, 124, 125, 126, 127, 128, 129, 130, 131, 132};
  for (const Screen& s : kScreens) {
    std::map<int, Size> sizes = storeSizes(s);
    for (int id : ids) EXPECT_GT(sizes[id].w, 0) << s.profile << " lacks picture " << id;
    EXPECT_EQ(sizes.size(), std::size(ids)) << s.profile;
  }
}

TEST(DemoPictures, BackgroundsFillTheirScreens) {
  for (const Screen& s : kScreens) {
    std::map<int, Size> z = storeSizes(s);
    std::string at = s.profile;
    int client = s.client();
    for (int i = 0; i < 3; ++i) {
      // Start: title, then 129 right below it, down to the bottom; main: title over 104 at the bottom.
      EXPECT_EQ(z[130 + i].w, s.width) << at;
      EXPECT_EQ(z[130 + i].h + z[129].h, client) << at;
      EXPECT_EQ(z[126 + i].w, s.width) << at;
      EXPECT_EQ(z[126 + i].h + z[104].h, client) << at;
    }
    EXPECT_EQ(z[129].w, s.width) << at;
    EXPECT_EQ(z[104].w, s.width) << at;
    // The main buttons copy 104 from sy(77) above their own position: 104 must start exactly there.
    EXPECT_EQ(client - z[104].h, s.scaled(77)) << at;
    for (int id : {105, 106}) {
      EXPECT_EQ(z[id].w, s.width) << at << " " << id;
      EXPECT_EQ(z[id].h, client) << at << " " << id;
    }
    // 116 is centred at sy(33) over the programme background.
    EXPECT_LE(z[116].w, s.width) << at;
    EXPECT_LE(s.scaled(33) + z[116].h, client) << at;
  }
}

TEST(DemoPictures, ButtonsFitTheLayout) {
  for (const Screen& s : kScreens) {
    std::map<int, Size> z = storeSizes(s);
    std::string at = s.profile;
    int W = s.width, client = s.client();
    bool c2 = s.layoutClass == 2;
    for (int pressed : {0, 1}) {
      EXPECT_EQ(z[108].w, z[108 + pressed].w) << at;
      EXPECT_EQ(z[112].h, z[112 + pressed].h) << at;
      EXPECT_EQ(z[114].w, z[114 + pressed].w) << at;
      EXPECT_EQ(z[117].w, z[117 + pressed].w) << at;
      EXPECT_EQ(z[124].w, z[124 + pressed].w) << at;
    }
    // Main screen: three buttons below the title picture, above the bottom.
    int y0 = s.scaled(c2 ? 100 : 80), step = z[108].h + s.scaled(c2 ? 4 : 8);
    EXPECT_GE(y0, z[126].h) << at;
    expectInside((W - z[108].w) / 2, y0, (W + z[108].w) / 2, y0 + 2 * step + z[108].h, W, client,
                 at + " main");
    // History screen: three page buttons.
    y0 = s.scaled(c2 ? 40 : 22);
    step = z[112].h + s.scaled(2);
    expectInside((W - z[112].w) / 2, y0, (W + z[112].w) / 2, y0 + 2 * step + z[112].h, W, client,
                 at + " pages");
    // Programme screen: four day buttons in a row above the day list, on the screen (the smallest
    // screen's reach past the list's right edge, to hold their captions).
    int dayY = s.scaled(c2 ? 17 : 15), listTop = s.scaled(c2 ? 42 : 40),
        listBottom = s.scaled(c2 ? 325 : 250);
    int lastRight = s.scaled(10) + 3 * (z[114].w + s.scaled(1)) + z[114].w;
    expectInside(s.scaled(10), dayY, lastRight, dayY + z[114].h, W, listTop, at + " days");
    EXPECT_LE(listBottom, client) << at;
    // Contacts and about: the close button sits on the plate, where the dialog moves it and where
    // the layout took its background from.
    int plateX = (W - z[102].w) / 2, plateY = (client - z[102].h) / 2;
    const int closeAt[3][2] = {{190, 50}, {180, 70}, {180, 110}};
    int cx = s.scaled(closeAt[s.layoutClass][0]) - plateX, cy = s.scaled(closeAt[s.layoutClass][1]) - plateY;
    expectInside(cx, cy, cx + z[117].w, cy + z[117].h, z[102].w, z[102].h, at + " close button on the plate");
    expectInside(s.scaled(10), s.scaled(15), s.scaled(10) + z[117].w, s.scaled(15) + z[117].h, z[102].w,
                 z[102].h, at + " close button background");
    expectInside(plateX, plateY, plateX + z[102].w, plateY + z[102].h, W, client, at + " plate");
    // The page's text starts sy(30) below the plate's top: below the button, not under it.
    EXPECT_GE(s.scaled(30), cy + z[117].h) << at;
    // Place dialog: its picture holds the event list and its close button, at both of their places.
    int placeBottom = s.scaled(c2 ? 320 : 250);
    EXPECT_EQ(z[120].w, W) << at;
    EXPECT_GE(z[120].h, placeBottom) << at;
    EXPECT_LE(z[120].h, client) << at;
    expectInside(W - s.scaled(30), s.scaled(15), W - s.scaled(30) + z[124].w, s.scaled(15) + z[124].h, W,
                 z[120].h, at + " place close button");
    expectInside(s.scaled(205), s.scaled(15), s.scaled(205) + z[124].w, s.scaled(15) + z[124].h, W, z[120].h,
                 at + " place close button background");
  }
}

TEST(DemoPictures, MapIsLargerThanTheScreenAndHoldsEveryPlace) {
  for (const Screen& s : kScreens) {
    std::map<int, Size> z = storeSizes(s);
    std::string at = s.profile;
    std::string map = demotest::readBytes(demotest::contentFolder(s.profile) + "/data.map");
    ASSERT_GE(map.size(), 8u) << at;
    auto word = [&](int offset) {
      uint32_t v = 0;
      for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<uint8_t>(map[offset + i]);
      return static_cast<int>(v);
    };
    int mapW = word(0), mapH = word(4);
    EXPECT_EQ(map.size(), 8u + size_t(mapW) * mapH * 3) << at;
    EXPECT_GT(mapW, s.width) << at;
    EXPECT_GT(mapH, s.client()) << at;
    // The overview keeps the map's proportions and leaves the map view most of the screen.
    EXPECT_LE(z[107].w * 3, s.width) << at;
    EXPECT_NEAR(double(z[107].w) / z[107].h, double(mapW) / mapH, 0.05) << at;
    for (int id : {119, 122, 123}) EXPECT_LE(z[id].w, s.scaled(32)) << at << " marker " << id;
    EXPECT_LE(z[122].w * 4, z[107].w) << at;
    for (const char* lang : demotest::kLanguages) {
      std::u16string path = demotest::devicePath(demotest::contentFolder(s.profile) + "/data/events." + lang);
      EventCatalog::instance()->load(path.c_str());
      ASSERT_FALSE(EventCatalog::instance()->places().empty()) << at << " " << lang;
      for (const Place& p : EventCatalog::instance()->places()) {
        EXPECT_GT(p.x, s.scaled(20)) << at << " place " << p.id;
        EXPECT_GT(p.y, s.scaled(20)) << at << " place " << p.id;
        EXPECT_LT(p.x, mapW - s.scaled(20)) << at << " place " << p.id;
        EXPECT_LT(p.y, mapH - s.scaled(20)) << at << " place " << p.id;
      }
      EventCatalog::destroyInstance();
    }
  }
}

// Faces and markers are drawn over other pictures: magenta at their corners, none in their middle.
TEST(DemoPictures, PicturesDrawnOverOthersAreMagentaOutsideTheirShape) {
  for (const Screen& s : kScreens) {
    std::string pictures = std::string(QUELLAR_BINARY_DIR) + "/demo/pictures/" + s.profile;
    for (int id : {108, 109, 112, 113, 114, 115, 117, 118, 119, 122, 123, 124, 125, 120, 116}) {
      demotest::Pixels picture = demotest::readPng(pictures + "/" + std::to_string(id) + ".png");
      ASSERT_GT(picture.width, 0) << s.profile << " " << id;
      auto magenta = [&](int x, int y) { return picture.at(x, y) == 0xFF00FF; };
      EXPECT_TRUE(magenta(0, 0)) << s.profile << " " << id;
      EXPECT_TRUE(magenta(picture.width - 1, picture.height - 1)) << s.profile << " " << id;
      EXPECT_TRUE(id == 116 || !magenta(picture.width / 2, picture.height / 2)) << s.profile << " " << id;
    }
  }
}

}  // namespace
