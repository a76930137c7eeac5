// The program in its own process under a long seeded random sequence of input: taps anywhere and on
// the shown controls, drags, keys, soft keys, menu choices, language switches and the dialogs they
// open. After every step the screen's invariants are checked; the live objects are sampled between
// batches and must stay bounded. A choice of "exit" (or ok on the main screen) ends the program, which
// then starts again as a new process would.
//
// QUELLAR_RANDOM_EVENTS (default 3000) and QUELLAR_RANDOM_SEED (default 17) set the run; a failure
// names both and the step, so that it can be played again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "app/run_dialog.h"
#include "app/startup.h"
#include "controls/display_metrics.h"
#include "controls/image_button.h"
#include "resources/executable_resources.h"
#include "tests/app/program_run.h"
#include "tests/app/window_tree.h"
#include "tests/support/device_fixture.h"

namespace apptest {
namespace {

uint64_t fromEnvironment(const char* name, uint64_t fallback) {
  const char* value = std::getenv(name);
  return value && *value ? std::strtoull(value, nullptr, 10) : fallback;
}

// The ids of the controls each screen shows, sorted.
std::vector<int> screenControls(ScreenId screen) {
  switch (screen) {
    case ScreenId::Start:
      return {};
    case ScreenId::Main:
      return {32779, 32780, 32781};
    case ScreenId::Map:
      return {200, 201};
    case ScreenId::Program:
      return {1, 33010, 33011, 33012, 33013};
    case ScreenId::History:
      return {33001, 33002, 33003};
  }
  return {-1};
}

std::vector<int> shownControls(HWND parent) {
  std::vector<int> ids;
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    if (IsWindowVisible(child)) ids.push_back(GetDlgCtrlID(child));
  std::sort(ids.begin(), ids.end());
  return ids;
}

std::string listed(const std::vector<int>& ids) {
  std::ostringstream text;
  text << "{";
  for (size_t i = 0; i < ids.size(); ++i) text << (i ? " " : "") << ids[i];
  text << "}";
  return text.str();
}

// Every kind of live object, for the bound on their growth.
std::vector<size_t> counts(const device::LiveObjects& live) {
  return {live.windows, live.deviceContexts, live.gdiObjects, live.menus,
          live.timers,  live.kernelHandles,  live.modules};
}
constexpr const char* kCountNames[] = {"windows", "device contexts", "GDI objects", "menus",
                                       "timers",  "kernel handles",  "modules"};

struct Figures {
  uint64_t events = 0, checks = 0, dialogs = 0, languageSwitches = 0, menuChecks = 0, restarts = 0;
  uint64_t screens[8] = {};
};

class RandomInput {
 public:
  explicit RandomInput(uint64_t seed) : random_(seed), seed_(seed) {}

  // Plays events in batches on the device until total have been queued, a check failed or the
  // program ended; true when it ended and shall start again on a new device, as a new process would.
  bool play(support::Device& device, uint64_t total) {
    device_ = &device;
    total_ = total;
    start();
    while (!failed_ && figures_.events < total_) {
      batchLeft_ = kBatch;
      device_->then([this] { step(); });
      ::testing::AssertionResult played = device_->run();
      if (!played) fail(std::string("the device could not play the batch: ") + played.message());
      if (!IsWindow(AppState::mainWindow)) break;
      afterBatch();
    }
    bool ended = !IsWindow(AppState::mainWindow);
    endProgramInProcess();
    if (ended && !failed_) ++figures_.restarts;
    return ended && !failed_ && figures_.events < total_;
  }
  const Figures& figures() const { return figures_; }
  const std::vector<size_t>& highest() const { return highest_; }

 private:
  static constexpr int kBatch = 50;

  void start() {
    endProgramInProcess();
    if (!initInstance(nullptr, SW_SHOW)) return fail("the program did not start");
    device_->wait(5000);
    if (!device_->run()) fail("the start screen did not end");
    shownScreen_ = AppState::currentScreen;
    dialogs_ = 0;
  }
  // What a new process starts from.

