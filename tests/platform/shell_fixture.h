// A device for the shell's tests: a screen of a given profile and a display that plays a list of
// steps (input events, checks run while a message loop waits, clock moves) and then asks to close,
// as a user ending the run. A recording window class logs what reaches the program's windows.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/device/device_description.h"
#include "platform/device/display_driver.h"
#include "platform/device/live_objects.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/shell/shell.h"
#include "platform/win_shell.h"
#include "platform/win_window.h"
#include "platform/window/window_manager.h"
#include "tests/support/leak_check.h"

namespace shelltest {

class StepDisplay final : public plat::DisplayDriver {
 public:
  struct Step {
    enum class Kind { Input, Check, Wait } kind = Kind::Input;
    plat::InputEvent event;
    std::function<void()> check;
    int64_t ms = 0;
  };
  std::deque<Step> steps;
  int64_t clock = 0;
  bool busy = false;
  std::string title;
  int w = 480, h = 640, d = 192;

  bool open(const plat::DisplayOptions&, std::string&) override { return true; }
  int width() const override { return w; }
  int height() const override { return h; }
  int dpi() const override { return d; }
  void present(const plat::FramePixels&, std::span<const RECT>) override {}
  bool waitEvent(int64_t deadline, plat::InputEvent& event) override {
    if (steps.empty()) {
      event = plat::InputEvent{};
      event.type = plat::InputEvent::Type::CloseRequest;
      return true;
    }
    Step step = std::move(steps.front());
    steps.pop_front();
    switch (step.kind) {
      case Step::Kind::Input:
        event = step.event;
        return true;
      case Step::Kind::Check: {
        // Steps a check adds come next, before the rest of the list.
        std::deque<Step> rest;
        rest.swap(steps);
        step.check();
        steps.insert(steps.end(), std::make_move_iterator(rest.begin()), std::make_move_iterator(rest.end()));
        event = plat::InputEvent{};  // Wake: let the loop handle what the check posted
        return true;
      }
      case Step::Kind::Wait:
        clock += step.ms;
        (void)deadline;
        return false;
    }
    return false;
  }
  int64_t now() const override { return clock; }
  void setBusy(bool b) override { busy = b; }
  void setTitle(const std::string& t) override { title = t; }
  void wake() override {}
};

struct Received {
  HWND window;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  bool menuOpen;  // a pop-up menu was on the screen when it arrived
};

inline std::vector<Received>& received() {
  static std::vector<Received> log;
  return log;
}

inline bool menuOnScreen() {
  plat::DeviceDescription d;
  plat::describeShell(d);
  return d.popup != nullptr;
}

inline LRESULT CALLBACK recordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_TIMER:
    case WM_PAINT:
      received().push_back({window, message, wParam, lParam, menuOnScreen()});
  }
  return DefWindowProc(window, message, wParam, lParam);
}

// The messages of one kind a window got.
inline std::vector<Received> messages(HWND window, UINT message) {
  std::vector<Received> out;
  for (const Received& r : received())
    if (r.window == window && r.message == message) out.push_back(r);
  return out;
}

class ShellTest : public testing::Test {
 protected:
  StepDisplay* display = nullptr;

  void SetUp() override { start(480, 640, 192); }

  void start(int width, int height, int dpi) {
    auto driver = std::make_unique<StepDisplay>();
    driver->w = width;
    driver->h = height;
    driver->d = dpi;
    display = driver.get();
    plat::setDisplay(std::move(driver));
    plat::screen().resize(width, height, dpi, dpi);
    received().clear();
    leaks_ = std::make_unique<support::LeakCheck>();
    plat::startShell();
  }
  std::unique_ptr<support::LeakCheck> leaks_;

  void TearDown() override {
    plat::stopShell();
    plat::resetWindowManager();
    leaks_->expectNothingLeft();
    plat::setDisplay(nullptr);
  }

  // A visible top-level window of the recording class, of default position and size.
  HWND createWindow(const char16_t* title = u"Main") {
    WNDCLASS windowClass{};
    windowClass.lpfnWndProc = recordingProc;
    windowClass.lpszClassName = u"Recording";
    RegisterClass(&windowClass);
    return CreateWindowEx(0, u"Recording", title, WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                          CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
  }

  // A menu bar for parent: the executable's definition, or empty with SHCMBF_EMPTYBAR. Null on failure.
  static HWND createMenuBar(HWND parent, UINT definition, DWORD flags = 0) {
    SHMENUBARINFO info{};
    info.cbSize = sizeof(info);
    info.hwndParent = parent;
    info.dwFlags = flags;
    info.nToolBarId = definition;
    return SHCreateMenuBar(&info) ? info.hwndMB : nullptr;
  }

  // Sets the text and state of a soft key as the program does, with the handheld's record size.
  static LRESULT setSoftKey(HWND bar, UINT command, const std::u16string& text, BYTE state,
                            UINT size = TBBUTTONINFO_HANDHELD_SIZE) {
    std::u16string buffer = text;
    TBBUTTONINFO info{};
    info.cbSize = size;
    info.dwMask = TBIF_TEXT | TBIF_STATE;
    info.fsState = state;
    info.pszText = buffer.data();
    info.cchText = int(buffer.size() * 2);
    return SendMessage(bar, TB_SETBUTTONINFO, command, LPARAM(&info));
  }

  void input(plat::InputEvent::Type type, int x, int y, unsigned key = 0) {
    StepDisplay::Step step;
    step.event.type = type;
    step.event.x = x;
    step.event.y = y;
    step.event.key = key;
    display->steps.push_back(step);
  }
  void tap(int x, int y) {
    input(plat::InputEvent::Type::StylusDown, x, y);
    input(plat::InputEvent::Type::StylusUp, x, y);
  }
  void tapCentre(const RECT& r) { tap((r.left + r.right) / 2, (r.top + r.bottom) / 2); }
  void key(unsigned vk) {
    input(plat::InputEvent::Type::KeyDown, 0, 0, vk);
    input(plat::InputEvent::Type::KeyUp, 0, 0, vk);
  }
  void then(std::function<void()> check) {
    StepDisplay::Step step;
    step.kind = StepDisplay::Step::Kind::Check;
    step.check = std::move(check);
    display->steps.push_back(step);
  }
  void wait(int64_t ms) {
    StepDisplay::Step step;
    step.kind = StepDisplay::Step::Kind::Wait;
    step.ms = ms;
    display->steps.push_back(step);
  }

  // Runs a message loop until every step is played, then handles what is left.
  void run() {
    plat::runMessageLoop([&] { return display->steps.empty(); });
    pump();
  }

  // Handles every message waiting now, without blocking.
  void pump() {
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  }

  static plat::DeviceDescription shell() {
    plat::DeviceDescription d;
    plat::describeShell(d);
    return d;
  }

  static COLORREF pixel(int x, int y) {
    const uint8_t* p = plat::screen().pixels.at(x, y);
    return RGB(p[2], p[1], p[0]);
  }
};

}  // namespace shelltest
