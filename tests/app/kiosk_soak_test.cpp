// A kiosk's day on the virtual clock: visitors one after another, each a session of random input
// (taps on what shows and anywhere, drags, keys, menus, dialogs, language switches) and then walking
// away for longer than the idle time, which must bring the kiosk back to its start state. Live windows,
// GDI objects, menus and resident memory must stay flat from the second twelfth of the run on, the second
// hour of a day. QUELLAR_SOAK_HOURS (default 1) sets the run's length on the virtual clock and
// QUELLAR_SOAK_SEED (default 23) its input; every sample is printed, the memory curve of the day.
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "app/run_dialog.h"
#include "app/startup.h"
#include "platform/win_system.h"
#include "resources/executable_resources.h"
#include "tests/app/program_run.h"
#include "tests/app/window_tree.h"
#include "tests/support/device_fixture.h"

#if defined(__SANITIZE_ADDRESS__)
#define QUELLAR_SOAK_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUELLAR_SOAK_SANITIZED 1
#endif
#endif

namespace apptest {
namespace {

// The address sanitizer holds freed memory back for a while: its resident memory says nothing here.
#ifdef QUELLAR_SOAK_SANITIZED
constexpr bool kResidentMemoryCounts = false;
#else
constexpr bool kResidentMemoryCounts = true;
#endif

constexpr int kIdleSeconds = 90;
constexpr int kSamples = 12;             // one each twelfth of the run: an hour of a day
constexpr long kResidentSlackKb = 1024;  // what the allocator may keep more at one time than another

uint64_t fromEnvironment(const char* name, uint64_t fallback) {
  const char* value = std::getenv(name);
  return value && *value ? std::strtoull(value, nullptr, 10) : fallback;
}

long residentKb() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  statm >> size >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

struct Sample {
  int64_t minute = 0;
  uint64_t visitors = 0;
  size_t windows = 0, gdiObjects = 0, menus = 0;
  long residentKb = 0;
};

Sample sample(int64_t minute, uint64_t visitors) {
  device::LiveObjects live = device::liveObjects();
  return {minute, visitors, live.windows, live.gdiObjects, live.menus, residentKb()};
}

class Visitors {
 public:
  Visitors(support::Device& device, uint64_t seed) : device_(device), random_(seed), seed_(seed) {
    language_ = AppState::language;
    mapX_ = AppState::mapView.offsetX();
    mapY_ = AppState::mapView.offsetY();
  }

  // One visitor's session, and the idle time after it.
  void next() {
    ++visitors_;
    left_ = 20 + below(100);
    device_.then([this] { step(); });
    ::testing::AssertionResult played = device_.run();
    if (!played) fail(std::string("the device could not play the session: ") + played.message());
  }
  uint64_t visitors() const { return visitors_; }
  bool failed() const { return failed_; }

 private:
  int below(int n) { return int(random_() % uint64_t(n)); }

  void step() {
    if (failed_) return;
    if (left_-- > 0) {
      queueEvent();
      device_.wait(200 + below(2000));  // a visitor's pace
      device_.then([this] { step(); });
      return;
    }
    device_.wait((kIdleSeconds + 30) * 1000);
    device_.then([this] { checkStartState(); });
  }

  void queueEvent() {
    int w = device_.width(), h = device_.height();
    int kind = below(100);
    if (kind < 35) return tapControl();
    if (kind < 50) return device_.tap(below(w), below(h));
    if (kind < 60) return device_.drag(below(w), below(h), below(w), below(h), 1 + below(10));
    if (kind < 75) {
      static constexpr unsigned kKeys[] = {VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT, VK_RETURN, VK_ESCAPE};
      return device_.key(kKeys[below(int(std::size(kKeys)))]);
    }
    WindowTree tree(parseJson(device_.windowTree()));
    if (kind < 80) return tree.okShown() ? device_.ok() : device_.key(VK_ESCAPE);
    if (tree.softKeyState() != "enabled") return device_.key(VK_ESCAPE);
    device_.softKey(true);
    if (kind < 90) {  // the language item, three up from the bottom in both of a kiosk's menus
      for (int i = 0; i < 3; ++i) device_.key(VK_UP);
      device_.key(VK_RIGHT);
    }
    for (int i = below(4); i > 0; --i) device_.key(VK_DOWN);
    device_.key(below(5) ? VK_RETURN : VK_ESCAPE);
  }

