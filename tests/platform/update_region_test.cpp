#include <gtest/gtest.h>

#include <map>

#include "window_fixture.h"

namespace wmtest {
namespace {

struct Painted {
  RECT rcPaint;
  BOOL fErase;
  plat::Region clip;  // screen coordinates
};

class UpdateRegion : public WindowTest {
 protected:
  // Windows paint with BeginPaint/EndPaint; what each saw is kept. eraseAnswer answers WM_ERASEBKGND.
  void paintWith(LRESULT eraseAnswer) {
    rec().handler = [this, eraseAnswer](HWND w, UINT m, WPARAM, LPARAM, LRESULT& result) {
      if (m == WM_ERASEBKGND) {
        result = eraseAnswer;
        return true;
      }
      if (m != WM_PAINT) return false;
      PAINTSTRUCT ps;
      BeginPaint(w, &ps);
      painted[w] = Painted{ps.rcPaint, ps.fErase, plat::deviceContexts().get(ps.hdc)->clip};
      EndPaint(w, &ps);
      return true;
    };
  }
  std::map<HWND, Painted> painted;
};

std::vector<LONG> rect(const RECT& r) {
  return {r.left, r.top, r.right, r.bottom};
}

TEST_F(UpdateRegion, UpdateWindowPaintsParentsFirst) {
  paintWith(1);
  HWND main = topWindow();
  HWND a = child(main, RECT{0, 0, 100, 100});
  HWND a1 = child(a, RECT{10, 10, 20, 20});
  HWND b = child(main, RECT{200, 0, 300, 100});
  rec().run();
  rec().clear();
  for (HWND w : {b, a1, main}) InvalidateRect(w, nullptr, FALSE);
  EXPECT_TRUE(UpdateWindow(main));
  EXPECT_TRUE(matches(rec().log,
                      {{main, WM_PAINT, Via::Sent}, {a1, WM_PAINT, Via::Sent}, {b, WM_PAINT, Via::Sent}},
                      {WM_PAINT, WM_ERASEBKGND}));
  // Nothing is left for the loop.
  rec().clear();
  rec().run();
  EXPECT_TRUE(matches(rec().log, {}, {WM_PAINT}));
  DestroyWindow(main);
}

// Every window clips its children, with or without WS_CLIPCHILDREN, which GetWindowLong still reports as
// created: a parent's invalidation does not reach its children and its paint does not cover them.
TEST_F(UpdateRegion, EveryParentNeitherInvalidatesNorDrawsOverItsChildren) {
  paintWith(1);
  for (LONG clipStyle : {LONG(0), LONG(WS_CLIPCHILDREN)}) {
    HWND main = rec().create(nullptr, WS_VISIBLE | clipStyle, RECT{0, 52, 480, 640});
    HWND c = child(main, RECT{0, 0, 100, 100});
    rec().run();
    rec().clear();
    InvalidateRect(main, nullptr, FALSE);
    UpdateWindow(main);
    EXPECT_TRUE(matches(rec().log, {{main, WM_PAINT}}, {WM_PAINT})) << clipStyle;
    EXPECT_FALSE(painted[main].clip.contains(50, 100)) << clipStyle;
    EXPECT_TRUE(painted[main].clip.contains(150, 100)) << clipStyle;
    EXPECT_EQ(GetWindowLong(main, GWL_STYLE) & WS_CLIPCHILDREN, clipStyle);
    // A part that only the child covers leaves the parent nothing to paint.
    RECT under{10, 10, 20, 20};
    InvalidateRect(main, &under, FALSE);
    EXPECT_FALSE(GetUpdateRect(main, nullptr, FALSE)) << clipStyle;
    EXPECT_FALSE(GetUpdateRect(c, nullptr, FALSE)) << clipStyle;
    DestroyWindow(main);
  }
}

TEST_F(UpdateRegion, EraseIsAskedOnlyWhenRequestedAndTheWindowsAnswerDecides) {
  HWND main = topWindow();
  rec().run();
  struct Case {
    BOOL erase;
    LRESULT answer;
    bool erased;  // WM_ERASEBKGND sent
    BOOL fErase;
  } cases[] = {{FALSE, 1, false, FALSE}, {TRUE, 1, true, FALSE}, {TRUE, 0, true, TRUE}};
  for (const Case& c : cases) {
    paintWith(c.answer);
    rec().clear();
    InvalidateRect(main, nullptr, c.erase);
    UpdateWindow(main);
    std::vector<Expected> expected{{main, WM_PAINT, Via::Sent}};
    if (c.erased) expected.push_back({main, WM_ERASEBKGND, Via::Sent});
    EXPECT_TRUE(matches(rec().log, expected, {WM_PAINT, WM_ERASEBKGND})) << "erase " << c.erase;
    EXPECT_EQ(painted[main].fErase, c.fErase) << "erase " << c.erase << " answer " << c.answer;
  }
  DestroyWindow(main);
}

TEST_F(UpdateRegion, PaintingValidatesEvenWhenNothingIsDrawn) {
  HWND main = topWindow();
  InvalidateRect(main, nullptr, TRUE);
  RECT r;
  EXPECT_TRUE(GetUpdateRect(main, &r, FALSE));
  EXPECT_EQ(rect(r), (std::vector<LONG>{0, 0, 480, 588}));
  PAINTSTRUCT ps;
  ASSERT_TRUE(BeginPaint(main, &ps));
  EndPaint(main, &ps);
  EXPECT_FALSE(GetUpdateRect(main, &r, FALSE));
  // A procedure that answers WM_PAINT without painting gets it once, not forever.
  rec().handler = [](HWND, UINT m, WPARAM, LPARAM, LRESULT&) { return m == WM_PAINT; };
  InvalidateRect(main, nullptr, FALSE);
  rec().clear();
  rec().run();
  EXPECT_TRUE(matches(rec().log, {{main, WM_PAINT, Via::Posted}}, {WM_PAINT}));
  // ValidateRect takes a part out.
  RECT all{0, 0, 480, 588}, top{0, 0, 480, 100};
  InvalidateRect(main, &all, FALSE);
  ValidateRect(main, &top);
  GetUpdateRect(main, &r, FALSE);
  EXPECT_EQ(r.top, 100);
  ValidateRect(main, nullptr);
  EXPECT_FALSE(GetUpdateRect(main, &r, FALSE));
  EXPECT_FALSE(EndPaint(main, &ps));  // already ended
  DestroyWindow(main);
}

TEST_F(UpdateRegion, ContextsAreClippedToAncestorsSiblingsAndWindowsAbove) {
  HWND main = topWindow();
  HWND a = child(main, RECT{0, 0, 100, 100});
  HWND over = child(main, RECT{50, 0, 150, 50});
  HWND clipped = child(main, RECT{100, 100, 200, 200}, 0, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS);
  HWND above = child(main, RECT{150, 150, 250, 250});
  HWND inner = child(a, RECT{90, 90, 200, 200});  // sticks out of its parent
  HWND dialog = rec().create(nullptr, WS_VISIBLE, RECT{0, 400, 480, 640}, 0, u"Dialog");
  struct Case {
    HWND window;
    POINT inside;
    POINT outside;
  } cases[] = {
      {a, {60, 60}, {-1, -1}},                      // over does not clip a: a lacks WS_CLIPSIBLINGS
      {inner, {95, 95 + 52}, {105, 105 + 52}},      // cut by its parent
      {clipped, {120, 120 + 52}, {160, 160 + 52}},  // the sibling above is taken out
      {main, {300, 300}, {300, 450}},               // the top-level window above is taken out
  };
  for (const Case& c : cases) {
    HDC dc = GetDC(c.window);
    const plat::Region& clip = plat::deviceContexts().get(dc)->clip;
    EXPECT_TRUE(clip.contains(c.inside.x, c.inside.y)) << c.window;
    if (c.outside.x >= 0) {
      EXPECT_FALSE(clip.contains(c.outside.x, c.outside.y)) << c.window;
    }
    ReleaseDC(c.window, dc);
  }
  HDC dc = GetDC(a);
  EXPECT_TRUE(plat::deviceContexts().get(dc)->clip.contains(60, 52 + 10));  // under over, no clip siblings
  EXPECT_EQ(ReleaseDC(main, dc), 0);                                        // not main's context
  EXPECT_EQ(ReleaseDC(a, dc), 1);
  // The part of main under the dialog is never invalidated.
  ValidateRect(main, nullptr);
  RECT under{0, 360, 480, 588};
  InvalidateRect(main, &under, FALSE);
  EXPECT_FALSE(GetUpdateRect(main, nullptr, FALSE));
  DestroyWindow(dialog);
  DestroyWindow(main);
  (void)over;
  (void)above;
}

TEST_F(UpdateRegion, ShowingHidingAndMovingRepaintWhatChanged) {
  paintWith(1);
  HWND main = topWindow();
  HWND c = child(main, RECT{0, 0, 100, 100}, 0, WS_CHILD);
  rec().run();
  InvalidateRect(c, nullptr, TRUE);
  rec().clear();
  rec().run();
  EXPECT_TRUE(matches(rec().log, {}, {WM_PAINT}));  // hidden: nothing to paint
  ShowWindow(c, SW_SHOW);
  rec().run();
  EXPECT_TRUE(matches(rec().log, {{c, WM_PAINT}}, {WM_PAINT}));
  rec().clear();
  ShowWindow(c, SW_HIDE);
  rec().run();
  EXPECT_TRUE(matches(rec().log, {{main, WM_PAINT}}, {WM_PAINT}));
  EXPECT_EQ(rect(painted[main].rcPaint), (std::vector<LONG>{0, 0, 100, 100}));
  EXPECT_TRUE(painted[main].fErase == FALSE);  // erased: the answer was 1
  ShowWindow(c, SW_SHOW);
  rec().run();
  rec().clear();
  SetWindowPos(c, HWND_TOP, 200, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  rec().run();
  EXPECT_TRUE(matches(rec().log, {{main, WM_PAINT}, {c, WM_PAINT}}, {WM_PAINT}));
  EXPECT_EQ(rect(painted[main].rcPaint), (std::vector<LONG>{0, 0, 100, 100}));  // only what c uncovered
  rec().clear();
  SetWindowPos(c, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOREDRAW);
  rec().run();
  EXPECT_TRUE(matches(rec().log, {}, {WM_PAINT}));
  DestroyWindow(main);
}

TEST_F(UpdateRegion, PaintReachesTheScreenOnlyWhereTheWindowShows) {
  // Each window fills its whole client area with its own colour on WM_PAINT.
  std::map<HWND, COLORREF> colours;
  rec().handler = [&](HWND w, UINT m, WPARAM, LPARAM, LRESULT&) {
    if (m != WM_PAINT) return m == WM_ERASEBKGND;
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(w, &ps);
    HBRUSH brush = CreateSolidBrush(colours[w]);
    RECT all{-1000, -1000, 1000, 1000};
    FillRect(dc, &all, brush);
    DeleteObject(brush);
    EndPaint(w, &ps);
    return true;
  };
  HWND main = topWindow();
  HWND c = child(main, RECT{10, 10, 60, 60});
  HWND dialog = rec().create(nullptr, WS_VISIBLE, RECT{0, 300, 480, 640}, 0, u"Dialog");
  colours = {{main, RGB(0, 0, 255)}, {c, RGB(255, 0, 0)}, {dialog, RGB(0, 255, 0)}};
  rec().run();
  auto at = [](int x, int y) {
    const BYTE* p = plat::screen().pixels.at(x, y);
    return RGB(p[2], p[1], p[0]);
  };
  EXPECT_EQ(at(5, 51), RGB(255, 255, 255));  // the navigation bar's place: nobody drew there
  EXPECT_EQ(at(5, 60), RGB(0, 0, 255));
  EXPECT_EQ(at(30, 90), RGB(255, 0, 0));  // the child painted after its parent
  EXPECT_EQ(at(100, 400), RGB(0, 255, 0));
  colours[main] = RGB(0, 0, 0);
  InvalidateRect(main, nullptr, FALSE);
  UpdateWindow(main);
  EXPECT_EQ(at(5, 60), RGB(0, 0, 0));
  EXPECT_EQ(at(100, 400), RGB(0, 255, 0));  // main's paint is clipped by the window above
  DestroyWindow(dialog);
  DestroyWindow(main);
}

}  // namespace
}  // namespace wmtest
