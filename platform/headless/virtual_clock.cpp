/*
 * Keeps the larger of the stored time and the given one.
 */
#include "platform/headless/virtual_clock.h"

namespace plat {

void VirtualClock::advanceTo(int64_t t) {
  if (t > now_) now_ = t;
}

}  // namespace plat
