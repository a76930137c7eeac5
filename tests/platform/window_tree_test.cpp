/*
 * Drives the window calls and compares their effects with the messages the recorder window
 * procedure logged. The usual course is to build a small tree with topWindow() and child(), clear
 * the log, make a call and match the log, often through a filter of message ids. A handler set on
 * rec() can step in on a message: returning true makes its result the answer, returning false lets
 * normal handling go on. Default-sized top-level windows cover 480 by 588 pixels from screen y 52,
 * so coordinates inside them gain 52 on the way to the screen.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "platform/device/device_description.h"
#include "window_fixture.h"

namespace wmtest {
namespace {

using WindowTree = WindowTest;

TEST_F(WindowTree, CreationSendsCreateSizeMoveThenActivatesAVisibleTopLevelWindow) {
  const CREATESTRUCT* seen = nullptr;
  int param = 7;
  rec().handler = [&](HWND, UINT m, WPARAM, LPARAM l, LRESULT&) {
    if (m != WM_CREATE) return false;
    // The structure belongs to the WM_CREATE call, so its fields are read only in here; after
    // creation the pointer is merely tested for having been set.
    seen = reinterpret_cast<const CREATESTRUCT*>(l);
    EXPECT_EQ(seen->lpCreateParams, &param);
    // The default height is already resolved when WM_CREATE arrives: 640 - 52 = 588, not the
    // CW_USEDEFAULT marker.
    EXPECT_EQ(seen->cy, 588);
    return false;
  };
  HWND main = CreateWindowEx(0, u"recorder", u"Main", WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                             CW_USEDEFAULT, nullptr, nullptr, nullptr, &param);
  ASSERT_TRUE(main);
  EXPECT_TRUE(seen);
  rec().handler = nullptr;
  EXPECT_TRUE(matches(rec().log, {{main, WM_CREATE, Via::Sent},
                                  {main, WM_SIZE, Via::Sent, SIZE_RESTORED, MAKELPARAM(480, 588)},
                                  {main, WM_MOVE, Via::Sent, 0, MAKELPARAM(0, 52)},
                                  {main, WM_ACTIVATE, Via::Sent, WA_ACTIVE},
                                  {main, WM_SETFOCUS, Via::Sent}}));
  RECT r;
  GetWindowRect(main, &r);
  EXPECT_EQ((std::vector<LONG>{r.left, r.top, r.right, r.bottom}), (std::vector<LONG>{0, 52, 480, 640}));
  EXPECT_EQ(GetActiveWindow(), main);
  EXPECT_EQ(GetFocus(), main);

  // Defaults mean something else for a child: an empty rectangle at the parent's client origin,
  // hence 0, 52, 0, 52 on the screen. For a child the menu argument carries the control id, here
  // 5.
  HWND c = CreateWindowEx(0, Recorder::kClass, nullptr, WS_CHILD, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                          CW_USEDEFAULT, main, reinterpret_cast<HMENU>(5), nullptr, nullptr);
  GetWindowRect(c, &r);
  EXPECT_EQ((std::vector<LONG>{r.left, r.top, r.right, r.bottom}), (std::vector<LONG>{0, 52, 0, 52}));
  EXPECT_EQ(GetDlgCtrlID(c), 5);
  EXPECT_EQ(GetDlgItem(main, 5), c);
  EXPECT_EQ(GetParent(c), main);
  DestroyWindow(main);
}

TEST_F(WindowTree, CreationFailsCleanly) {
  // Answering -1 to WM_CREATE refuses the window. Creation must then return null and also take
  // back the half-made window, which the live count of 0 checks.
  rec().handler = [](HWND, UINT m, WPARAM, LPARAM, LRESULT& result) {
    result = -1;
    return m == WM_CREATE;
  };
  EXPECT_FALSE(topWindow());  // WM_CREATE answered -1
  EXPECT_EQ(plat::liveWindows(), 0u);
  rec().handler = nullptr;
  EXPECT_FALSE(CreateWindowEx(0, u"NoSuchClass", u"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CANNOT_FIND_WND_CLASS));
  EXPECT_FALSE(rec().create(nullptr, WS_CHILD, RECT{0, 0, 1, 1}));  // a child needs a parent
  // A destroyed handle is not null, so this parent can be refused only by looking the handle up.
  HWND gone = topWindow();
  DestroyWindow(gone);
  EXPECT_FALSE(rec().create(gone, WS_CHILD, RECT{0, 0, 1, 1}));  // a destroyed parent
}

TEST_F(WindowTree, RegisteringAClassTwiceFailsAndNamesCompareWithoutCase) {
  WNDCLASS c{};
  c.lpfnWndProc = DefWindowProc;
  // Differs from the recorder's registered class name only in case, so it counts as the same
  // class.
  c.lpszClassName = u"RECORDER";
  EXPECT_EQ(RegisterClass(&c), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_ALREADY_EXISTS));
  c.lpszClassName = u"Plain";
  // A class without a window procedure is refused, and the refusal must not take the name: the
  // same name registers once a procedure is set.
  c.lpfnWndProc = nullptr;
  EXPECT_EQ(RegisterClass(&c), 0);
  c.lpfnWndProc = DefWindowProc;
  ATOM atom = RegisterClass(&c);
  ASSERT_NE(atom, 0);
  // The atom from RegisterClass stands in for the class name when wrapped by MAKEINTRESOURCE.
  HWND w = CreateWindowEx(0, MAKEINTRESOURCE(atom), u"x", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  ASSERT_TRUE(w);
  // Room for three characters and the terminator: "Plain" is cut to "Pla" and the answer is 3, the
  // characters copied without the terminator.
  WCHAR name[4];
  EXPECT_EQ(GetClassName(w, name, 4), 3);
  EXPECT_EQ(std::u16string(name), u"Pla");
  EXPECT_FALSE(UnregisterClass(u"plain", nullptr));  // still in use
  DestroyWindow(w);
  EXPECT_TRUE(UnregisterClass(u"plain", nullptr));
}

// WM_DESTROY travels down the tree and WM_NCDESTROY comes back up. Each child's subtree is
// finished before its next sibling starts: a and a1 get both messages before b gets its first.
TEST_F(WindowTree, DestroyingSendsDestroyParentFirstAndFreesChildrenFirst) {
  HWND main = topWindow();
  HWND a = child(main, RECT{0, 0, 10, 10});
  HWND a1 = child(a, RECT{0, 0, 5, 5});
  HWND b = child(main, RECT{10, 0, 20, 10});
  // A timer on the deepest window shows that destroying the root also releases what its
  // descendants hold.
  SetTimer(a1, 1, 100, nullptr);
  rec().clear();
  EXPECT_TRUE(DestroyWindow(main));
  std::set<UINT> only{WM_DESTROY, WM_NCDESTROY};
  EXPECT_TRUE(matches(rec().log,
                      {{main, WM_DESTROY},
                       {a, WM_DESTROY},
                       {a1, WM_DESTROY},
                       {a1, WM_NCDESTROY},
                       {a, WM_NCDESTROY},
                       {b, WM_DESTROY},
                       {b, WM_NCDESTROY},
                       {main, WM_NCDESTROY}},
                      only));
  for (HWND h : {main, a, a1, b}) EXPECT_FALSE(IsWindow(h));
  EXPECT_EQ(plat::liveTimers(), 0u);
  EXPECT_FALSE(DestroyWindow(main));
}

// The parent's WM_DESTROY arrives before its children are destroyed, so a handler can still move a
// child out at that point. The walk over the children must therefore look at the list as it is
// after the message, not at a copy made before it.
TEST_F(WindowTree, AChildDetachedDuringItsParentsDestroySurvives) {
  HWND dialog = topWindow(u"Dialog");
  HWND lent = child(dialog, RECT{0, 0, 10, 10});
  rec().handler = [&](HWND w, UINT m, WPARAM, LPARAM, LRESULT&) {
    if (w == dialog && m == WM_DESTROY) SetParent(lent, nullptr);
    return false;
  };
  DestroyWindow(dialog);
  ASSERT_TRUE(IsWindow(lent));
  EXPECT_EQ(GetParent(lent), nullptr);
  EXPECT_TRUE(IsWindowVisible(lent));  // its own flag: still set
  // With no parent the child is not on the display, although its own visible flag is unchanged;
  // isShown and IsWindowVisible differ here.
  EXPECT_FALSE(plat::isShown(*plat::windowObject(lent)));
  DestroyWindow(lent);
}

// With WS_POPUP the window passed as parent becomes the owner. Unlike a child, an owned window
// receives both destroy messages before its owner receives WM_DESTROY.
TEST_F(WindowTree, DestroyingAnOwnerDestroysTheWindowsItOwnsFirst) {
  HWND main = topWindow();
  HWND dialog = rec().create(main, WS_POPUP | WS_VISIBLE, RECT{0, 52, 480, 640}, 0, u"Dialog");
  EXPECT_EQ(GetParent(dialog), main);  // the owner
  EXPECT_EQ(GetWindow(dialog, GW_OWNER), main);
  EXPECT_EQ(GetActiveWindow(), dialog);
  rec().clear();
  DestroyWindow(main);
  EXPECT_TRUE(matches(
      rec().log, {{dialog, WM_DESTROY}, {dialog, WM_NCDESTROY}, {main, WM_DESTROY}, {main, WM_NCDESTROY}},
      {WM_DESTROY, WM_NCDESTROY}));
  EXPECT_FALSE(IsWindow(dialog));
}

TEST_F(WindowTree, SetWindowPosHonoursItsFlagsAndSendsOnlyWhatChanged) {
  HWND main = topWindow();
  HWND w = child(main, RECT{10, 20, 110, 70});
  HWND other = child(main, RECT{0, 0, 5, 5});
  // Rectangles are in the parent's client coordinates. From a start of (10, 20) sized 100 by 50,
  // moving to (1, 2) with the size kept gives right 1 + 100 = 101 and bottom 2 + 50 = 52; resizing
  // to 30 by 40 in place gives 40 and 60.
  struct Case {
    UINT flags;
    RECT expected;
    std::vector<UINT> messages;
  } cases[] = {
      {0, {1, 2, 31, 42}, {WM_SIZE, WM_MOVE}},
      {SWP_NOSIZE, {1, 2, 101, 52}, {WM_MOVE}},
      {SWP_NOMOVE, {10, 20, 40, 60}, {WM_SIZE}},
      {SWP_NOSIZE | SWP_NOMOVE, {10, 20, 110, 70}, {}},
  };
  for (const Case& c : cases) {
    // Puts the window back to the same start for each row, before the log is cleared, so that one
    // case cannot affect the next or leave its messages in the log.
    MoveWindow(w, 10, 20, 100, 50, TRUE);
    rec().clear();
    // SWP_NOZORDER is added to every row so that HWND_TOP has no effect yet; the checks after the
    // loop rely on the siblings still being in creation order, the newest on top.
    SetWindowPos(w, HWND_TOP, 1, 2, 30, 40, c.flags | SWP_NOZORDER);
    RECT r;
    GetWindowRect(w, &r);
    EXPECT_EQ(
        (std::vector<LONG>{r.left, r.top, r.right, r.bottom}),
        (std::vector<LONG>{c.expected.left, c.expected.top + 52, c.expected.right, c.expected.bottom + 52}))
        << "flags " << c.flags;
    std::vector<Expected> expected;
    for (UINT m : c.messages) expected.push_back({w, m, Via::Sent});
    EXPECT_TRUE(matches(rec().log, expected, {WM_SIZE, WM_MOVE})) << "flags " << c.flags;
  }
  // Insert-after top puts it first among its siblings; SWP_NOZORDER keeps the order.
  EXPECT_EQ(GetWindow(main, GW_CHILD), other);
  SetWindowPos(w, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER);
  EXPECT_EQ(GetWindow(main, GW_CHILD), other);
  SetWindowPos(w, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE);
  EXPECT_EQ(GetWindow(main, GW_CHILD), w);
  EXPECT_EQ(GetWindow(w, GW_HWNDNEXT), other);
  SetWindowPos(w, other, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE);  // below other
  EXPECT_EQ(GetWindow(main, GW_CHILD), other);
  DestroyWindow(main);
}

TEST_F(WindowTree, CoordinatesOfNestedWindows) {
  HWND main = topWindow();
  HWND a = child(main, RECT{10, 20, 200, 300});
  HWND b = child(a, RECT{5, 6, 50, 60});
  POINT p{1, 2};
  // The client origin of b on the screen is (10 + 5, 52 + 20 + 6) = (15, 78), so (1, 2) becomes
  // (16, 80). Taking off the origin of a, (10, 72), then leaves (6, 8).
  ClientToScreen(b, &p);
  EXPECT_EQ(p.x, 16);
  EXPECT_EQ(p.y, 80);
  ScreenToClient(a, &p);
  EXPECT_EQ(p.x, 6);
  EXPECT_EQ(p.y, 8);
  RECT r;
  GetClientRect(b, &r);
  EXPECT_EQ((std::vector<LONG>{r.left, r.top, r.right, r.bottom}), (std::vector<LONG>{0, 0, 45, 54}));
  POINT q{0, 0};
  // The answer packs the shift that was applied, x in the low word and y in the high word: 10 + 5
  // = 15 and 20 + 6 = 26. Screen offsets cancel out between two windows of one tree.
  EXPECT_EQ(MapWindowPoints(b, main, &q, 1), MAKELONG(15, 26));
  EXPECT_EQ(q.x, 15);
  DestroyWindow(main);
}

// Positions and sizes at the ends of the integer range clip instead of wrapping: a window stays a
// rectangle, a point converts to the nearest representable one, and an invalidation of everything
// still reaches the children.
TEST_F(WindowTree, AbsurdGeometryClipsInsteadOfOverflowing) {
  HWND main = topWindow();
  HWND w = child(main, RECT{10, 10, 50, 50});
  const int ends[] = {INT_MIN, INT_MAX};
  for (int x : ends)
    for (int size : ends) {
      SetWindowPos(w, nullptr, x, x, size, size, SWP_NOZORDER);
      RECT r;
      GetWindowRect(w, &r);
      EXPECT_LE(r.left, r.right) << x << " " << size;
      EXPECT_LE(r.top, r.bottom) << x << " " << size;
      POINT p{x, x};
      ClientToScreen(w, &p);
      // A sum that wrapped would change sign, so comparing signs is enough to tell clipping from
      // overflow without fixing the exact result.
      EXPECT_EQ(p.x < 0, x < 0) << x << " " << size;
    }
  // Left edge and width are both INT_MAX, so the right edge cannot be represented; creation has to
  // clip it as SetWindowPos does, leaving a width that is not negative.
  HWND far = CreateWindowEx(0, Recorder::kClass, u"", WS_CHILD | WS_VISIBLE, INT_MAX, 0, INT_MAX, 10, main,
                            nullptr, nullptr, nullptr);
  RECT r;
  ASSERT_TRUE(GetClientRect(far, &r));
  EXPECT_GE(r.right, 0);

  // Back to an ordinary 40 by 40 window, with the queue run first, so that the update rectangles
  // read below come from the two InvalidateRect calls.
  MoveWindow(w, 10, 10, 40, 40, FALSE);
  rec().run();
  // Even the width of this rectangle overflows an int, so it has to be clipped to the client area
  // by its edges: 40 by 40 for the child and 480 by 588 for the parent.
  const RECT everything{INT_MIN, INT_MIN, INT_MAX, INT_MAX};
  for (HWND h : {main, w}) InvalidateRect(h, &everything, FALSE);
  EXPECT_TRUE(GetUpdateRect(w, &r, FALSE));
  EXPECT_EQ((std::vector<LONG>{r.left, r.top, r.right, r.bottom}), (std::vector<LONG>{0, 0, 40, 40}));
  EXPECT_TRUE(GetUpdateRect(main, &r, FALSE));
  EXPECT_EQ((std::vector<LONG>{r.left, r.top, r.right, r.bottom}), (std::vector<LONG>{0, 0, 480, 588}));
  DestroyWindow(main);
}

TEST_F(WindowTree, SetParentMovesKeepsThePositionAndRefusesCycles) {
  HWND main = topWindow();
  HWND dialog = rec().create(nullptr, WS_VISIBLE, RECT{0, 100, 480, 640}, 0, u"Dialog");
  HWND view = child(main, RECT{10, 10, 50, 50});
  HWND inner = child(view, RECT{0, 0, 5, 5});
  // SetParent answers the previous parent. The position relative to the parent is kept, so the
  // view moves on the screen: its top is now 100 + 10 = 110.
  EXPECT_EQ(SetParent(view, dialog), main);
  EXPECT_EQ(GetParent(view), dialog);
  RECT r;
  GetWindowRect(view, &r);
  EXPECT_EQ(r.top, 110);
  EXPECT_EQ(GetWindow(main, GW_CHILD), nullptr);
  EXPECT_FALSE(SetParent(view, inner));  // would make a cycle
  EXPECT_FALSE(SetParent(view, view));
  EXPECT_EQ(GetParent(view), dialog);
  EXPECT_EQ(SetParent(view, nullptr), dialog);
  EXPECT_EQ(GetParent(view), nullptr);
  DestroyWindow(dialog);
  EXPECT_TRUE(IsWindow(view));  // detached: no longer the dialog's
  // Null here means that there was no previous parent, not that the call failed; the destroy of
  // main that follows proves the view was attached.
  EXPECT_EQ(SetParent(view, main), nullptr);
  DestroyWindow(main);
  EXPECT_FALSE(IsWindow(view));
}

TEST_F(WindowTree, ShowWindowAnswersThePreviousStateAndVisibilityFollowsAncestors) {
  HWND main = topWindow();
  HWND c = child(main, RECT{0, 0, 5, 5}, 0, WS_CHILD);
  rec().clear();
  // The answer is whether the window was visible before the call, not success. The second call
  // finds it visible already and sends nothing, so the log holds a single WM_SHOWWINDOW.
  EXPECT_FALSE(ShowWindow(c, SW_SHOW));
  EXPECT_TRUE(ShowWindow(c, SW_SHOW));
  EXPECT_TRUE(matches(rec().log, {{c, WM_SHOWWINDOW, Via::Sent, TRUE}}, {WM_SHOWWINDOW}));
  EXPECT_TRUE(IsWindowVisible(c));
  // Hiding the parent leaves the child's own flag set, which is why showing the parent again is
  // enough to bring the child back. With no other window to take over, activation drops to null
  // meanwhile.
  ShowWindow(main, SW_HIDE);
  EXPECT_FALSE(IsWindowVisible(c));
  EXPECT_EQ(GetActiveWindow(), nullptr);
  ShowWindow(main, SW_SHOW);
  EXPECT_TRUE(IsWindowVisible(c));
  EXPECT_EQ(GetActiveWindow(), main);
  DestroyWindow(main);
}

TEST_F(WindowTree, WindowSlotsHoldPointerSizedValues) {
  HWND main = topWindow();
  int object = 0;
  LONG_PTR address = reinterpret_cast<LONG_PTR>(&object);
  // SetWindowLong answers the value it replaces: first 0, then the full address, which would come
  // back damaged if the slot were narrower than a pointer.
  EXPECT_EQ(SetWindowLong(main, GWL_USERDATA, address), 0);
  EXPECT_EQ(GetWindowLong(main, GWL_USERDATA), address);
  EXPECT_EQ(SetWindowLong(main, GWL_USERDATA, 1), address);
  EXPECT_EQ(GetWindowLong(main, GWL_STYLE) & WS_VISIBLE, WS_VISIBLE);
  SetWindowLong(main, GWL_ID, 42);
  EXPECT_EQ(GetWindowLong(main, GWL_ID), 42);
  EXPECT_EQ(GetWindowLong(main, 0), 0);  // no extra bytes in this class
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  // A zero procedure is refused and the old one stays in place, as messages to the window would
  // otherwise have nowhere to go.
  EXPECT_EQ(SetWindowLong(main, GWL_WNDPROC, 0), 0);  // a window keeps a procedure
  EXPECT_TRUE(GetWindowLong(main, GWL_WNDPROC));
  DestroyWindow(main);
}

TEST_F(WindowTree, WindowTextGoesThroughMessagesAndIsCut) {
  HWND main = topWindow(u"Main");
  rec().clear();
  EXPECT_TRUE(SetWindowText(main, u"Quite long"));
  EXPECT_TRUE(matches(rec().log, {{main, WM_SETTEXT, Via::Sent}}));
  // The count includes the terminator, so five places hold "Quit" and the answer is 4. Only the
  // copy is cut: the window still reports all 10 characters, and a count of 0 copies nothing.
  WCHAR buffer[5];
  EXPECT_EQ(GetWindowText(main, buffer, 5), 4);
  EXPECT_EQ(std::u16string(buffer), u"Quit");
  EXPECT_EQ(GetWindowTextLength(main), 10);
  EXPECT_EQ(GetWindowText(main, buffer, 0), 0);
  SetWindowText(main, nullptr);
  EXPECT_EQ(GetWindowTextLength(main), 0);
  DestroyWindow(main);
}

TEST_F(WindowTree, FindWindowMatchesTopLevelClassAndTitleWithoutCase) {
  HWND main = topWindow(u"Главное Окно");
  HWND c = rec().create(main, WS_CHILD, RECT{0, 0, 1, 1}, 0, u"Inner");
  EXPECT_EQ(FindWindow(u"RECORDER", u"главное окно"), main);
  EXPECT_EQ(FindWindow(nullptr, u"Главное Окно"), main);
  // A null class or title matches anything, so either can be searched for alone.
  EXPECT_EQ(FindWindow(Recorder::kClass, nullptr), main);
  EXPECT_EQ(FindWindow(nullptr, u"Inner"), nullptr);  // children are not searched
  EXPECT_EQ(FindWindow(u"Other", nullptr), nullptr);
  SetWindowText(main, u"Ґанок");  // folded as the wide comparisons fold
  EXPECT_EQ(FindWindow(nullptr, u"ґанок"), main);
  (void)c;
  DestroyWindow(main);
}

TEST_F(WindowTree, DescriptionListsTopLevelWindowsAndChildrenBottomToTop) {
  HWND main = topWindow(u"Main");
  HWND a = child(main, RECT{1, 2, 11, 12}, 200);
  HWND hidden = child(main, RECT{0, 0, 5, 5}, 201, WS_CHILD);
  HWND bar = rec().create(nullptr, WS_VISIBLE, RECT{0, 600, 480, 640}, 0, u"Bar");
  // Windows marked as the shell's are left out of the description, so only main is listed although
  // both are top-level and visible.
  plat::windowObject(bar)->shellOwned = true;
  std::vector<plat::WindowDescription> d = plat::describeWindows();
  ASSERT_EQ(d.size(), 1u);
  EXPECT_EQ(d[0].handle, reinterpret_cast<uintptr_t>(main));
  EXPECT_EQ(d[0].className, u"Recorder");
  EXPECT_EQ(d[0].text, u"Main");
  ASSERT_EQ(d[0].children.size(), 2u);
  EXPECT_EQ(d[0].children[0].handle, reinterpret_cast<uintptr_t>(a));
  EXPECT_EQ(d[0].children[0].id, 200);
  // Described rectangles are in screen coordinates: the child's top of 2 plus 52.
  EXPECT_EQ(d[0].children[0].rect.top, 54);
  EXPECT_TRUE(d[0].children[0].shown);
  EXPECT_FALSE(d[0].children[1].visible);
  // Turns the two flags apart: visible is the window's own state and is now true, while shown also
  // needs visible ancestors and stays false once main is hidden.
  ShowWindow(hidden, SW_SHOW);
  ShowWindow(main, SW_HIDE);
  d = plat::describeWindows();
  EXPECT_TRUE(d[0].children[1].visible);
  EXPECT_FALSE(d[0].children[1].shown);
  DestroyWindow(main);
  DestroyWindow(bar);
}

TEST_F(WindowTree, AWindowThatDestroysItselfInACallbackLeavesNothingBroken) {
  // Each row pairs a message with a call that makes the victim receive it. The handler destroys
  // the victim inside that call, so the call must not touch the window after the message returns.
  struct Case {
    UINT trigger;
    std::function<void(HWND victim, HWND other)> act;
  } cases[] = {
      {WM_SHOWWINDOW, [](HWND v, HWND) { ShowWindow(v, SW_HIDE); }},
      {WM_SIZE, [](HWND v, HWND) { MoveWindow(v, 0, 0, 5, 5, TRUE); }},
      {WM_MOVE, [](HWND v, HWND) { SetWindowPos(v, HWND_TOP, 9, 9, 0, 0, SWP_NOSIZE); }},
      {WM_ACTIVATE, [](HWND, HWND o) { SetForegroundWindow(o); }},
      {WM_KILLFOCUS, [](HWND, HWND o) { SetFocus(o); }},
      {WM_ENABLE, [](HWND v, HWND) { EnableWindow(v, FALSE); }},
      {WM_PAINT, [](HWND v, HWND) { UpdateWindow(v); }},
      {WM_ERASEBKGND, [](HWND v, HWND) { UpdateWindow(v); }},
      {WM_SETTEXT, [](HWND v, HWND) { SetWindowText(v, u"x"); }},
      {WM_DESTROY, [](HWND v, HWND) { DestroyWindow(v); }},
  };
  for (const Case& c : cases) {
    HWND other = topWindow(u"Other");
    // Created last, so it is the active window with the focus; the WM_ACTIVATE and WM_KILLFOCUS
    // rows work by taking these away in favour of other.
    HWND victim = topWindow(u"Victim");
    rec().handler = [&](HWND w, UINT m, WPARAM, LPARAM, LRESULT& result) {
      if (w != victim || m != c.trigger) return false;
      DestroyWindow(w);
      result = 0;
      return true;
    };
    // Leaves a pending update with erasing asked for, without which UpdateWindow would send
    // neither WM_ERASEBKGND nor WM_PAINT.
    InvalidateRect(victim, nullptr, TRUE);
    c.act(victim, other);
    rec().handler = nullptr;
    EXPECT_FALSE(IsWindow(victim)) << "message " << c.trigger;
    rec().run();
    DestroyWindow(other);
    EXPECT_EQ(plat::liveWindows(), 0u) << "message " << c.trigger;
  }
  // The handler does not refuse creation here, it removes the window during it; the creating call
  // must notice and answer null instead of a dead handle.
  rec().handler = [](HWND w, UINT m, WPARAM, LPARAM, LRESULT&) {
    if (m == WM_CREATE || m == WM_SIZE) DestroyWindow(w);
    return false;
  };
  EXPECT_FALSE(topWindow());
}

TEST_F(WindowTree, CallsOnNullAndDestroyedHandlesFail) {
  HWND gone = topWindow();
  DestroyWindow(gone);
  HWND foreign = reinterpret_cast<HWND>(static_cast<uintptr_t>(0x30000001));  // a context handle's shape
  // Three ways to be invalid: no handle, a handle whose window is gone, and a value that was never
  // a window's.
  for (HWND bad : {static_cast<HWND>(nullptr), gone, foreign}) {
    RECT r{1, 1, 1, 1};
    POINT p{0, 0};
    WCHAR text[8] = u"x";
    SetLastError(0);
    EXPECT_FALSE(DestroyWindow(bad));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    EXPECT_FALSE(IsWindow(bad));
    EXPECT_FALSE(ShowWindow(bad, SW_SHOW));
    EXPECT_FALSE(IsWindowVisible(bad));
    EXPECT_FALSE(SetWindowPos(bad, HWND_TOP, 0, 0, 1, 1, 0));
    EXPECT_FALSE(MoveWindow(bad, 0, 0, 1, 1, TRUE));
    EXPECT_FALSE(GetClientRect(bad, &r));
    EXPECT_FALSE(GetWindowRect(bad, &r));
    EXPECT_FALSE(ClientToScreen(bad, &p));
    EXPECT_FALSE(SetWindowText(bad, u"t"));
    EXPECT_EQ(GetWindowText(bad, text, 8), 0);
    EXPECT_EQ(SetWindowLong(bad, GWL_USERDATA, 5), 0);
    EXPECT_EQ(GetWindowLong(bad, GWL_USERDATA), 0);
    EXPECT_EQ(GetParent(bad), nullptr);
    EXPECT_EQ(SetParent(bad, nullptr), nullptr);
    EXPECT_EQ(SendMessage(bad, WM_USER, 0, 0), 0);
    // Null has a valid meaning for some calls, such as a thread message here, the screen for
    // GetDC, a timer without a window or clearing the focus. Those calls get the foreign handle in
    // its place.
    EXPECT_FALSE(PostMessage(bad ? bad : foreign, WM_USER, 0, 0));
    EXPECT_FALSE(InvalidateRect(bad, nullptr, TRUE));
    EXPECT_FALSE(UpdateWindow(bad));
    EXPECT_EQ(GetDC(bad ? bad : foreign), nullptr);
    PAINTSTRUCT ps;
    EXPECT_EQ(BeginPaint(bad, &ps), nullptr);
    EXPECT_EQ(SetTimer(bad ? bad : foreign, 1, 10, nullptr), 0u);
    EXPECT_FALSE(KillTimer(bad, 1));
    EXPECT_FALSE(SetForegroundWindow(bad));
    EXPECT_FALSE(EnableWindow(bad, FALSE));
    EXPECT_FALSE(IsWindowEnabled(bad));
    EXPECT_EQ(SetFocus(bad ? bad : foreign), nullptr);
    EXPECT_EQ(GetDlgItem(bad, 1), nullptr);
    EXPECT_EQ(GetClassName(bad, text, 8), 0);
    MSG m;
    // -1 is the error answer, distinct from the 0 that stands for WM_QUIT; a loop testing only for
    // nonzero would run on.
    EXPECT_EQ(GetMessage(&m, bad ? bad : foreign, 0, 0), -1);
  }
}

}  // namespace
}  // namespace wmtest
