// Handle tables: live handles resolve, dead and foreign ones never do, also after heavy reuse.
#include "platform/device/handle_table.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using plat::HandleTable;
using plat::HandleTag;

TEST(HandleTable, DeadAndForeignHandlesAreRefused) {
  HandleTable<int> windows(HandleTag::Window), menus(HandleTag::Menu);
  uintptr_t h = windows.add(std::make_unique<int>(7));
  ASSERT_NE(h, 0u);
  EXPECT_EQ(*windows.get(h), 7);
  EXPECT_EQ(menus.get(h), nullptr);
  // Each value is wrong in its own way: zero, the number after h, h with bit 40 flipped, all bits
  // set, and a fixed number that add did not return. The shift by 40 needs a uintptr_t wider than
  // 40 bits.
  for (uintptr_t bad : {uintptr_t(0), h + 1, h ^ (uintptr_t(1) << 40), ~uintptr_t(0), uintptr_t(0x80000002)})
    EXPECT_EQ(windows.get(bad), nullptr) << bad;
  EXPECT_NE(windows.remove(h), nullptr);
  EXPECT_EQ(windows.get(h), nullptr);
  // The second remove of one handle gives null, so a caller can take the object back only once.
  EXPECT_EQ(windows.remove(h), nullptr);
  EXPECT_EQ(windows.size(), 0u);
}

// A context made and deleted every paint must never bring an old handle back.
TEST(HandleTable, AStaleHandleStaysDeadThroughManyReuses) {
  HandleTable<int> table(HandleTag::DeviceContext);
  uintptr_t first = table.add(std::make_unique<int>(0));
  table.remove(first);
  std::set<uintptr_t> seen{first};
  // Each round removes its handle before the next add, so one object at most is live. The 299999
  // rounds would wrap a 16-bit reuse counter (65536 values) four times.
  for (int i = 1; i < 300000; ++i) {
    uintptr_t h = table.add(std::make_unique<int>(i));
    ASSERT_TRUE(seen.insert(h).second) << "handle reused after " << i << " cycles";
    ASSERT_EQ(table.get(first), nullptr);
    table.remove(h);
  }
}

TEST(HandleTable, ForEachVisitsLiveObjectsOnly) {
  HandleTable<int> table(HandleTag::Gdi);
  uintptr_t a = table.add(std::make_unique<int>(1));
  uintptr_t b = table.add(std::make_unique<int>(2));
  table.add(std::make_unique<int>(3));
  table.remove(b);
  int sum = 0;
  table.forEach([&](uintptr_t h, int& v) {
    EXPECT_NE(h, b);
    sum += v;
  });
  // 1 + 3: the removed 2 must not be counted.
  EXPECT_EQ(sum, 4);
  EXPECT_EQ(*table.get(a), 1);
}

}  // namespace
