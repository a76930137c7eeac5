// The Debian package: cpack writes quellar_<version>_<arch>.deb from the build tree with everything the
// program, the tools and the kiosk need; lintian finds no error in it; unpacked, its programs run, the
// program on the demo content it carries. The desktop entry, the metainfo and the service pass their
// validators. The unpacked kiosk reports its readiness and keeps its watchdog on NOTIFY_SOCKET.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "quellar_version.h"
#include "tests/support/service_manager.h"
#include "tests/support/temp_folder.h"
#include "tests/tools/tool_run.h"

namespace {

using testtools::installed;
using testtools::run;

const std::string kSource = QUELLAR_SOURCE_DIR;

const char* const kPrograms[] = {"quellar",         "quellar-lint", "quellar-tour", "quellar-web",
                                 "quellar-posters", "quellar-pack", "quellar-map",  "quellar-publish"};

std::string architecture() {
  std::string arch = run("dpkg", {"--print-architecture"}).out;
  while (!arch.empty() && arch.back() == '\n') arch.pop_back();
  return arch;
}

TEST(DebianPackage, HoldsWhatItNeedsAndItsProgramsRunUnpacked) {
  if (!installed("dpkg-deb")) GTEST_SKIP() << "no dpkg-deb";
  support::TempFolder folder;
  testtools::Run made = run(
      "sh", {"-c", "cd " + testtools::quote(QUELLAR_BINARY_DIR) + " && " + testtools::quote(QUELLAR_CPACK) +
                       " -G DEB -B " + testtools::quote(folder.path())});
  ASSERT_EQ(made.code, 0) << made.out;
  const std::string deb =
      folder / ("quellar_" + std::string(QUELLAR_VERSION) + "_" + architecture() + ".deb");
  ASSERT_TRUE(std::filesystem::exists(deb)) << made.out;

  ASSERT_EQ(run("dpkg-deb", {"-x", deb, folder / "root"}).code, 0);
  const std::string usr = folder / "root/usr";
  const std::vector<std::string> parts = {"share/quellar/kiosk/resources.dat",
                                          "share/quellar/vga/data/events.en",
                                          "share/applications/quellar.desktop",
                                          "share/metainfo/org.example.quellar.metainfo.xml",
                                          "share/icons/hicolor/48x48/apps/quellar.png",
                                          "share/icons/hicolor/scalable/apps/quellar.svg",
                                          "share/man/man1/quellar.1.gz",
                                          "share/man/man1/quellar-publish.1.gz",
                                          "share/man/man1/quellar-posters.1.gz",
                                          "share/doc/quellar/copyright",
                                          "share/doc/quellar/changelog.gz",
                                          "share/quellar/screenshots/kiosk-main.png",
                                          "lib/systemd/system/quellar-kiosk.service",
                                          "lib/sysusers.d/quellar.conf"};
  for (const std::string& part : parts) EXPECT_TRUE(std::filesystem::exists(usr + "/" + part)) << part;
  testtools::Run control = run("dpkg-deb", {"--field", deb, "Depends"});
  EXPECT_NE(control.out.find("libsdl2"), std::string::npos) << control.out;  // found by dpkg-shlibdeps

  for (const char* program : kPrograms) {
    testtools::Run version = run(usr + "/bin/" + program, {"--version"});
    EXPECT_EQ(version.code, 0) << program;
    EXPECT_NE(version.out.find(QUELLAR_VERSION), std::string::npos) << program << ": " << version.out;
  }
  // The program finds the demo content beside its own folder, as installed.
  folder.write("shot.script", std::string("wait 5000\nsnapshot ") + (folder / "main.png") + "\n");
  testtools::Run shown = run(usr + "/bin/quellar", {"--headless", "--display", "kiosk", "--config",
                                                    folder / "config", "--script", folder / "shot.script"});
  EXPECT_EQ(shown.code, 0) << shown.out;
  EXPECT_TRUE(std::filesystem::exists(folder / "main.png"));
  testtools::Run lint = run(usr + "/bin/quellar-lint", {"--display", "kiosk", usr + "/share/quellar/kiosk"});
  EXPECT_EQ(lint.code, 0) << lint.out;

  // As the service runs it: the kiosk tells the service manager it is up, then keeps its watchdog
  // alive while real time passes.
  {
    support::ServiceManager manager(folder / "notify");
    ASSERT_TRUE(manager.bound());
    std::string script = "wait 5000\n";
    // The display holds the loop through a sleep: a key between them gives it back.
    for (int i = 0; i < 20; ++i) script += "sleep 20\nkey up\n";
    folder.write("kiosk.script", script);
    testtools::Run kiosk =
        run(usr + "/bin/quellar", {"--headless", "--display", "kiosk", "--kiosk", "--config",
                                   folder / "config", "--script", folder / "kiosk.script"});
    EXPECT_EQ(kiosk.code, 0) << kiosk.out;
    std::vector<std::string> messages = manager.received();
    ASSERT_FALSE(messages.empty()) << "nothing on NOTIFY_SOCKET";
    EXPECT_EQ(messages.front(), "READY=1");
    EXPECT_GE(support::count(messages, "WATCHDOG=1"), 2u) << "a ping every 50 ms of 400";
  }

  if (!QUELLAR_LINTIAN) return;
  if (!installed("lintian")) GTEST_SKIP() << "no lintian";
  testtools::Run checked = run("lintian", {"--fail-on", "error", deb});
  EXPECT_EQ(checked.code, 0) << checked.out;
}

TEST(DesktopFiles, PassTheirValidators) {
  struct Check {
    const char* tool;
    std::vector<std::string> args;
  } checks[] = {
      {"desktop-file-validate", {kSource + "/resources/quellar.desktop"}},
      {"appstreamcli",
       {"validate", "--no-net", "--pedantic", kSource + "/resources/org.example.quellar.metainfo.xml"}},
      {"systemd-analyze", {"verify", "--man=no", kSource + "/packaging/quellar-kiosk.service"}},
  };
  for (const Check& c : checks) {
    if (!installed(c.tool)) {
      std::printf("skipped: no %s\n", c.tool);
      continue;
    }
    testtools::Run r = run(c.tool, c.args);
    EXPECT_EQ(r.code, 0) << c.tool << ": " << r.out;
    // desktop-file-validate and systemd-analyze report problems without failing on all of them.
    if (std::string(c.tool) != "appstreamcli") {
      EXPECT_EQ(r.out, "") << c.tool;
    }
  }
}

}  // namespace
