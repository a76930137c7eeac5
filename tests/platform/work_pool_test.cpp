// The work pool: every job runs, on any number of threads and when the pool ends undrained, and the
// failure told is the one queued first, whichever thread finishes first.
#include "platform/system/work_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

TEST(WorkPool, RunsEveryJobAndTellsTheFailureQueuedFirst) {
  for (size_t threads : {size_t(1), size_t(4)}) {
    SCOPED_TRACE(threads);
    std::vector<std::atomic<int>> ran(40);
    plat::WorkPool pool(threads);
    for (int i = 0; i < 40; ++i)
      pool.run([i, &ran](std::string& error) {
        // The first failure takes longest, so that on many threads a later one fails before it.
        if (i == 3) std::this_thread::sleep_for(std::chrono::milliseconds(30));
        ++ran[i];
        if (i != 3 && i != 9) return true;
        error = "job " + std::to_string(i);
        return false;
      });
    std::string error;
    EXPECT_FALSE(pool.drain(error));
    EXPECT_EQ(error, "job 3");
    for (int i = 0; i < 40; ++i) EXPECT_EQ(ran[i], 1) << "job " << i;
    EXPECT_TRUE(pool.drain(error)) << "a failure is told once";
    pool.run([](std::string&) { return true; });
    EXPECT_TRUE(pool.drain(error));
  }
}

TEST(WorkPool, EndingRunsWhatIsQueued) {
  std::atomic<int> ran = 0;
  {
    plat::WorkPool pool(2);
    for (int i = 0; i < 10; ++i)
      pool.run([&ran](std::string&) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        ++ran;
        return true;
      });
  }
  EXPECT_EQ(ran, 10);
}

}  // namespace
