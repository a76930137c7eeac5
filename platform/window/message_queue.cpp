// The one message queue: posted messages, input turned into messages, the quit request, paint and
// timers, the GetMessage pump that waits on the display, sending and dispatching, and DefWindowProc.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <vector>

#include "platform/device/clock.h"
#include "platform/device/live_objects.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/system/service_notification.h"
#include "platform/window/window_manager.h"

namespace plat {
namespace {

// A WM_TIMER message is not stored in the queue: take() makes one when it finds a timer with due
// at or before the current device time. A killed timer therefore leaves nothing behind except a
// message the program has already fetched. A window and an id together name one timer.
struct Timer {
  HWND window = nullptr;
  UINT_PTR id = 0;
  UINT elapse = 0;
  TIMERPROC proc = nullptr;
  int64_t due = 0;
};

// Input has its own list so that take() can serve posted messages and the quit request before it.
struct Queue {
  std::deque<MSG> posted;
  std::deque<MSG> input;
  // Quit is a flag and not a queued message, so posted messages that pass the filter still come
  // out first, and a second request only replaces the exit code.
  bool quit = false;
  int quitCode = 0;
  std::vector<Timer> timers;  // in creation order: of two timers due at once the older fires first
  UINT_PTR nextThreadTimer = 1;
  // Number of runMessageLoop() calls now on the stack, kept by DepthGuard.
  int depth = 0;
};

// The object is allocated once and not destroyed, so code that runs during program exit can still
// reach it.
Queue& queue() {
  static Queue& q = *new Queue;
  return q;
}

// A null window matches every message, and min and max both 0 match every id. A window matches
// only its own messages, not those of its children.
struct Filter {
  HWND window;
  UINT min;
  UINT max;
  bool takes(UINT message) const { return (min == 0 && max == 0) || (message >= min && message <= max); }
  bool takes(const MSG& m) const { return (!window || m.hwnd == window) && takes(m.message); }
  bool takes(const Timer& t) const { return (!window || t.window == window) && takes(WM_TIMER); }
};

MSG message(HWND window, UINT id, WPARAM wParam, LPARAM lParam) {
  return MSG{window, id, wParam, lParam, static_cast<DWORD>(deviceTime()), POINT{0, 0}};
}

// Takes the oldest match and leaves skipped messages in their order. Without remove the entry
// stays, so the next call finds it again. When nothing matches, out is untouched.
bool takeFrom(std::deque<MSG>& list, const Filter& filter, bool remove, MSG& out) {
  auto it = std::find_if(list.begin(), list.end(), [&](const MSG& m) { return filter.takes(m); });
  if (it == list.end()) return false;
  out = *it;
  if (remove) list.erase(it);
  return true;
}

// The strict comparison keeps the first of two equal due times, which is the older timer. The
// pointer leads into the vector, so it must be used before a timer is added or erased.
Timer* dueTimer(const Filter& filter, int64_t now) {
  Timer* best = nullptr;
  for (Timer& t : queue().timers)
    if (filter.takes(t) && t.due <= now && (!best || t.due < best->due)) best = &t;
  return best;
}

int64_t nextDeadline(const Filter& filter) {
  int64_t deadline = kNoDeadline;
  for (const Timer& t : queue().timers)
    if (filter.takes(t)) deadline = std::min(deadline, t.due);
  return deadline;
}

// One message by priority, or false when there is none.
bool take(const Filter& filter, bool remove, MSG& out) {
  Queue& q = queue();
  if (takeFrom(q.posted, filter, remove, out)) return true;
  // The quit request ignores the filter, so a loop that waits for one window or one range of
  // messages still ends.
  if (q.quit) {
    out = message(nullptr, WM_QUIT, static_cast<WPARAM>(q.quitCode), 0);
    if (remove) q.quit = false;
    return true;
  }
  if (takeFrom(q.input, filter, remove, out)) return true;
  // WM_PAINT is made from the window's update region and is not removed here, even with remove
  // set. It comes back until painting or validation empties that region.
  if (filter.takes(WM_PAINT)) {
    if (HWND h = nextWindowToPaint(filter.window)) {
      out = message(h, WM_PAINT, 0, 0);
      return true;
    }
  }
  int64_t now = deviceTime();
  if (Timer* t = dueTimer(filter, now)) {
    out = message(t->window, WM_TIMER, t->id, reinterpret_cast<LPARAM>(t->proc));
    // The next due time counts from now, not from the missed one, so late ticks are dropped and
    // not made up. With elapse 100, due 1000 and now 1350, one message comes out and the next is
    // due at 1450.
    if (remove) t->due = now + t->elapse;
    return true;
  }
  return false;
}

// Counts a nested loop for as long as it runs. Exactly kMaxMessageLoopDepth loops may be active;
// one more aborts the program with a message.
struct DepthGuard {
  DepthGuard() {
    if (++queue().depth > kMaxMessageLoopDepth) {
      std::fprintf(stderr, "%s:%d: message loops nested deeper than %d\n", __FILE__, __LINE__,
                   kMaxMessageLoopDepth);
      std::abort();
    }
  }
  ~DepthGuard() { --queue().depth; }
};

}  // namespace

void queueInput(const MSG& msg) {
  queue().input.push_back(msg);
}

void killWindowTimers(HWND window) {
  auto& timers = queue().timers;
  timers.erase(
      std::remove_if(timers.begin(), timers.end(), [&](const Timer& t) { return t.window == window; }),
      timers.end());
}

// The depth is left alone, because each DepthGuard still on the stack takes its own count back.
void resetQueue() {
  Queue& q = queue();
  q.posted.clear();
  q.input.clear();
  q.timers.clear();
  q.quit = false;
  q.quitCode = 0;
  q.nextThreadTimer = 1;
  resetServiceNotification();
}

int messageLoopDepth() {
  return queue().depth;
}

// Runs a nested loop until done() holds, which is tested before each message. Returns false when
// the loop ended by a quit request or an error instead.
bool runMessageLoop(const std::function<bool()>& done) {
  DepthGuard depth;
  MSG msg;
  while (!done()) {
    BOOL got = GetMessage(&msg, nullptr, 0, 0);
    if (got == 0) {
      // GetMessage has consumed the quit request, so it is made again with the same code for the
      // loop outside this one.
      PostQuitMessage(static_cast<int>(msg.wParam));
      return false;
    }
    if (got < 0) return false;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  return true;
}

size_t liveTimers() {
  return queue().timers.size();
}

}  // namespace plat

LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  plat::Window* w = plat::windowObject(window);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  // The procedure runs at once on the caller's stack, ahead of everything queued. It may destroy
  // the window, so w must not be used after the call.
  return w->proc(window, message, wParam, lParam);
}

BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (window && !plat::windowObject(window)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  plat::Queue& q = plat::queue();
  // The limit counts posted messages only; input goes through queueInput() and is not refused
  // here.
  if (q.posted.size() >= plat::kMaxPostedMessages) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return FALSE;
  }
  q.posted.push_back(plat::message(window, message, wParam, lParam));
  return TRUE;
}

void PostQuitMessage(int exitCode) {
  plat::queue().quit = true;
  plat::queue().quitCode = exitCode;
}

// Returns -1 on an error, 0 for WM_QUIT and nonzero for any other message, so a caller has to test
// for -1 separately.
BOOL GetMessage(MSG* msg, HWND window, UINT filterMin, UINT filterMax) {
  if (!msg || (window && !plat::windowObject(window))) {
    SetLastError(msg ? ERROR_INVALID_WINDOW_HANDLE : ERROR_INVALID_PARAMETER);
    return -1;
  }
  plat::Filter filter{window, filterMin, filterMax};
  for (;;) {
    // Raise requests come before take(), so messages that raising a window posts can be fetched in
    // the same round.
    plat::serviceRaiseRequests();
    plat::notifyServiceManager();
    if (plat::take(filter, true, *msg)) return msg->message != WM_QUIT;
    if (!plat::display()) {  // nothing can ever arrive: end the loop rather than hang
      *msg = plat::message(nullptr, WM_QUIT, 0, 0);
      return FALSE;
    }
    // Nothing is left to hand out, so what was drawn is presented before the wait.
    plat::presentScreen();
    plat::InputEvent event;
    // The wait ends at the earlier of the next matching timer and the next service ping. An event
    // becomes queued input or another action, and the loop then looks again, as it may not have
    // produced a message that passes the filter.
    int64_t deadline = std::min(plat::nextDeadline(filter), plat::nextServicePing());
    if (plat::display()->waitEvent(deadline, event)) plat::handleInputEvent(event);
    // Handling the event can run window procedures, and one of them may have destroyed the window
    // being waited for.
    if (window && !plat::windowObject(window)) return -1;
  }
}

BOOL PeekMessage(MSG* msg, HWND window, UINT filterMin, UINT filterMax, UINT remove) {
  if (!msg || (window && !plat::windowObject(window))) return FALSE;
  plat::serviceRaiseRequests();
  plat::notifyServiceManager();
  return plat::take(plat::Filter{window, filterMin, filterMax}, (remove & PM_REMOVE) != 0, *msg);
}

