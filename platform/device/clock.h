// The device's one clock: GetTickCount, timers, message times and the message queue's deadlines all
// read it. It is the display's clock while a display runs (virtual on the headless display), else a
// steady clock from the first call.
#pragma once

#include <cstdint>

namespace plat {

// Milliseconds; GetTickCount answers them modulo 2^32.
int64_t deviceTime();

}  // namespace plat
