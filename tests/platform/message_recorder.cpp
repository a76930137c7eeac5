/*
 * Logs the messages that reach windows of the recording class, pumps the queue for tests and
 * compares the log with expected tables. A window procedure is a plain function, so it finds its
 * state through one shared instance. The dispatcher notes the message it is about to hand over,
 * and the procedure compares what arrives with that note to tell posted from sent. The class must
 * be registered before a window is created.
 */
#include "message_recorder.h"

#include <sstream>

#include "scripted_display.h"

namespace wmtest {
namespace {

const char* messageName(UINT m) {
  switch (m) {
// The # operator takes its argument unexpanded, so the text is the message's name even where that
// name is itself a macro. Unlisted messages give null and are printed in hex.
#define NAME(x) \
  case x:       \
    return #x;
    NAME(WM_CREATE)
    NAME(WM_DESTROY)
    NAME(WM_MOVE) NAME(WM_SIZE) NAME(WM_ACTIVATE) NAME(WM_SETFOCUS) NAME(WM_KILLFOCUS) NAME(WM_ENABLE)
        NAME(WM_SETTEXT) NAME(WM_GETTEXT) NAME(WM_GETTEXTLENGTH) NAME(WM_PAINT) NAME(WM_CLOSE) NAME(WM_QUIT)
            NAME(WM_ERASEBKGND) NAME(WM_SHOWWINDOW) NAME(WM_NCDESTROY) NAME(WM_KEYDOWN) NAME(WM_KEYUP)
                NAME(WM_CHAR) NAME(WM_COMMAND) NAME(WM_TIMER) NAME(WM_MOUSEMOVE) NAME(WM_LBUTTONDOWN)
                    NAME(WM_LBUTTONUP)
#undef NAME
                        default : return nullptr;
  }
}

std::string describe(HWND window, UINT message, Via via, std::optional<WPARAM> w, std::optional<LPARAM> l) {
  std::ostringstream s;
  s << "{window " << window << ", ";
  if (const char* name = messageName(message))
    s << name;
  else
    s << "0x" << std::hex << message << std::dec;
  // Via::Any prints nothing here, just as unset parameters are left out below, so a failure shows
  // only what the table demanded.
  s << (via == Via::Sent ? ", sent" : via == Via::Posted ? ", posted" : "");
  if (w) s << ", wParam " << *w;
  if (l) s << ", lParam " << *l;
  return s.str() + "}";
}

// Unset parameters match anything: an entry with just a window, WM_TIMER and Via::Posted accepts
// any timer id.
bool same(const Recorded& r, const Expected& e) {
  return r.window == e.window && r.message == e.message && (e.via == Via::Any || e.via == r.via) &&
         (!e.wParam || *e.wParam == r.wParam) && (!e.lParam || *e.lParam == r.lParam);
}

}  // namespace

Recorder& Recorder::instance() {
  static Recorder r;
  return r;
}

void Recorder::registerClass() {
  WNDCLASS c{};
  c.lpfnWndProc = proc;
  c.lpszClassName = kClass;
  RegisterClass(&c);
  // Handlers often capture a test's locals by reference, so one left from an earlier test must not
  // survive into the next.
  handler = nullptr;
  log.clear();
}

HWND Recorder::create(HWND parent, DWORD style, RECT r, int id, LPCWSTR text) {
  // Turns edges into a size: {0, 52, 480, 640} becomes 480 by 588 at (0, 52). The id travels in
  // the menu argument, as Windows does for child windows.
  return CreateWindowEx(0, kClass, text, style, r.left, r.top, r.right - r.left, r.bottom - r.top, parent,
                        reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
}

LRESULT CALLBACK Recorder::proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Recorder& r = instance();
  const MSG* d = r.dispatching_;
  bool posted = d && d->hwnd == window && d->message == message && d->wParam == wParam && d->lParam == lParam;
  // Cleared before the handler runs, so that an identical message sent from inside it is logged as
  // sent and not as posted.
  r.dispatching_ = nullptr;
  r.log.push_back(Recorded{window, message, wParam, lParam, posted ? Via::Posted : Via::Sent});
  LRESULT result = 0;
  if (r.handler && r.handler(window, message, wParam, lParam, result)) return result;
  return DefWindowProc(window, message, wParam, lParam);
}

LRESULT Recorder::dispatch(const MSG& msg) {
  dispatching_ = &msg;
  LRESULT result = DispatchMessage(&msg);
  // A message may never reach the procedure, such as a timer tick that goes to a callback. Without
  // this the pointer would outlive the caller's message.
  dispatching_ = nullptr;
  return result;
}

bool Recorder::run(int* exitCode) {
  MSG msg;
  while (GetMessage(&msg, nullptr, 0, 0) > 0) {
    // The idle message has no window and is not dispatched; *exitCode stays untouched on this
    // path.
    if (!msg.hwnd && msg.message == kIdleMessage) return true;
    TranslateMessage(&msg);
    dispatch(msg);
  }
  if (exitCode) *exitCode = static_cast<int>(msg.wParam);
  return false;
}

::testing::AssertionResult matches(const std::vector<Recorded>& log, const std::vector<Expected>& expected,
                                   const std::set<UINT>& only) {
  std::vector<Recorded> kept;
  for (const Recorded& r : log)
    if (only.empty() || only.count(r.message)) kept.push_back(r);
  // Runs to the longer of the two lists, so a missing message and an extra one both fail. With
  // three kept and two expected, index 2 reports "nothing more" as expected.
  for (size_t i = 0; i < std::max(kept.size(), expected.size()); ++i) {
    if (i < kept.size() && i < expected.size() && same(kept[i], expected[i])) continue;
    auto failure = ::testing::AssertionFailure() << "message " << i << ": expected ";
    if (i < expected.size()) {
      const Expected& e = expected[i];
      failure << describe(e.window, e.message, e.via, e.wParam, e.lParam);
    } else {
      failure << "nothing more";
    }
    failure << ", got ";
    if (i < kept.size()) {
      const Recorded& r = kept[i];
      failure << describe(r.window, r.message, r.via, r.wParam, r.lParam);
    } else {
      failure << "nothing more";
    }
    return failure;
  }
  return ::testing::AssertionSuccess();
}

}  // namespace wmtest
