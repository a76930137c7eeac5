// The device's life: start on a profile, run a program's entry on a script, stop with everything freed.
#include <gtest/gtest.h>
#include <unistd.h>
#include <filesystem>

#include <fstream>
#include <string>
#include <vector>

#include "platform/device.h"
#include "platform/device/display_driver.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/system/paths.h"
#include "platform/win_gdi.h"
#include "platform/win_menu.h"
#include "platform/win_system.h"
#include "platform/win_window.h"
#include "tests/support/temp_folder.h"

namespace {

// Checks each kind of object by itself, so that a failure names the kind that was left over.
void expectNothingLive() {
  device::LiveObjects live = device::liveObjects();
  EXPECT_EQ(live.windows, 0u);
  EXPECT_EQ(live.deviceContexts, 0u);
  EXPECT_EQ(live.gdiObjects, 0u);
  EXPECT_EQ(live.menus, 0u);
  EXPECT_EQ(live.timers, 0u);
  EXPECT_EQ(live.kernelHandles, 0u);
  EXPECT_EQ(live.modules, 0u);
}

LRESULT CALLBACK plainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProc(window, message, wParam, lParam);
}

TEST(Device, StartsOnEachProfileAndStopFreesWhatWasLeft) {
  support::TempFolder folder;
  // start() reads the script and fails on a bad line, so even a script that is not the point of
  // the test has to be well formed.
  std::string script = folder.write("s.txt", "tap 5 40\n");
  struct Case {
    const char* display;
    int width, height, dpi;
  } cases[] = {{"qvga", 240, 320, 96},
               {"vga", 480, 640, 192},
               {"wvga", 480, 800, 192},
               {"kiosk", 800, 480, 96},
               {"totem", 1080, 1920, 432}};
  for (const Case& c : cases) {
    // The temporary folder serves as content because start() refuses a folder that does not exist.
    // The config path lies inside it, so nothing outside the folder is named.
    std::vector<std::string> args = {"quellar", "--headless", "--display",   c.display,  "--script",
                                     script,    "--content",  folder.path(), "--config", folder / "config"};
    std::vector<char*> argv;
    // argv points into the strings of args, which must stay unchanged while it is in use.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int argc = static_cast<int>(args.size());
    device::Options options;
    std::string error;
    ASSERT_TRUE(device::parseOptions(argc, argv.data(), options, error)) << error;
    ASSERT_TRUE(device::start(options, error)) << error;
    // A display that is not null marks a started device; after stop() it must be null again.
    ASSERT_NE(plat::display(), nullptr);
    EXPECT_EQ(plat::screen().width, c.width) << c.display;
    EXPECT_EQ(plat::screen().height, c.height) << c.display;
    EXPECT_EQ(plat::screen().dpiX, c.dpi) << c.display;
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), c.width) << c.display;
    EXPECT_EQ(GetTickCount(), 0u);  // the headless clock stands still until the script waits
    EXPECT_EQ(plat::contentFolder(), folder.path());
    EXPECT_EQ(plat::configFolder(), folder / "config");

    // What a careless program leaves behind.
    WNDCLASS wc{};
    wc.lpfnWndProc = plainProc;
    wc.lpszClassName = u"LEFTOVER";
    ASSERT_NE(RegisterClass(&wc), 0);
    HWND window =
        CreateWindowEx(0, u"LEFTOVER", u"", WS_VISIBLE, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    SetTimer(window, 1, 100, nullptr);
    // The handles of this context and the brush below are dropped at once, so nothing but stop()
    // can still free them.
    CreateCompatibleDC(nullptr);
    CreateSolidBrush(RGB(1, 2, 3));
    HMENU popup = CreatePopupMenu();
    // The inner popup hangs in the outer one, and no window owns either. Both count as live, which
    // makes the 2 checked below.
    InsertMenu(popup, 0, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(CreatePopupMenu()), u"sub");
    EXPECT_GT(device::liveObjects().windows, 0u);
    EXPECT_EQ(device::liveObjects().menus, 2u);

    device::stop();
    EXPECT_EQ(plat::display(), nullptr);
    expectNothingLive();
    // The second call finds a device already stopped and must not free anything again. The next
    // pass of the loop then starts a new one in the same process.
    device::stop();  // twice is harmless
  }
}

TEST(Device, StartFailsWithAMessage) {
  support::TempFolder folder;
  struct Case {
    std::string script;  // the script's text; empty: no script
    std::string content;
    std::string message;
  } cases[] = {
      {"tap 1 1\nfly\n", "", "s.txt:2: unknown command 'fly'"},
      {"", folder / "missing", "--content: " + (folder / "missing") + " is not a folder"},
  };
  for (const Case& c : cases) {
    device::Options options;
    options.headless = true;
    // An empty text leaves the script option unset. In the other case the bad command stands on
    // the second line, and the message must give that number.
    if (!c.script.empty()) options.script = folder.write("s.txt", c.script);
    options.content = c.content;
    std::string error;
    EXPECT_FALSE(device::start(options, error));
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
    // A start that fails must leave no display behind, since stop() is not called here and the
    // next case starts anew.
    EXPECT_EQ(plat::display(), nullptr);
  }
}