  // A check of the state the last event left, then the next event.
  void step() {
    if (failed_) return;
    check();
    if (failed_ || !IsWindow(AppState::mainWindow) || batchLeft_ <= 0 || figures_.events >= total_) return;
    --batchLeft_;
    queueEvent();
    device_->then([this] { step(); });
  }

  void afterBatch() {
    if (failed_) return;
    check();  // the dialogs and menus the device closed at the batch's end
    sampleObjects();
  }

  void check() {
    ++figures_.checks;
    if (!IsWindow(AppState::mainWindow)) return;  // the program ended; it starts again after the batch
    ScreenId screen = AppState::currentScreen;
    ++figures_.screens[int(screen) & 7];
    std::vector<int> shown = shownControls(AppState::mainWindow);
    if (shown != screenControls(screen))
      return fail("screen " + std::to_string(int(screen)) + " shows the controls " + listed(shown));
    if (screen == ScreenId::Program) checkDayButtons();
    checkDialogReturn(screen);
    if (figures_.checks % kMenuCheckEvery == 0) checkMenu(false);
  }

  void checkDayButtons() {
    int pressed = 0;
    for (const ImageButton& button : AppState::dayButtons) pressed += button.pressed ? 1 : 0;
    if (pressed != 1)
      return fail(std::to_string(pressed) + " day buttons are pressed on the programme screen");
    if (!AppState::dayButtons[AppState::currentDay].pressed)
      fail("the pressed day button is not day " + std::to_string(AppState::currentDay));
  }

  // A dialog that ends leaves the screen it opened over, enabled.
  void checkDialogReturn(ScreenId screen) {
    int running = runningDialogs();
    if (dialogs_ == 0 && running > 0) {
      ++figures_.dialogs;
      screenUnderDialog_ = shownScreen_;
    }
    if (dialogs_ > 0 && running == 0) {
      if (screen != screenUnderDialog_)
        return fail("a dialog opened over screen " + std::to_string(int(screenUnderDialog_)) +
                    " closed to screen " + std::to_string(int(screen)));
      if (!IsWindowEnabled(AppState::mainWindow))
        return fail("the main window stays disabled after a dialog");
    }
    dialogs_ = running;
    if (running == 0) shownScreen_ = screen;
  }

  // With the language submenu open, its one checked item is the current language.
  void checkMenu(bool mustBeOpen) {
    WindowTree tree(parseJson(device_->windowTree()));
    std::vector<std::string> languages = tree.menuItems(true);
    if (languages.size() != 3) {
      if (mustBeOpen && !tree.root()["popup"].isNull() && tree.menuItems().size() > 2)
        fail("the language submenu did not open");
      return;
    }
    ++figures_.menuChecks;
    int checked = -1, marks = 0;
    for (int i = 0; i < 3; ++i)
      if (!languages[i].empty() && languages[i][0] == '*') checked = i, ++marks;
    if (marks != 1 || checked != AppState::language)
      fail("the language submenu checks item " + std::to_string(checked) + " (" + std::to_string(marks) +
           " marks) while the language is " + std::to_string(AppState::language));
  }

  void sampleObjects() {
    std::vector<size_t> now = counts(device::liveObjects());
    bool warm = figures_.events * 2 <= total_;
    if (highest_.empty()) highest_ = warmHighest_ = now;
    for (size_t i = 0; i < now.size(); ++i) {
      highest_[i] = std::max(highest_[i], now[i]);
      if (warm)
        warmHighest_[i] = std::max(warmHighest_[i], now[i]);
      else if (now[i] > warmHighest_[i] + kObjectSlack)
        return fail(std::string(kCountNames[i]) + " grew to " + std::to_string(now[i]) + " from at most " +
                    std::to_string(warmHighest_[i]) + " in the first half of the run");
    }
  }

  int below(int n) { return int(random_() % uint64_t(n)); }

