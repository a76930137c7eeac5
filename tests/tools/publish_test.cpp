// quellar-publish: the live content is a link swapped whole; a source with lint errors is refused
// with the errors printed; a publish killed while it copies leaves the live content as it was; a
// rollback brings the version before back, and only two versions are kept.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include "tests/support/temp_folder.h"
#include "tests/tools/tool_run.h"

namespace {

namespace fs = std::filesystem;
using testtools::run;
using testtools::tool;

const std::string kDemo = std::string(QUELLAR_BINARY_DIR) + "/demo/kiosk";

class PublishTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(kDemo + "/resources.dat")) GTEST_SKIP() << "no demo content built";
  }

  // A copy of the kiosk's demo festival with a file of its own that tells the versions apart.
  std::string source(const std::string& name, const std::string& mark) {
    const std::string path = folder / name;
    fs::copy(kDemo, path, fs::copy_options::recursive);
    folder.write(name + "/mark.txt", mark);
    return path;
  }

  std::string live() const { return folder / "var/content"; }
  std::string liveMark() const { return support::readText(live() + "/mark.txt"); }
  std::string liveTarget() const { return fs::read_symlink(live()).string(); }

  support::TempFolder folder;
};

TEST_F(PublishTest, SwapsTheLinkAndRollsBack) {
  for (const char* mark : {"one", "two", "three"}) {
    testtools::Run r = run(tool("quellar-publish"), {source(mark, mark), live()});
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(liveMark(), mark);
    EXPECT_TRUE(fs::is_symlink(live()));
  }
  // The live version and the one before; "one" is gone.
  EXPECT_EQ(liveTarget(), "content.3");
  EXPECT_FALSE(fs::exists(folder / "var/content.1"));
  // Another user (the kiosk's) can read what was published.
  EXPECT_NE(fs::status(folder / "var/content.3").permissions() & fs::perms::others_exec, fs::perms::none);

  testtools::Run back = run(tool("quellar-publish"), {"--rollback", live()});
  ASSERT_EQ(back.code, 0) << back.out;
  EXPECT_EQ(liveMark(), "two");
  ASSERT_EQ(run(tool("quellar-publish"), {"--rollback", live()}).code, 0);  // and forth again
  EXPECT_EQ(liveMark(), "three");
}

TEST_F(PublishTest, RefusesBadSourcesAndTargets) {
  ASSERT_EQ(run(tool("quellar-publish"), {source("good", "good"), live()}).code, 0);
  const std::string broken = source("broken", "broken");
  folder.write("broken/data/events.en", "\xEF\xBB\xBF<PoiList><Poi id=\"1\">");
  testtools::Run refused = run(tool("quellar-publish"), {broken, live()});
  EXPECT_EQ(refused.code, 1);
  EXPECT_NE(refused.out.find("data/events.en:1:"), std::string::npos) << refused.out;
  EXPECT_NE(refused.out.find("nothing published"), std::string::npos) << refused.out;
  EXPECT_EQ(liveMark(), "good");
  EXPECT_FALSE(fs::exists(folder / "var/content.2"));

  fs::create_directories(folder / "plain/content");
  testtools::Run folderTarget =
      run(tool("quellar-publish"), {source("next", "next"), folder / "plain/content"});
  EXPECT_EQ(folderTarget.code, 1);
  EXPECT_NE(folderTarget.out.find("is not a link"), std::string::npos) << folderTarget.out;

  testtools::Run first = run(tool("quellar-publish"), {"--rollback", folder / "none/content"});
  EXPECT_EQ(first.code, 1);
  EXPECT_NE(first.out.find("not a link"), std::string::npos) << first.out;
}

// A kiosk running on the live link while two publishes swap it (and remove the version it started on)
// keeps running, and reads the new content when it switches its language.
TEST_F(PublishTest, AKioskRunsOnWhileContentIsPublished) {
  ASSERT_EQ(run(tool("quellar-publish"), {source("first", "first"), live()}).code, 0);
  const std::string script =
      folder.write("kiosk.script",
                   "wait 5000\n"
                   "sleep 3000\n"
                   "tap 400 196\n"
                   "softkey right\nkey up\nkey up\nkey up\nkey up\nkey right\nkey down\n"
                   "key return\n"
                   "windows " +
                       (folder / "windows.json") + "\n");
  testtools::Run kiosk;
  std::thread running([&] {
    kiosk = run(std::string(QUELLAR_BINARY_DIR) + "/app/quellar",
                {"--headless", "--display", "kiosk", "--content", live(), "--config", folder / "config",
                 "--script", script});
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(800));
  for (const char* mark : {"second", "third"})
    EXPECT_EQ(run(tool("quellar-publish"), {source(mark, mark), live()}).code, 0);
  running.join();
  EXPECT_EQ(kiosk.code, 0) << kiosk.out;
  EXPECT_NE(support::readText(folder / "windows.json").find("\"windows\""), std::string::npos);
  EXPECT_FALSE(fs::exists(folder / "var/content.1"));
}

// The publisher names every file it copies; once the pipe is full it waits on it, in the middle of its
// copy, and is killed there.
TEST_F(PublishTest, AKilledPublishLeavesTheLiveContentWhole) {
  ASSERT_EQ(run(tool("quellar-publish"), {source("old", "old"), live()}).code, 0);
  const std::string big = source("big", "new");
  for (int i = 0; i < 2000; ++i) folder.write("big/extra/a-file-of-the-organisers-" + std::to_string(i), "x");

  int out[2];
  ASSERT_EQ(pipe(out), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
    close(out[1]);
    const std::string program = tool("quellar-publish");
    std::string target = live();
    execl(program.c_str(), program.c_str(), "--verbose", big.c_str(), target.c_str(), nullptr);
    _exit(127);
  }
  close(out[1]);
  char first[64];
  ASSERT_GT(read(out[0], first, sizeof first), 0);  // it is copying
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  close(out[0]);
  ASSERT_TRUE(WIFSIGNALED(status));

  EXPECT_EQ(liveTarget(), "content.1");
  EXPECT_EQ(liveMark(), "old");
  for (const char* file : {"resources.dat", "data.map", "data/events.en", "data/lang.ge"})
    EXPECT_EQ(fs::file_size(live() + "/" + file), fs::file_size(kDemo + "/" + file)) << file;

  // The next publish clears what the killed one left.
  ASSERT_EQ(run(tool("quellar-publish"), {big, live()}).code, 0);
  EXPECT_EQ(liveMark(), "new");
  for (const fs::directory_entry& e : fs::directory_iterator(folder / "var"))
    EXPECT_EQ(e.path().filename().string().find(".content.incoming"), std::string::npos) << e.path();
}

}  // namespace