// A content folder the system will not even look at is refused with a message, never an exception.
TEST(Device, AContentFolderThatCannotBeReadIsRefused) {
  support::TempFolder folder;
  // The link points to itself, so following it has no end and the system gives up with an error.
  std::filesystem::create_directory_symlink(folder / "loop", folder / "loop");              // ELOOP
  // 300 characters are more than the 255 bytes that common file systems allow for one name.
  std::vector<std::string> unreadable = {folder / "loop", folder / std::string(300, 'n')};  // ENAMETOOLONG
  if (geteuid() != 0) {  // permissions bind everyone but root
    std::filesystem::create_directories(folder / "locked/content");
    // The lock is on the parent: the content folder exists, but its path cannot be looked up
    // without the right to pass through the parent.
    std::filesystem::permissions(folder / "locked", std::filesystem::perms::none);
    unreadable.push_back(folder / "locked/content");
  }
  for (const std::string& content : unreadable) {
    device::Options options;
    options.headless = true;
    options.content = content;
    std::string error;
    EXPECT_FALSE(device::start(options, error)) << content;
    // Finding the text at position 0 means that the error starts with it. The reason given by the
    // system follows and is left open, as it differs between the cases.
    EXPECT_EQ(error.rfind("--content: " + content + " cannot be read: ", 0), 0u) << error;
    EXPECT_EQ(plat::display(), nullptr);
  }
}

// A program for device::run: one window that notes its taps and quits with code 4 when closed.
std::vector<POINT> taps;

LRESULT CALLBACK programProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // The low word of lParam is x and the high word y, both counted from the corner of the window's
  // client area and not of the screen.
  if (message == WM_LBUTTONDOWN) taps.push_back({LOWORD(lParam), HIWORD(lParam)});
  if (message == WM_DESTROY) PostQuitMessage(4);
  return DefWindowProc(window, message, wParam, lParam);
}

// Behaves like a real program: registers its class, opens a window and runs a message loop until
// the quit message. It returns that message's code, 4 from programProc, while a failed
// registration gives 1, so the two can be told apart.
int windowProgram(HINSTANCE instance, HINSTANCE, LPWSTR, int show) {
  WNDCLASS wc{};
  wc.lpfnWndProc = programProc;
  wc.hInstance = instance;
  wc.lpszClassName = u"PROGRAM";
  if (!RegisterClass(&wc)) return 1;
  HWND main = CreateWindowEx(0, u"PROGRAM", u"Program", WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT,
                             CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance, nullptr);
  ShowWindow(main, show);
  MSG msg;
  while (GetMessage(&msg, nullptr, 0, 0)) DispatchMessage(&msg);
  return static_cast<int>(msg.wParam);
}

// Has no window and no message loop, so it ends before any script step could reach it. Its 6
// differs from the codes 2 and 3 that device::run gives itself.
int quitsAtOnce(HINSTANCE, HINSTANCE, LPWSTR, int) {
  return 6;
}

// Runs an entry through the whole of device::run, from the command line to its exit code. The
// folder holds the script and serves as content, and it lives until the run is over.
int runScript(device::Entry entry, const std::string& script, std::vector<std::string> extra = {}) {
  support::TempFolder folder;
  std::vector<std::string> args = {"quellar", "--headless", "--display", "qvga", "--content", folder.path()};
  // Without a script the option is left out altogether, which is a case of its own: the program's
  // code is then returned unchecked.
  if (!script.empty()) args.insert(args.end(), {"--script", folder.write("s.txt", script)});
  // The extra arguments come last, after the valid ones, so that a bad option can be added to a
  // command line that would work otherwise.
  args.insert(args.end(), extra.begin(), extra.end());
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  taps.clear();
  // Several cases fail on purpose. What they write to stderr is caught and dropped, so it does not
  // look like trouble in the test output.
  testing::internal::CaptureStderr();
  int code = device::run(static_cast<int>(args.size()), argv.data(), entry);
  testing::internal::GetCapturedStderr();
  return code;
}

TEST(Device, RunsTheEntryOnTheScript) {
  EXPECT_EQ(runScript(windowProgram, "tap 10 50\n"), 4);  // closed after the script: the program's code
  ASSERT_EQ(taps.size(), 1u);
  EXPECT_EQ(taps[0].x, 10);
  // The tap is given in screen coordinates, the message in those of the window: 50 less the 26
  // rows of the bar gives 24.
  EXPECT_EQ(taps[0].y, 50 - 26);  // the window starts below the navigation bar
  expectNothingLive();

  // The program's own code comes through when the script is content or absent. A script that
  // fails, by a bad line or by a program ending too early or too late, gives 3 instead, and a bad
  // option gives 2.
  struct Case {
    device::Entry entry;
    const char* script;
    std::vector<std::string> extra;
    int code;
  } cases[] = {
      {windowProgram, "expect-exit\n", {}, 3},   // still running at expect-exit
      {quitsAtOnce, "expect-exit\n", {}, 6},     // ended by itself as expected
      {quitsAtOnce, "tap 1 30\n", {}, 3},        // ended before the script did
      {quitsAtOnce, "", {}, 6},                  // no script: nothing to check
      {windowProgram, "tap 1 1\nbad\n", {}, 3},  // a bad line: the program never starts
      {quitsAtOnce, "", {"--zoom", "0"}, 2},     // a bad option
  };
  for (const Case& c : cases) {
    EXPECT_EQ(runScript(c.entry, c.script, c.extra), c.code) << c.script;
    // Whatever the code, the device must be stopped and emptied by the time run() returns, or the
    // next case would start on top of it.
    EXPECT_EQ(plat::display(), nullptr);
    expectNothingLive();
  }
}

}  // namespace
