// The image cache over a real store: sharing and counting, failed loads that leave nothing behind,
// removal that keeps the other entries in order, and closing that frees everything.
#include "content/image_cache.h"

#include <gtest/gtest.h>
#include <filesystem>

#include <cstdlib>

#include "platform/device.h"
#include "tests/support/leak_check.h"
#include "tests/support/picture_files.h"
#include "tests/support/temp_folder.h"
#include "tools/pack/pe_writer.h"

namespace {

// Runs the ImageCache singleton on a resource module written to a temporary folder, and checks
// which bitmaps exist after each acquire, release, open and close. SetUp opens the store, and
// TearDown destroys the instance before the leak check, so tests may leave bitmaps acquired. This
// helper relies on GetObject answering 0 for a deleted handle, which tells a freed bitmap from one
// that has merely left the entries.
bool alive(HBITMAP bitmap) {
  BITMAP b{};
  return GetObject(bitmap, sizeof b, &b) != 0;
}

class ImageCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The pictures differ in size, so a mixed-up id can be noticed, and both PNG and BMP decoding
    // are covered.
    folder.write("resources.dat",
                 pack::writeResourceModule({{104, testpics::png(testpics::pattern(2, 2))},
                                            {105, testpics::png(testpics::pattern(3, 1))},
                                            {106, testpics::bmp(testpics::pattern(4, 2), 24)}}));
    cache = ImageCache::instance();
    cache->open(folder.device("resources.dat").c_str());
    // A fatal failure in SetUp keeps the test body from running on a cache without a store.
    ASSERT_NE(cache->module(), nullptr);
  }
  void TearDown() override {
    // This has to come before the leak check, or the open module and the cached bitmaps would
    // still be there.
    ImageCache::destroyInstance();
    leaks.expectNothingLeft();
  }
  // Only for ids whose acquire must fail, since a null bitmap is expected here. The variable is
  // set around this single call, so other acquires run without it.
  std::string debugOutputOf(int id) {
    setenv("QUELLAR_DEBUG", "1", 1);
    ::testing::internal::CaptureStderr();
    HBITMAP bitmap = cache->acquire(id);
    std::string text = ::testing::internal::GetCapturedStderr();
    unsetenv("QUELLAR_DEBUG");
    EXPECT_EQ(bitmap, nullptr);
    return text;
  }

  support::LeakCheck leaks;
  support::TempFolder folder;
  // Not owned here: the pointer dangles once destroyInstance has run, and SetUp fetches it anew
  // for each test.
  ImageCache* cache = nullptr;
};

TEST_F(ImageCacheTest, SharedBitmapLivesUntilTheLastRelease) {
  HBITMAP first = cache->acquire(106);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(cache->acquire(106), first);
  EXPECT_EQ(cache->entries().size(), 1u);
  EXPECT_EQ(cache->entries()[0].count, 2);
  // The count goes from 2 to 1, so the bitmap must survive; the next release takes it to 0 and
  // deletes it.
  cache->release(first);
  EXPECT_TRUE(alive(first));
  cache->release(first);
  EXPECT_FALSE(alive(first));
  EXPECT_TRUE(cache->entries().empty());
  // The handle is not compared with the first one, since the system may reuse a freed value; being
  // alive and 4 by 2 shows a real reload.
  HBITMAP again = cache->acquire(106);
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(alive(again));
  BITMAP b{};
  GetObject(again, sizeof b, &b);
  EXPECT_EQ(b.bmWidth, 4);
  EXPECT_EQ(b.bmHeight, 2);
  cache->release(again);
}

TEST_F(ImageCacheTest, FailedLoadLeavesNoEntryAndSaysSoEachTime) {
  HBITMAP kept = cache->acquire(104);
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(debugOutputOf(999), "No memory for load image!\r\n");
  EXPECT_EQ(cache->entries().size(), 1u);
  // Asking again for the same id shows that a failure is not remembered as an entry.
  EXPECT_EQ(debugOutputOf(999), "No memory for load image!\r\n");
  EXPECT_EQ(debugOutputOf(-1), "No memory for load image!\r\n");
  EXPECT_EQ(cache->entries().size(), 1u);
  // Releasing what the cache does not hold changes nothing.
  cache->release(nullptr);
  cache->release(reinterpret_cast<HBITMAP>(0x1234));
  EXPECT_EQ(cache->entries()[0].count, 1);
}

TEST_F(ImageCacheTest, ReleasingTheFirstEntryKeepsTheOthersInOrder) {
  HBITMAP a = cache->acquire(104), b = cache->acquire(105), c = cache->acquire(106);
  // The counts become 1, 2 and 3, so an entry that got another's count when the first was removed
  // would be noticed.
  cache->acquire(105);
  cache->acquire(106);
  cache->acquire(106);
  cache->release(a);
  ASSERT_EQ(cache->entries().size(), 2u);
  EXPECT_EQ(cache->entries()[0].id, 105);
  EXPECT_EQ(cache->entries()[0].bitmap, b);
  EXPECT_EQ(cache->entries()[0].count, 2);
  EXPECT_EQ(cache->entries()[1].id, 106);
  EXPECT_EQ(cache->entries()[1].bitmap, c);
  EXPECT_EQ(cache->entries()[1].count, 3);
  EXPECT_FALSE(alive(a));
  EXPECT_EQ(cache->acquire(105), b);
}

TEST_F(ImageCacheTest, CloseFreesEverythingWhateverTheCounts) {
  HBITMAP a = cache->acquire(104), b = cache->acquire(105);
  cache->acquire(104);
  cache->acquire(104);
  // Picture 104 has count 3 and 105 has count 1; close must delete both without waiting for
  // releases.
  cache->close();
  EXPECT_FALSE(alive(a));
  EXPECT_FALSE(alive(b));
  EXPECT_TRUE(cache->entries().empty());
  EXPECT_EQ(cache->module(), nullptr);
  EXPECT_EQ(device::liveObjects().modules, 0u);
  // Without a store every acquire fails, with the debug line.
  EXPECT_EQ(debugOutputOf(104), "No memory for load image!\r\n");
}

TEST_F(ImageCacheTest, OpenReplacesTheStoreAndAMissingStoreLeavesNone) {
  cache->acquire(104);
  cache->open(folder.device("resources.dat").c_str());
  EXPECT_TRUE(cache->entries().empty());
  // One live module, not two: opening again has to free the previous store first.
  EXPECT_EQ(device::liveObjects().modules, 1u);
  cache->open(folder.device("missing.dat").c_str());
  EXPECT_EQ(cache->module(), nullptr);
  EXPECT_EQ(device::liveObjects().modules, 0u);
  EXPECT_EQ(debugOutputOf(104), "No memory for load image!\r\n");
}

TEST_F(ImageCacheTest, InstanceIsOneUntilDestroyed) {
  EXPECT_EQ(ImageCache::instance(), cache);
  ImageCache::destroyInstance();
  // A second destroy without an instance must do nothing.
  ImageCache::destroyInstance();
  ImageCache* fresh = ImageCache::instance();
  EXPECT_EQ(fresh->module(), nullptr);
  EXPECT_TRUE(fresh->entries().empty());
}

}  // namespace
