// Counts of live objects per kind, each answered by the code that owns the table, for the tests'
// leak checks (device::liveObjects).
#pragma once

#include <cstddef>

namespace plat {

size_t liveWindows();
size_t liveTimers();
size_t liveMenus();
size_t liveKernelHandles();
size_t liveModules();
size_t liveGdiObjects();  // stock objects not counted
size_t liveDeviceContexts();

}  // namespace plat