  // One random event (a few inputs for a menu choice or a language switch).
  void queueEvent() {
    ++figures_.events;
    int w = device_->width(), h = device_->height();
    int kind = below(100);
    if (kind < 25) return device_->tap(below(w), below(h));
    if (kind < 45) return tapControl();
    if (kind < 55) return device_->drag(below(w), below(h), below(w), below(h), 1 + below(10));
    if (kind < 70) {
      static constexpr unsigned kKeys[] = {VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT, VK_RETURN, VK_ESCAPE};
      return device_->key(kKeys[below(int(std::size(kKeys)))]);
    }
    if (kind < 83) return pressShellButton(kind < 78 ? int(below(8) != 0) : -1);
    if (kind < 88) return device_->wait(below(3000));
    if (kind < 94) return switchLanguage();
    return chooseFromMenu();
  }

  // The soft key of that side (0 left, 1 right), or the ok button (-1), when the shell shows it; the ok
  // button closes the program on the main screen, which is mostly left to the menu.
  void pressShellButton(int side) {
    WindowTree tree(parseJson(device_->windowTree()));
    if (side < 0 && tree.okShown() && (AppState::currentScreen != ScreenId::Main || below(10) == 0))
      return device_->ok();
    if (side >= 0 && softKeyShown(tree, side)) return device_->softKey(side == 1);
    device_->wait(below(100));
  }
  static bool softKeyShown(const WindowTree& tree, int side) {
    const Json& key = tree.root()["menubar"][side ? "right" : "left"];
    return !key.isNull() && key["state"].text != "hidden";
  }

