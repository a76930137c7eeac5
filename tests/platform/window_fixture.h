// The fixture of the window-manager tests: a scripted display on a 480x640 screen at 192 dots per inch
// and the recording class; the tear-down fails when windows, timers, contexts or other objects are left.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "message_recorder.h"
#include "platform/device/live_objects.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/window/window_manager.h"
#include "scripted_display.h"
#include "tests/support/leak_check.h"

namespace wmtest {

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto d = std::make_unique<ScriptedDisplay>();
    display_ = d.get();
    plat::setDisplay(std::move(d));
    plat::screen().resize(480, 640, 192, 192);
    recorder().registerClass();
    leaks_ = std::make_unique<support::LeakCheck>();
  }
  void TearDown() override {
    recorder().handler = nullptr;
    leaks_->expectNothingLeft();
    plat::resetWindowManager();
    plat::setDisplay(nullptr);
  }

  ScriptedDisplay& display() { return *display_; }
  Recorder& rec() { return recorder(); }
  // A visible top-level window at (0, 52) covering the screen below the navigation bar.
  HWND topWindow(LPCWSTR text = u"Main") {
    return rec().create(nullptr, WS_VISIBLE, RECT{0, 52, 480, 640}, 0, text);
  }
  HWND child(HWND parent, RECT r, int id = 0, DWORD style = WS_CHILD | WS_VISIBLE) {
    return rec().create(parent, style, r, id);
  }

 private:
  ScriptedDisplay* display_ = nullptr;
  std::unique_ptr<support::LeakCheck> leaks_;
};

}  // namespace wmtest
