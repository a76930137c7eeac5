/*
 * Checks the order in which queued messages, quit requests, input, painting and timers reach a
 * window, and when the screen is presented. A typical test creates recorder windows, queues work
 * or scripts the display, and calls rec().run(), which pumps until the display goes idle or a quit
 * request arrives. It then compares the log with an expected table, filtered to the messages of
 * interest. Creating a window leaves messages and a first paint behind, so tests clear the log or
 * run the loop once before the part they measure. Time is the display's own clock, moved on with
 * wait().
 */
#include <gtest/gtest.h>

#include "window_fixture.h"

namespace wmtest {
namespace {

using MessageQueue = WindowTest;
using Type = plat::InputEvent::Type;

TEST_F(MessageQueue, SentMessagesRunAtOncePostedOnesInOrderWhenTheLoopReachesThem) {
  HWND main = topWindow();
  rec().handler = [&](HWND w, UINT m, WPARAM wp, LPARAM, LRESULT& result) {
    // The recorder logs a message before calling this handler, so the outer message stands in the
    // log ahead of the one sent from inside it.
    if (m == WM_USER + 1) SendMessage(w, WM_USER + 9, wp, 0);  // a send inside a dispatch
    result = 5;
    return m >= WM_USER;
  };
  rec().clear();
  PostMessage(main, WM_USER + 1, 1, 0);
  PostMessage(main, WM_USER + 2, 2, 0);
  // The send overtakes both posted messages and brings back the handler's 5 before the loop has
  // run at all.
  EXPECT_EQ(SendMessage(main, WM_USER + 3, 3, 0), 5);
  EXPECT_TRUE(matches(rec().log, {{main, WM_USER + 3, Via::Sent, 3}}));
  rec().clear();
  EXPECT_TRUE(rec().run());
  // WM_USER + 3 is in the filter although it is not expected, which proves that the sent message
  // is not delivered a second time by the loop.
  EXPECT_TRUE(matches(rec().log,
                      {{main, WM_USER + 1, Via::Posted, 1},
                       {main, WM_USER + 9, Via::Sent, 1},
                       {main, WM_USER + 2, Via::Posted, 2}},
                      {WM_USER + 1, WM_USER + 2, WM_USER + 3, WM_USER + 9}));
  DestroyWindow(main);
}

TEST_F(MessageQueue, PostedThenQuitThenInputThenPaintThenTimers) {
  HWND main = topWindow();
  rec().run();  // the first paint
  SetTimer(main, 1, 10, nullptr);
  display().wait(10);
  // A pushed event stays with the display until the loop reads it. The paint and the timer are
  // already due, so they come first here, unlike the event handed in directly further down.
  display().push(Type::KeyDown, 0, 0, VK_RETURN);
  InvalidateRect(main, nullptr, FALSE);
  rec().clear();
  EXPECT_TRUE(rec().run());
  EXPECT_TRUE(matches(
      rec().log,
      {{main, WM_PAINT, Via::Posted}, {main, WM_TIMER, Via::Posted, 1}, {main, WM_KEYDOWN, Via::Posted}},
      {WM_PAINT, WM_TIMER, WM_KEYDOWN}));
  // Input already read goes before paint and timers.
  plat::handleInputEvent(plat::InputEvent{Type::KeyDown, 0, 0, VK_UP});
  InvalidateRect(main, nullptr, FALSE);
  display().wait(10);
  PostMessage(main, WM_USER, 0, 0);
  rec().clear();
  rec().run();
  EXPECT_TRUE(matches(rec().log,
                      {{main, WM_USER, Via::Posted},
                       {main, WM_KEYDOWN, Via::Posted, VK_UP},
                       {main, WM_PAINT, Via::Posted},
                       {main, WM_TIMER, Via::Posted}},
                      {WM_USER, WM_KEYDOWN, WM_PAINT, WM_TIMER}));
  // The quit request comes after the posted messages before it, before anything else.
  PostMessage(main, WM_USER, 0, 0);
  // The window is invalidated after this, and WM_PAINT is in the filter, so the table shows that
  // the loop ends with code 3 before it paints.
  PostQuitMessage(3);
  InvalidateRect(main, nullptr, FALSE);
  rec().clear();
  int code = 0;
  EXPECT_FALSE(rec().run(&code));
  EXPECT_EQ(code, 3);
  EXPECT_TRUE(matches(rec().log, {{main, WM_USER, Via::Posted}}, {WM_USER, WM_PAINT}));
  KillTimer(main, 1);
  DestroyWindow(main);
}

TEST_F(MessageQueue, TimersFireOnTheDisplaysClockUntilKilled) {
  HWND main = topWindow();
  HWND other = topWindow(u"Other");
  int calls = 0;
  // TIMERPROC is a plain function pointer, so the lambda cannot capture; it reaches the local
  // count through this static pointer.
  static int* counter;
  counter = &calls;
  TIMERPROC proc = [](HWND, UINT, UINT_PTR, DWORD) { ++*counter; };
  SetTimer(main, 1, 100, nullptr);
  SetTimer(other, 1, 150, nullptr);
  // Without a window the given id is not used: the call returns a new one, which is needed later
  // to kill the timer. Its ticks go to the callback and never appear in the log.
  UINT_PTR threadTimer = SetTimer(nullptr, 0, 250, proc);
  EXPECT_NE(threadTimer, 0u);
  SetTimer(main, 2, 0, nullptr);  // below the minimum: 10
  KillTimer(main, 2);
  rec().clear();
  // Main is due at 100, 200 and 300, the other window at 150 and 300, the callback at 250. Merged
  // by time that gives the table below, with main first in the tie at 300. The callback's next
  // tick would be at 500, so it has run once.
  display().wait(300);
  rec().run();
  EXPECT_TRUE(matches(rec().log,
                      {{main, WM_TIMER, Via::Posted, 1},
                       {other, WM_TIMER, Via::Posted, 1},
                       {main, WM_TIMER, Via::Posted, 1},
                       {main, WM_TIMER, Via::Posted, 1},
                       {other, WM_TIMER, Via::Posted, 1}},
                      {WM_TIMER}));
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(display().now(), 300);
  // Setting a timer again restarts it; killing stops it; a destroyed window takes its timers along.
  SetTimer(main, 1, 100, nullptr);
  display().wait(50);
  rec().run();
  // Set at 300, the timer was due at 400; setting it again at 350 moves that to 450. Nothing fires
  // at 449, and one step later it fires together with the other window's timer, due at 450 as
  // well.
  SetTimer(main, 1, 100, nullptr);
  display().wait(99);
  rec().clear();
  rec().run();
  EXPECT_TRUE(matches(rec().log, {}, {WM_TIMER}));
  display().wait(1);
  rec().run();
  EXPECT_TRUE(
      matches(rec().log, {{main, WM_TIMER, Via::Posted}, {other, WM_TIMER, Via::Posted}}, {WM_TIMER}));
  EXPECT_TRUE(KillTimer(main, 1));
  EXPECT_FALSE(KillTimer(main, 1));
  EXPECT_TRUE(KillTimer(nullptr, threadTimer));
  DestroyWindow(other);
  // The other window's timer was never killed by hand, so a count of zero shows that destroying
  // the window removed it.
  EXPECT_EQ(plat::liveTimers(), 0u);
  DestroyWindow(main);
}

TEST_F(MessageQueue, APostedTimerMessageNeverCallsAnAddressItCarries) {
  static bool called = false;
  TIMERPROC proc = [](HWND, UINT, UINT_PTR, DWORD) { called = true; };
  // Id 9 belongs to no timer set here, so the address in lParam must be ignored. The same message
  // does call the procedure once its id is that of a live timer.
  MSG forged{nullptr, WM_TIMER, 9, reinterpret_cast<LPARAM>(proc), 0, {0, 0}};
  DispatchMessage(&forged);
  EXPECT_FALSE(called);
  UINT_PTR id = SetTimer(nullptr, 0, 10, proc);
  forged.wParam = id;
  DispatchMessage(&forged);
  EXPECT_TRUE(called);
  KillTimer(nullptr, id);
}

TEST_F(MessageQueue, PeekMessageLeavesOrTakesAndFilters) {
  HWND a = topWindow(u"A");
  HWND b = topWindow(u"B");
  // Uses up the first paints; otherwise the last peek below would find a paint message instead of
  // an empty queue.
  rec().run();
  PostMessage(a, WM_USER, 0, 0);
  PostMessage(b, WM_USER + 1, 0, 0);
  MSG m;
  EXPECT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(m.hwnd, a);
  // The window filter reaches past the older message for the first window and leaves it queued,
  // which the later peek for WM_USER confirms.
  EXPECT_TRUE(PeekMessage(&m, b, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, static_cast<UINT>(WM_USER + 1));
  EXPECT_FALSE(PeekMessage(&m, nullptr, WM_USER + 1, WM_USER + 1, PM_REMOVE));
  EXPECT_TRUE(PeekMessage(&m, nullptr, WM_USER, WM_USER, PM_REMOVE));
  EXPECT_FALSE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
  DestroyWindow(a);
  DestroyWindow(b);
}

TEST_F(MessageQueue, NestedLoopsShareTheQueueAndPassTheQuitRequestOut) {
  HWND main = topWindow();
  bool done = false;
  bool nestedResult = true;
  rec().handler = [&](HWND w, UINT m, WPARAM, LPARAM, LRESULT&) {
    if (m == WM_USER) {
      // The depth is 0 although a message is being dispatched, because the recorder pumps with its
      // own GetMessage loop; runMessageLoop is what raises it to 1.
      EXPECT_EQ(plat::messageLoopDepth(), 0);
      PostMessage(w, WM_USER + 1, 0, 0);
      plat::runMessageLoop([&] { return done; });
    }
    if (m == WM_USER + 1) {
      EXPECT_EQ(plat::messageLoopDepth(), 1);
      done = true;
    }
    if (m == WM_USER + 2) {
      PostQuitMessage(4);
      // The condition never becomes true, so the quit request alone ends this loop. It answers
      // false and leaves the request for the outer loop, which then returns code 4.
      nestedResult = plat::runMessageLoop([] { return false; });
    }
    return m >= WM_USER;
  };
  PostMessage(main, WM_USER, 0, 0);
  EXPECT_TRUE(rec().run());
  EXPECT_TRUE(done);
  PostMessage(main, WM_USER + 2, 0, 0);
  int code = 0;
  EXPECT_FALSE(rec().run(&code));
  EXPECT_FALSE(nestedResult);
  EXPECT_EQ(code, 4);
  DestroyWindow(main);
}

TEST_F(MessageQueue, CloseRequestsCloseTheTopmostEnabledWindowAndTheDefaultDestroys) {
  HWND main = topWindow();
  HWND dialog = rec().create(main, WS_POPUP | WS_VISIBLE, RECT{0, 52, 480, 640}, 0, u"Dialog");
  EnableWindow(main, FALSE);
  int menuOpen = 1;
  // Answers true for the first request (1 > 0), which uses it up without a WM_CLOSE, and false
  // afterwards. Three requests therefore give two WM_CLOSE messages.
  plat::setCloseHandler([&] { return menuOpen-- > 0; });
  for (int i = 0; i < 3; ++i) display().push(Type::CloseRequest);
  rec().clear();
  rec().handler = [&](HWND w, UINT m, WPARAM, LPARAM, LRESULT&) {
    // Main is disabled while the dialog is up. Enabling it as the dialog is destroyed makes it the
    // target of the third request.
    if (w == dialog && m == WM_DESTROY) EnableWindow(main, TRUE);
    return false;
  };
  int code = 0;
  EXPECT_TRUE(rec().run(&code));
  EXPECT_TRUE(
      matches(rec().log, {{dialog, WM_CLOSE, Via::Posted}, {main, WM_CLOSE, Via::Posted}}, {WM_CLOSE}));
  EXPECT_FALSE(IsWindow(dialog));
  EXPECT_FALSE(IsWindow(main));
}

TEST_F(MessageQueue, TranslateTurnsTypingKeysIntoCharacters) {
  HWND main = topWindow();
  // Return yields a character between its key-down and key-up, since the translated message is
  // queued ahead of waiting input. Left yields none. The key-up lParam 0xC0000001 is a repeat
  // count of 1 with the previous-state and transition bits set.
  display().key(VK_RETURN);
  display().key(VK_LEFT);
  rec().clear();
  rec().run();
  EXPECT_TRUE(matches(rec().log,
                      {{main, WM_KEYDOWN, Via::Posted, VK_RETURN, 1},
                       {main, WM_CHAR, Via::Posted, '\r'},
                       {main, WM_KEYUP, Via::Posted, VK_RETURN, static_cast<LPARAM>(0xC0000001u)},
                       {main, WM_KEYDOWN, Via::Posted, VK_LEFT},
                       {main, WM_KEYUP, Via::Posted, VK_LEFT}},
                      {WM_KEYDOWN, WM_KEYUP, WM_CHAR}));
  DestroyWindow(main);
}

TEST_F(MessageQueue, TheChangedScreenIsPresentedOnceWhenThereIsNothingLeft) {
  HWND main = topWindow();
  rec().run();
  // The first run has already presented the new window, so the test counts from here. One fill
  // adds one present, and a further run with nothing dirty adds none.
  int before = display().presents();
  EXPECT_TRUE(plat::screen().dirty.empty());
  HDC dc = GetDC(main);
  RECT r{0, 0, 10, 10};
  FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  ReleaseDC(main, dc);
  rec().run();
  EXPECT_EQ(display().presents(), before + 1);
  EXPECT_TRUE(plat::screen().dirty.empty());
  rec().run();
  EXPECT_EQ(display().presents(), before + 1);
  DestroyWindow(main);
}

TEST_F(MessageQueue, GdiFlushPresentsAtOnceAndTheLoopHasNothingLeftToPresent) {
  HWND main = topWindow();
  rec().run();
  int before = display().presents();
  HDC dc = GetDC(main);
  RECT r{0, 0, 10, 10};
  FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  ReleaseDC(main, dc);
  EXPECT_TRUE(GdiFlush());
  EXPECT_EQ(display().presents(), before + 1);
  EXPECT_TRUE(plat::screen().dirty.empty());
  // With nothing dirty a flush still succeeds but does not present, so the count stays one higher
  // after this call and the loop.
  EXPECT_TRUE(GdiFlush());
  rec().run();
  EXPECT_EQ(display().presents(), before + 1);
  DestroyWindow(main);
}

TEST_F(MessageQueue, WithoutADisplayTheLoopEndsInsteadOfWaitingForever) {
  plat::setDisplay(nullptr);
  MSG m;
  // The queue is empty and no display can supply events, so a wait could never end; GetMessage
  // answers with WM_QUIT instead.
  EXPECT_EQ(GetMessage(&m, nullptr, 0, 0), FALSE);
  EXPECT_EQ(m.message, static_cast<UINT>(WM_QUIT));
}

}  // namespace
}  // namespace wmtest
