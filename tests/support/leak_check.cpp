/*
 * Compares the device's counts of live objects with those kept in before_, one expectation for a
 * kind so that a failure names it; a count that fell fails like one that rose.
 */
#include "tests/support/leak_check.h"

#include <gtest/gtest.h>

namespace support {

void LeakCheck::expectNothingLeft() {
  // Keeps the destructor from counting a second time.
  checked_ = true;
  device::LiveObjects now = device::liveObjects();
  EXPECT_EQ(now.windows, before_.windows) << "windows left";
  EXPECT_EQ(now.deviceContexts, before_.deviceContexts) << "device contexts left";
  EXPECT_EQ(now.gdiObjects, before_.gdiObjects) << "pens, brushes, fonts or bitmaps left";
  EXPECT_EQ(now.menus, before_.menus) << "menus left";
  EXPECT_EQ(now.timers, before_.timers) << "timers left";
  EXPECT_EQ(now.kernelHandles, before_.kernelHandles) << "files or mappings left";
  EXPECT_EQ(now.modules, before_.modules) << "modules left";
}

}  // namespace support
