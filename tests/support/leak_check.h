// Leak checks through device::liveObjects(): take a LeakCheck before the code under test and call
// expectNothingLeft() (or let the object go) after it; every kind of object that is more than before
// fails the test with its name.
#pragma once

#include "platform/device.h"

namespace support {

class LeakCheck {
 public:
  LeakCheck() : before_(device::liveObjects()) {}
  ~LeakCheck() {
    if (!checked_) expectNothingLeft();
  }
  LeakCheck(const LeakCheck&) = delete;
  LeakCheck& operator=(const LeakCheck&) = delete;

  // Counts again from now on (after set-up that keeps objects on purpose).
  void reset() { before_ = device::liveObjects(); }
  void expectNothingLeft();

 private:
  device::LiveObjects before_;
  bool checked_ = false;
};

}  // namespace support
