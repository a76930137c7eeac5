// Where GetTickCount takes its time from: the display installs its clock, otherwise a steady clock runs.
#pragma once

#include <cstdint>

namespace plat {

// Milliseconds on some clock; GetTickCount answers them modulo 2^32.
typedef int64_t (*ClockSource)();
// Installs the clock (the display, when it opens); null returns to the steady clock.
void setClockSource(ClockSource source);

}  // namespace plat
