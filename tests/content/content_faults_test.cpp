// Content files as they are found in the field: on a read-only file system, and replaced or truncated
// while the program runs. Both read the demo content of the build tree.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <string>

#include "content/event_catalog.h"
#include "content/image_cache.h"
#include "content/string_table.h"
#include "platform/win_gdi.h"
#include "tests/support/leak_check.h"
#include "tests/support/ordinary_user.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

const std::string kDemo = std::string(QUELLAR_BINARY_DIR) + "/demo/qvga";

// Every file under the folder with its size and last change.
std::map<std::string, std::pair<uintmax_t, fs::file_time_type>> listing(const std::string& folder) {
  std::map<std::string, std::pair<uintmax_t, fs::file_time_type>> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    files[entry.path().string()] = {entry.is_regular_file() ? entry.file_size() : 0, entry.last_write_time()};
  return files;
}

class ContentFaults : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::exists(kDemo + "/resources.dat")) << "no demo content in " << kDemo;
    // The store and the texts; the map file is the map view's (tested with it).
    fs::create_directories(content_);
    fs::copy(kDemo + "/resources.dat", content_ + "/resources.dat");
    fs::copy(kDemo + "/data", content_ + "/data", fs::copy_options::recursive);
  }
  void TearDown() override {
    ImageCache::destroyInstance();
    EventCatalog::destroyInstance();
    StringTable::destroyInstance();
    leaks.expectNothingLeft();
  }
  std::u16string device(const std::string& name) const { return folder_.device("content/" + name); }

  // Reads pictures of the open store, an events file and a language file as the program does.
  void readEverything() {
    ImageCache* cache = ImageCache::instance();
    for (int id : {102, 106, 114}) {
      HBITMAP picture = cache->acquire(id);
      BITMAP b{};
      EXPECT_TRUE(picture && GetObject(picture, sizeof b, &b) && b.bmWidth > 0) << "picture " << id;
      cache->release(picture);
    }
    EventCatalog::instance()->load(device("data/events.en").c_str());
    EXPECT_FALSE(EventCatalog::instance()->places().empty());
    StringTable::instance()->load(device("data/lang.en").c_str());
    const char16_t* key = u"menu";
    EXPECT_NE(StringTable::instance()->lookup(key), key) << "the language file gave no text";
  }

  support::TempFolder folder_;
  std::string content_ = folder_ / "content";
  support::LeakCheck leaks;
};

TEST_F(ContentFaults, AReadOnlyContentFolderIsReadAndNothingIsWritten) {
  for (const auto& entry : fs::recursive_directory_iterator(content_))
    fs::permissions(entry.path(), entry.is_directory() ? fs::perms(0555) : fs::perms(0444));
  fs::permissions(content_, fs::perms(0555));
  fs::permissions(folder_.path(), fs::perms(0755));
  const auto before = listing(content_);
  bool ran = support::asOrdinaryUser([&] {
    EXPECT_NE(geteuid(), 0u);
    ImageCache::instance()->open(device("resources.dat").c_str());
    readEverything();
    ImageCache::destroyInstance();
  });
  if (!ran) GTEST_SKIP() << "root could not become an ordinary user, and root ignores file modes";
  EXPECT_EQ(listing(content_), before);
}

TEST_F(ContentFaults, AStoreTruncatedOrReplacedWhileOpenKeepsGivingItsPictures) {
  ImageCache* cache = ImageCache::instance();
  cache->open(device("resources.dat").c_str());
  ASSERT_NE(cache->module(), nullptr);
  // Truncated in place, then replaced by another file of the same name, as an update would.
  fs::resize_file(content_ + "/resources.dat", 0);
  folder_.write("content/resources.dat", std::string(4096, 'x'));
  readEverything();
}

}  // namespace
