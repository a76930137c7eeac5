// A display for window-manager tests: a scripted list of input events and clock advances, a virtual
// clock, and a count of what was presented. When the script is used up it posts kIdleMessage to the
// thread and returns without moving the clock, so a test's loop knows everything has been handled.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>

#include "platform/device/display_driver.h"
#include "platform/win_window.h"

namespace wmtest {

constexpr UINT kIdleMessage = WM_APP + 0x3F;

class ScriptedDisplay : public plat::DisplayDriver {
 public:
  ScriptedDisplay(int width = 480, int height = 640, int dpi = 192)
      : width_(width), height_(height), dpi_(dpi) {}

  void push(plat::InputEvent::Type type, int x = 0, int y = 0, unsigned key = 0);
  void tap(int x, int y);
  void key(unsigned virtualKey);
  // The clock moves on by ms; due timers fire on the way.
  void wait(int64_t ms);
  // With no script left, waitEvent blocks up to ms of real time for wake() instead of going idle.
  void waitForWake(int ms) { realWaitMs_ = ms; }

  int presents() const { return presents_; }

  bool open(const plat::DisplayOptions&, std::string&) override { return true; }
  int width() const override { return width_; }
  int height() const override { return height_; }
  int dpi() const override { return dpi_; }
  void present(const plat::FramePixels&, std::span<const RECT>) override { ++presents_; }
  bool waitEvent(int64_t deadline, plat::InputEvent& event) override;
  int64_t now() const override { return clock_; }
  void wake() override;

 private:
  struct Step {
    plat::InputEvent event;
    int64_t wait = 0;  // > 0: a clock advance instead of an event
  };
  int width_, height_, dpi_;
  std::deque<Step> steps_;
  int64_t clock_ = 0;
  int presents_ = 0;
  int realWaitMs_ = 0;
  std::mutex lock_;
  std::condition_variable woken_;
  bool wakeRequested_ = false;
};

}  // namespace wmtest
