// Window and screen contexts: drawing lands in the screen frame buffer at the window's origin, only
// inside the clip region the window manager gives, and is recorded in the screen's dirty region.
#include <gtest/gtest.h>

#include "platform/device/live_objects.h"
#include "platform/gdi/gdi_objects.h"
#include "tests/support/gdi_canvas.h"

namespace {

using plat::Region;
using plat::screen;

constexpr COLORREF kWhite = RGB(255, 255, 255);

COLORREF screenAt(int x, int y) {
  const BYTE* p = screen().pixels.at(x, y);
  return RGB(p[2], p[1], p[0]);
}

std::string screenMask() {
  std::string s;
  for (int y = 0; y < screen().height; ++y) {
    for (int x = 0; x < screen().width; ++x) s += screenAt(x, y) == kWhite ? '.' : '#';
    s += '\n';
  }
  return s;
}

std::string regionMask(const Region& r) {
  std::string s;
  for (int y = 0; y < screen().height; ++y) {
    for (int x = 0; x < screen().width; ++x) s += r.contains(x, y) ? '#' : '.';
    s += '\n';
  }
  return s;
}

// Two visible pieces of a window whose client area starts at (1, 1): a window above covers its middle.
Region twoPieces() {
  Region clip(RECT{1, 1, 4, 4});
  clip.unite(RECT{6, 2, 9, 4});
  return clip;
}

const char* const kTwoPieces =
    "..........\n"
    ".###......\n"
    ".###..###.\n"
    ".###..###.\n"
    "..........\n";

class GdiWindowDC : public testing::Test {
 protected:
  void SetUp() override {
    screen().resize(10, 5, 96, 96);
    EXPECT_EQ(regionMask(screen().dirty), regionMask(Region(RECT{0, 0, 10, 5})));  // dirty as a whole
    EXPECT_EQ(screenMask(), regionMask(Region()));                                 // and white
    screen().dirty.clear();
  }
};

TEST_F(GdiWindowDC, DrawingIsClippedToTheVisibleRegionAndMarkedDirty) {
  HDC dc = plat::createWindowDC(reinterpret_cast<HWND>(1), POINT{1, 1}, twoPieces(), false);
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(GetObjectType(dc), DWORD(OBJ_DC));
  RECT all{-5, -5, 50, 50};
  ASSERT_EQ(FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))), 1);
  EXPECT_EQ(screenMask(), kTwoPieces);
  EXPECT_EQ(regionMask(screen().dirty), kTwoPieces);
  EXPECT_FALSE(DeleteDC(dc));  // not a memory context
  EXPECT_TRUE(plat::destroyWindowDC(dc));
  EXPECT_FALSE(plat::destroyWindowDC(dc));
}

TEST_F(GdiWindowDC, BlitIntoAWindowUsesItsOriginAndClip) {
  Canvas picture(4, 3);
  picture.fill(RGB(0, 0, 1));
  HDC dc = plat::createWindowDC(reinterpret_cast<HWND>(1), POINT{1, 1}, twoPieces(), true);
  ASSERT_TRUE(BitBlt(dc, 4, 0, 4, 3, picture.dc, 0, 0, SRCCOPY));  // screen columns 5..8, rows 1..3
  EXPECT_EQ(screenMask(),
            "..........\n"
            "..........\n"
            "......###.\n"
            "......###.\n"
            "..........\n");
  EXPECT_EQ(regionMask(screen().dirty), screenMask());
  // The window's pixels can be read back (the snapshot of a window's client area).
  Canvas snapshot(3, 2);
  ASSERT_TRUE(BitBlt(snapshot.dc, 0, 0, 3, 2, dc, 4, 1, SRCCOPY));  // screen columns 5..7, rows 2..3
  EXPECT_EQ(snapshot.mask(kWhite), ".##\n.##\n");
  plat::destroyWindowDC(dc);
}

TEST_F(GdiWindowDC, LinesAndPixelsOutsideTheRegionAreDropped) {
  HDC dc = plat::createWindowDC(reinterpret_cast<HWND>(1), POINT{1, 1}, twoPieces(), false);
  MoveToEx(dc, -1, 1, nullptr);
  LineTo(dc, 20, 1);                                         // screen row 2
  EXPECT_EQ(SetPixel(dc, 3, 1, RGB(1, 1, 1)), CLR_INVALID);  // screen (4, 2): covered
  EXPECT_EQ(screenMask(),
            "..........\n"
            "..........\n"
            ".###..###.\n"
            "..........\n"
            "..........\n");
  EXPECT_EQ(regionMask(screen().dirty), screenMask());
  plat::destroyWindowDC(dc);
}

TEST_F(GdiWindowDC, AClipBeyondTheScreenIsCutToIt) {
  HDC dc = plat::createWindowDC(reinterpret_cast<HWND>(1), POINT{8, 3}, Region(RECT{8, 3, 100, 100}), false);
  RECT all{0, 0, 100, 100};
  ASSERT_EQ(FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))), 1);
  EXPECT_EQ(screenMask(),
            "..........\n"
            "..........\n"
            "..........\n"
            "........##\n"
            "........##\n");
  plat::destroyWindowDC(dc);
}

TEST_F(GdiWindowDC, ScreenContextCoversTheWholeFrameBuffer) {
  const size_t before = plat::liveDeviceContexts();
  HDC dc = plat::createScreenDC();
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 10);
  EXPECT_TRUE(BitBlt(dc, 0, 0, 100, 100, nullptr, 0, 0, BLACKNESS));
  EXPECT_EQ(screenMask(), regionMask(Region(RECT{0, 0, 10, 5})));
  // Its clip follows the screen when it changes size.
  screen().resize(12, 2, 96, 96);
  EXPECT_TRUE(BitBlt(dc, 0, 0, 100, 100, nullptr, 0, 0, BLACKNESS));
  EXPECT_EQ(screenMask(), "############\n############\n");
  // Memory contexts made from it are memory contexts like any other.
  HDC memory = CreateCompatibleDC(dc);
  EXPECT_EQ(GetObjectType(memory), DWORD(OBJ_MEMDC));
  DeleteDC(memory);
  EXPECT_TRUE(plat::destroyWindowDC(dc));
  EXPECT_EQ(plat::liveDeviceContexts(), before);
}

TEST_F(GdiWindowDC, MarkDrawnIgnoresMemoryContextsAndClipsToTheRegion) {
  Canvas memory(4, 4);
  plat::DrawTarget t;
  ASSERT_TRUE(plat::drawTarget(memory.dc, t));
  plat::markDrawn(t, RECT{0, 0, 4, 4});
  EXPECT_TRUE(screen().dirty.empty());

  HDC dc = plat::createWindowDC(reinterpret_cast<HWND>(1), POINT{1, 1}, twoPieces(), false);
  ASSERT_TRUE(plat::drawTarget(dc, t));
  plat::markDrawn(t, RECT{0, 0, 10, 3});
  EXPECT_EQ(regionMask(screen().dirty),
            "..........\n"
            ".###......\n"
            ".###..###.\n"
            "..........\n"
            "..........\n");
  plat::destroyWindowDC(dc);
}

}  // namespace