  // A tap inside one of the shown controls of the dialog on top, else of the main window.
  void tapControl() {
    HWND top = IsWindow(GetActiveWindow()) ? GetActiveWindow() : AppState::mainWindow;
    std::vector<HWND> shown;
    for (HWND child = GetWindow(top, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
      if (IsWindowVisible(child)) shown.push_back(child);
    if (shown.empty()) return device_.tap(below(device_.width()), below(device_.height()));
    RECT r{};
    GetWindowRect(shown[size_t(below(int(shown.size())))], &r);
    device_.tap(r.left + below(std::max(1, int(r.right - r.left))),
                r.top + below(std::max(1, int(r.bottom - r.top))));
  }

  void checkStartState() {
    WindowTree tree(parseJson(device_.windowTree()));
    if (AppState::currentScreen != ScreenId::Main) return fail("not back on the main screen");
    if (runningDialogs() != 0 || !tree.root()["popup"].isNull()) return fail("a dialog or menu is left open");
    if (AppState::language != language_) return fail("not back in the start language");
    if (AppState::currentDay != 0) return fail("not back on the first day");
    if (AppState::mapView.offsetX() != mapX_ || AppState::mapView.offsetY() != mapY_)
      fail("the map is not back at its start offset");
  }

  void fail(const std::string& what) {
    if (failed_) return;
    failed_ = true;
    ADD_FAILURE() << "QUELLAR_SOAK_SEED=" << seed_ << ", visitor " << visitors_ << ": " << what;
  }

  support::Device& device_;
  std::mt19937_64 random_;
  uint64_t seed_;
  uint64_t visitors_ = 0;
  int left_ = 0;
  bool failed_ = false;
  Language language_ = 0;
  int mapX_ = 0, mapY_ = 0;
};

TEST(KioskSoak, ADayOfVisitorsLeavesObjectsAndMemoryFlat) {
  std::string content = std::string(QUELLAR_BINARY_DIR) + "/demo/kiosk";
  ProgramSession fixture(kKiosk, !std::filesystem::exists(content + "/resources.dat"));
  if (!std::filesystem::exists(content + "/resources.dat")) content = fixture.content();
  resources::install();
  support::Device device(device::Profile::Kiosk, content, kIdleSeconds);
  ASSERT_TRUE(device.started());
  endProgramInProcess();
  ASSERT_TRUE(initInstance(nullptr, SW_SHOW));
  device.wait(5000);
  ASSERT_TRUE(device.run());

  int64_t runMs = int64_t(fromEnvironment("QUELLAR_SOAK_HOURS", 1)) * 3600000;
  Visitors visitors(device, fromEnvironment("QUELLAR_SOAK_SEED", 23));
  std::vector<Sample> samples;
  int64_t start = GetTickCount();
  for (int64_t now = 0; now < runMs && !visitors.failed(); now = int64_t(GetTickCount()) - start) {
    visitors.next();
    int64_t elapsed = int64_t(GetTickCount()) - start;
    if (elapsed >= runMs * int64_t(samples.size() + 1) / kSamples)
      samples.push_back(sample(elapsed / 60000, visitors.visitors()));
  }
  for (const Sample& s : samples)
    std::printf("minute %4lld, visitor %5llu: resident %6ld kB, windows %zu, GDI objects %zu, menus %zu\n",
                static_cast<long long>(s.minute), static_cast<unsigned long long>(s.visitors), s.residentKb,
                s.windows, s.gdiObjects, s.menus);
  ASSERT_GE(samples.size(), size_t(kSamples - 1));
  // From the end of the second twelfth on (the second hour of a day), nothing grows.
  const Sample& first = samples[1];
  for (const Sample& s : samples) {
    EXPECT_LE(s.windows, first.windows) << "minute " << s.minute;
    EXPECT_LE(s.gdiObjects, first.gdiObjects) << "minute " << s.minute;
    EXPECT_LE(s.menus, first.menus) << "minute " << s.minute;
    if (kResidentMemoryCounts) {
      EXPECT_LE(s.residentKb, first.residentKb + kResidentSlackKb) << "minute " << s.minute;
    }
  }
  endProgramInProcess();
}

}  // namespace
}  // namespace apptest