BOOL TranslateMessage(const MSG* msg) {
  if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_KEYUP)) return FALSE;
  if (msg->message != WM_KEYDOWN) return TRUE;
  WPARAM key = msg->wParam;
  WPARAM character = 0;
  if (key == VK_RETURN || key == VK_ESCAPE || key == VK_BACK || key == VK_TAB || key == VK_SPACE)
    character = key;
  if (key >= '0' && key <= '9') character = key;
  if (key >= 'A' && key <= 'Z') character = key + 32;
  // The character is posted, and posted messages precede input, so WM_CHAR arrives before a key-up
  // already waiting. Letters come out in lower case: 'A' is 65 and gives 97, 'a'.
  if (character) PostMessage(msg->hwnd, WM_CHAR, character, msg->lParam);
  return TRUE;
}

LRESULT DispatchMessage(const MSG* msg) {
  if (!msg) return 0;
  if (msg->message == WM_TIMER && msg->lParam) {
    // Only a procedure that a live timer holds is called, never an address from a posted message.
    TIMERPROC proc = reinterpret_cast<TIMERPROC>(msg->lParam);
    for (const plat::Timer& t : plat::queue().timers) {
      if (t.window == msg->hwnd && t.id == msg->wParam && t.proc == proc) {
        // The callback may add or kill timers and so invalidate this iteration, which is why the
        // function returns right after it.
        proc(msg->hwnd, WM_TIMER, msg->wParam, static_cast<DWORD>(plat::deviceTime()));
        return 0;
      }
    }
    // The timer was killed or given another procedure after the message was fetched, so the
    // message is dropped.
    return 0;
  }
  if (!plat::windowObject(msg->hwnd)) return 0;
  // paintNow() also clears the update region when the procedure did not call BeginPaint.
  if (msg->message == WM_PAINT) return plat::paintNow(msg->hwnd);
  return SendMessage(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  plat::Window* w = plat::windowObject(window);
  if (!w) return 0;
  switch (message) {
    case WM_CLOSE:
      DestroyWindow(window);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      // Beginning and ending the paint erases the background if needed and empties the update
      // region, which stops further WM_PAINT messages.
      if (BeginPaint(window, &paint)) EndPaint(window, &paint);
      return 0;
    }
    case WM_ERASEBKGND: {
      HBRUSH brush = w->windowClass->background;
      // Zero tells BeginPaint that the background was not erased, and it reports that in fErase.
      if (!brush) return 0;
      RECT client{0, 0, w->width(), w->height()};
      FillRect(reinterpret_cast<HDC>(wParam), &client, brush);
      return 1;
    }
    case WM_SETTEXT:
      plat::setWindowTextValue(*w, lParam ? reinterpret_cast<LPCWSTR>(lParam) : u"");
      return TRUE;
    case WM_GETTEXT: {
      LPWSTR buffer = reinterpret_cast<LPWSTR>(lParam);
      if (!buffer || wParam == 0) return 0;
      // wParam counts the terminator too. With a text of 10 units and wParam 5, 4 units are
      // copied, buffer[4] is 0 and the result is 4.
      size_t n = std::min(w->text.size(), static_cast<size_t>(wParam - 1));
      std::copy_n(w->text.begin(), n, buffer);
      buffer[n] = 0;
      return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(w->text.size());
    default:
      return 0;
  }
}

UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC timerProc) {
  if (window && !plat::windowObject(window)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  plat::Queue& q = plat::queue();
  auto it = std::find_if(q.timers.begin(), q.timers.end(),
                         [&](const plat::Timer& t) { return t.window == window && t.id == id; });
  // Without a window, an id that names no existing timer is replaced by a fresh one, so the caller
  // must keep the returned value to kill the timer.
  if (!window && it == q.timers.end()) id = q.nextThreadTimer++;
  UINT period = std::max(elapse, plat::kMinTimerElapse);
  plat::Timer timer{window, id, period, timerProc, plat::deviceTime() + period};
  // Setting an existing timer again restarts its period and keeps its place in the creation order.
  if (it != q.timers.end())
    *it = timer;
  else
    q.timers.push_back(timer);
  return id ? id : 1;
}

BOOL KillTimer(HWND window, UINT_PTR id) {
  auto& timers = plat::queue().timers;
  auto it = std::find_if(timers.begin(), timers.end(),
                         [&](const plat::Timer& t) { return t.window == window && t.id == id; });
  if (it == timers.end()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  timers.erase(it);
  return TRUE;
}
