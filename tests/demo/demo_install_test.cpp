// cmake --install into a temporary prefix carries the program, the tools, the desktop entry, the icon
// and the demo content of every profile, and the installed program starts on its start picture.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/demo/demo_content.h"
#include "tests/tools/tool_run.h"

namespace {

namespace fs = std::filesystem;

// Installs the build tree into a new scratch prefix for each test, then looks at the result from
// outside. One test checks the files of every profile; the other runs the installed program
// without a screen, lets a script take a snapshot, and compares it with the built title pictures.
// A failed install ends the test in SetUp, before its body runs.
class DemoInstall : public testing::Test {
 protected:
  void SetUp() override {
    testtools::Run install =
        testtools::run(QUELLAR_CMAKE, {"--install", QUELLAR_BINARY_DIR, "--prefix", prefix.path()});
    ASSERT_EQ(install.code, 0) << install.out;
  }
  std::string installed(const std::string& name) const { return prefix / name; }
  demotest::ScratchFolder prefix;
};

TEST_F(DemoInstall, CarriesTheToolsTheDesktopEntryAndTheContentOfEveryProfile) {
  for (std::string file : {"bin/quellar-pack", "bin/quellar-map", "share/applications/quellar.desktop",
                           "share/icons/hicolor/64x64/apps/quellar.png"})
    EXPECT_TRUE(fs::exists(installed(file))) << file;
  for (const char* profile : demotest::kProfiles) {
    std::string folder = installed(std::string("share/quellar/") + profile);
    // The resources are compared byte for byte with the built ones; the other files only have to
    // exist.
    EXPECT_EQ(demotest::readBytes(folder + "/resources.dat"),
              demotest::readBytes(demotest::contentFolder(profile) + "/resources.dat"))
        << profile;
    EXPECT_TRUE(fs::exists(folder + "/data.map")) << profile;
    // Five names in three languages make 15 files for each profile.
    for (const char* lang : demotest::kLanguages)
      for (std::string name : {"lang.", "events.", "history1.", "history2.", "history3."})
        EXPECT_TRUE(fs::exists(folder + "/data/" + name + lang)) << profile << " " << name << lang;
  }
}

TEST_F(DemoInstall, TheInstalledProgramShowsTheStartPicture) {
  if (!fs::exists(std::string(QUELLAR_BINARY_DIR) + "/app/quellar"))
    GTEST_SKIP() << "the festival program (build/app/quellar) is not built in this tree yet";
  std::string program = installed("bin/quellar");
  ASSERT_TRUE(fs::exists(program));
  demotest::ScratchFolder run;
  std::string snapshot = run / "start.png";
  // The script waits before the snapshot to give the start picture time to appear.
  std::string script = run.write("start.txt", "wait 100\nsnapshot " + snapshot + "\n");
  testtools::Run shown = testtools::run(
      program, {"--headless", "--display", "vga", "--script", script, "--config", run / "config"});
  ASSERT_EQ(shown.code, 0) << shown.out;
  demotest::Pixels screen = demotest::readPng(snapshot);
  // An unreadable snapshot has width 0, and reading pixels from it would run past the empty
  // vector.
  ASSERT_GT(screen.width, 0) << snapshot;
  // The start screen shows the title picture of some language right below the navigation bar.
  const int navBar = 52;
  bool found = false;
  // Any of the three titles will do, as the test does not choose the language.
  for (int id : {130, 131, 132}) {
    demotest::Pixels title = demotest::readPng(std::string(QUELLAR_BINARY_DIR) + "/demo/pictures/vga/" +
                                               std::to_string(id) + ".png");
    // This also stops at a title that could not be read: with width 0 the loops below would
    // compare nothing and count it as a match.
    ASSERT_EQ(screen.width, title.width);
    // Samples every seventh row and fifth column, and stops at the first difference. Title row 0
    // is compared with screen row 52, row 7 with 59.
    bool same = true;
    for (int y = 0; y < title.height && same; y += 7)
      for (int x = 0; x < title.width && same; x += 5) same = title.at(x, y) == screen.at(x, navBar + y);
    found = found || same;
  }
  EXPECT_TRUE(found) << "the snapshot " << snapshot << " does not show a start title";
}

}  // namespace
