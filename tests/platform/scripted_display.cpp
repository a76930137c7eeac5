/*
 * Plays the script one step per waitEvent call: an input event is handed out, while a wait moves
 * the virtual clock and answers false so that the caller can run its timers. With the script
 * empty, the call may block in real time until wake(), which another thread can call. The mutex
 * guards the wake flag alone; the steps and the clock belong to the thread that calls waitEvent.
 */
#include "scripted_display.h"

#include <chrono>

namespace wmtest {

using Type = plat::InputEvent::Type;

void ScriptedDisplay::push(Type type, int x, int y, unsigned key) {
  plat::InputEvent e;
  e.type = type;
  e.x = x;
  e.y = y;
  e.key = key;
  steps_.push_back(Step{e, 0});
}

void ScriptedDisplay::tap(int x, int y) {
  push(Type::StylusDown, x, y);
  push(Type::StylusUp, x, y);
}

void ScriptedDisplay::key(unsigned virtualKey) {
  push(Type::KeyDown, 0, 0, virtualKey);
  push(Type::KeyUp, 0, 0, virtualKey);
}

void ScriptedDisplay::wait(int64_t ms) {
  steps_.push_back(Step{plat::InputEvent{}, ms});
}

bool ScriptedDisplay::waitEvent(int64_t deadline, plat::InputEvent& event) {
  while (!steps_.empty()) {
    Step& step = steps_.front();
    if (step.wait > 0) {
      int64_t target = clock_ + step.wait;
      if (deadline < target) {
        // A deadline already past must not turn the clock back. At clock 100, a wait of 50 and a
        // deadline of 120 stop the clock at 120 and leave 30 in the step.
        int64_t reached = std::max(deadline, clock_);
        step.wait = target - reached;
        clock_ = reached;
        return false;
      }
      clock_ = target;
      steps_.pop_front();
      return false;  // the timers due now fire before the next step
    }
    event = step.event;
    steps_.pop_front();
    return true;
  }
  if (realWaitMs_ > 0) {
    std::unique_lock<std::mutex> guard(lock_);
    // The flag also catches a wake() made before this wait; several requests become one event.
    if (woken_.wait_for(guard, std::chrono::milliseconds(realWaitMs_), [this] { return wakeRequested_; })) {
      wakeRequested_ = false;
      event = plat::InputEvent{};
      event.type = Type::Wake;
      return true;
    }
  }
  PostMessage(nullptr, kIdleMessage, 0, 0);
  return false;
}

void ScriptedDisplay::wake() {
  std::lock_guard<std::mutex> guard(lock_);
  wakeRequested_ = true;
  woken_.notify_all();
}

}  // namespace wmtest
