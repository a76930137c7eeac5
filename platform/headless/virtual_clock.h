// The headless display's clock: it stands still until the script moves it, so timers fire exactly
// when a script says and runs repeat bit for bit.
#pragma once

#include <cstdint>

namespace plat {

class VirtualClock {
 public:
  int64_t now() const { return now_; }
  // Moves the clock on to t; a time in the past leaves it where it is (the clock never goes back).
  void advanceTo(int64_t t);

 private:
  int64_t now_ = 0;
};

}  // namespace plat
