// Window-manager tests as message tables: a recording window class logs every message its windows
// receive (sent or posted), and matches() compares the log with an expected table, naming the first
// difference.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <set>
#include <vector>

#include "platform/win_window.h"

namespace wmtest {

enum class Via : uint8_t { Sent, Posted, Any };

struct Recorded {
  HWND window;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  Via via;
};

struct Expected {
  Expected(HWND w, UINT m, Via v = Via::Any) : window(w), message(m), via(v) {}
  Expected(HWND w, UINT m, Via v, WPARAM wp) : window(w), message(m), via(v), wParam(wp) {}
  Expected(HWND w, UINT m, Via v, WPARAM wp, LPARAM lp)
      : window(w), message(m), via(v), wParam(wp), lParam(lp) {}
  HWND window;
  UINT message;
  Via via;
  std::optional<WPARAM> wParam;  // unset: any
  std::optional<LPARAM> lParam;
};

class Recorder {
 public:
  static constexpr const char16_t* kClass = u"Recorder";

  void registerClass();
  // A window of the recording class; a child when parent is given and style has WS_CHILD.
  HWND create(HWND parent, DWORD style, RECT rect, int id = 0, LPCWSTR text = u"");

  // Handles a message instead of DefWindowProc when it answers true (result in the last argument).
  std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT&)> handler;
  std::vector<Recorded> log;
  void clear() { log.clear(); }

  // Dispatches a message taken from the queue, logging it as posted.
  LRESULT dispatch(const MSG& msg);
  // GetMessage loop until the scripted display goes idle; false when WM_QUIT ended it (code in *exitCode).
  bool run(int* exitCode = nullptr);

  static Recorder& instance();

 private:
  static LRESULT CALLBACK proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  const MSG* dispatching_ = nullptr;
};

inline Recorder& recorder() {
  return Recorder::instance();
}

// Compares the log, restricted to the messages in only (empty: all), with the expected table.
::testing::AssertionResult matches(const std::vector<Recorded>& log, const std::vector<Expected>& expected,
                                   const std::set<UINT>& only = {});

}  // namespace wmtest
