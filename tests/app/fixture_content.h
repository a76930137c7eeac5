// Small festival content that the program's tests build for a display: pictures of every id packed by
// quellar-pack, a map made by quellar-map, the language and events files of the three languages and
// the history pages. Every picture is a flat colour with a one-pixel grid, so any shift shows.
#pragma once

#include <string>

namespace apptest {

// A display the tests run on, with the height of its navigation bar and of its menu bar (26 pixels at
// 96 dpi, so 52 at 192), worked out by hand as the tests' expected lengths are.
struct Display {
  int width, height, dpi;
  int bar;
  std::string option() const;  // "WxH@DPI"
  // The main window's client height: the screen less the navigation bar and the menu bar.
  int clientHeight() const { return height - 2 * bar; }
};

constexpr Display kQvga{240, 320, 96, 26}, kVga{480, 640, 192, 52}, kWvga{480, 800, 192, 52},
    kKiosk{800, 480, 96, 26};

// The colours of the pictures, 0xRRGGBB, for pixel checks.
constexpr unsigned kDayFace = 0x3070B0, kDayFacePressed = 0xD08020;
constexpr unsigned kMainTitle[3] = {0xA01010, 0x10A010, 0x1010A0};

// Heights of the faces that the layout examples use, at every display.
constexpr int kMainFaceHeight = 50;

// Writes the content into folder (made when missing); false with a message when a tool fails.
bool buildFixtureContent(const std::string& folder, const Display& display, std::string& error);

// Twelve events on 18 June at three places (the first and fifth without a place), two on the 19th,
// one on the 20th, none on the 21st.
constexpr int kEventsOnFirstDay = 12;

}  // namespace apptest