  // A tap somewhere inside one of the shown controls of the dialog on top, else of the main window.
  void tapControl() {
    HWND top = GetActiveWindow();
    if (!IsWindow(top)) top = AppState::mainWindow;
    std::vector<HWND> shown;
    for (HWND child = GetWindow(top, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
      if (IsWindowVisible(child)) shown.push_back(child);
    if (shown.empty()) return device_->tap(below(device_->width()), below(device_->height()));
    RECT r{};
    GetWindowRect(shown[below(int(shown.size()))], &r);
    device_->tap(r.left + below(std::max(1, int(r.right - r.left))),
                 r.top + below(std::max(1, int(r.bottom - r.top))));
  }

  // The soft key's menu, its language item (four up from the top, in both menus), then a language.
  void switchLanguage() {
    if (!softKeyShown(WindowTree(parseJson(device_->windowTree())), 1)) return device_->key(VK_ESCAPE);
    ++figures_.languageSwitches;
    device_->softKey(true);
    for (int i = 0; i < 4; ++i) device_->key(VK_UP);
    device_->key(VK_RIGHT);
    device_->then([this] { checkMenu(runningDialogs() == 0 && AppState::currentScreen != ScreenId::Start); });
    for (int i = below(3); i > 0; --i) device_->key(VK_DOWN);
    device_->key(below(6) ? VK_RETURN : VK_ESCAPE);
  }

  // The soft key's menu and any of its items, by keys or by a tap on the item (the language item then
  // opens its submenu, and a language is tapped in turn).
  void chooseFromMenu() {
    if (!softKeyShown(WindowTree(parseJson(device_->windowTree())), 1)) return device_->key(VK_ESCAPE);
    device_->softKey(true);
    if (below(2)) return device_->then([this] { tapMenuItem(false); });
    for (int i = 1 + below(8); i > 0; --i) device_->key(below(4) ? VK_DOWN : VK_UP);
    device_->key(VK_RETURN);
  }

  // A tap on an item of the open menu; its last item (exit) only one time in ten.
  void tapMenuItem(bool submenu) {
    WindowTree tree(parseJson(device_->windowTree()));
    const Json& menu = submenu ? tree.root()["popup"]["open"] : tree.root()["popup"];
    std::vector<const Json*> items;
    for (const Json& item : menu["items"].items)
      if (!item["separator"].boolean) items.push_back(&item);
    if (items.empty()) return device_->key(VK_ESCAPE);
    size_t chosen = size_t(below(int(items.size())));
    if (!submenu && chosen + 1 == items.size() && below(10)) chosen = size_t(below(int(items.size()) - 1));
    Rect r = rectOf((*items[chosen])["rect"]);
    device_->tap(r.centreX(), r.centreY());
    if ((*items[chosen])["submenu"].boolean) device_->then([this] { tapMenuItem(true); });
  }

  void fail(const std::string& what) {
    if (failed_) return;
    failed_ = true;
    ADD_FAILURE() << "QUELLAR_RANDOM_SEED=" << seed_ << ", event " << figures_.events << ": " << what;
  }

  static constexpr uint64_t kMenuCheckEvery = 16;
  static constexpr size_t kObjectSlack = 8;

  support::Device* device_ = nullptr;
  std::mt19937_64 random_;
  uint64_t seed_;
  uint64_t total_ = 0;
  int batchLeft_ = 0;
  bool failed_ = false;
  int dialogs_ = 0;
  ScreenId shownScreen_ = ScreenId::Start;
  ScreenId screenUnderDialog_ = ScreenId::Start;
  Figures figures_;
  std::vector<size_t> highest_, warmHighest_;
};

struct ProfileCase {
  const Display* display;  // fixture content for it; null: the demo festival of the build tree
  device::Profile profile;
};

class RandomInputTest : public ::testing::TestWithParam<ProfileCase> {};

TEST_P(RandomInputTest, EveryStepKeepsTheScreenMenuDialogsAndObjectsSound) {
  const ProfileCase& param = GetParam();
  ProgramSession session(param.display ? *param.display : kVga, param.display != nullptr);
  ASSERT_TRUE(session.error().empty()) << session.error();
  std::string content = session.content();
  if (!param.display) {
    content = std::string(QUELLAR_BINARY_DIR) + "/demo/" + device::profileName(param.profile);
    ASSERT_TRUE(std::filesystem::exists(content + "/resources.dat")) << "the build makes the demo festival";
  }
  resources::install();
  auto device = std::make_unique<support::Device>(param.profile, content);
  ASSERT_TRUE(device->started());
  uint64_t events = fromEnvironment("QUELLAR_RANDOM_EVENTS", 3000);
  uint64_t seed = fromEnvironment("QUELLAR_RANDOM_SEED", 17);
  RandomInput input(seed);
  while (input.play(*device, events)) {
    // The program ended (its exit, or ok on the main screen): a new process on a new device.
    device.reset();
    device = std::make_unique<support::Device>(param.profile, content);
    ASSERT_TRUE(device->started());
  }
  const Figures& f = input.figures();
  std::ostringstream out;
  out << device::profileName(param.profile) << (param.display ? "" : " demo") << " seed " << seed << ": "
      << f.events << " events, " << f.checks << " checks, " << f.dialogs << " dialogs, " << f.languageSwitches
      << " language switches, " << f.menuChecks << " menu checks, " << f.restarts
      << " restarts; screens start/main/map/program/history " << f.screens[1] << "/" << f.screens[2] << "/"
      << f.screens[3] << "/" << f.screens[6] << "/" << f.screens[7] << "; highest live objects";
  for (size_t i = 0; i < input.highest().size(); ++i)
    out << " " << kCountNames[i] << " " << input.highest()[i];
  std::printf("%s\n", out.str().c_str());
  EXPECT_GT(f.dialogs, 0u);
  EXPECT_GT(f.menuChecks, 0u);
}

INSTANTIATE_TEST_SUITE_P(Profiles, RandomInputTest,
                         ::testing::Values(ProfileCase{&kQvga, device::Profile::Qvga},
                                           ProfileCase{&kKiosk, device::Profile::Kiosk},
                                           ProfileCase{nullptr, device::Profile::Wvga}),
                         [](const auto& info) {
                           return std::string(device::profileName(info.param.profile)) +
                                  (info.param.display ? "" : "_demo");
                         });

}  // namespace
}  // namespace apptest
