// The main window's commands and messages in the program's own process, on the device fixture: what
// no input can reach (the confirmation command on Main, where the ok button is hidden, and the messages
// of the controls), and the state the screens keep.
#include <gtest/gtest.h>

#include "app/app_state.h"
#include "app/commands.h"
#include "app/startup.h"
#include "content/event_catalog.h"
#include "content/image_cache.h"
#include "content/string_table.h"
#include "controls/day_programme_list_view.h"
#include "controls/image_button.h"
#include "map/map_view.h"
#include "platform/device/display_driver.h"
#include "platform/win_gdi.h"
#include "resources/executable_resources.h"
#include "tests/app/program_run.h"
#include "tests/support/device_fixture.h"

namespace apptest {
namespace {

class MainWindowTest : public ::testing::Test {
 protected:
  MainWindowTest()
      : session_(kQvga), device_((resources::install(), device::Profile::Qvga), session_.content()) {
    endProgramInProcess();
  }
  // The program ends with each test, so that the next one starts as a new process would.
  ~MainWindowTest() override { endProgramInProcess(); }

  // The program started and past its start screen.
  void start() {
    ASSERT_TRUE(initInstance(nullptr, SW_SHOW));
    device_.wait(5000);
    ASSERT_TRUE(device_.run());
    ASSERT_EQ(AppState::currentScreen, ScreenId::Main);
  }
  static LRESULT send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return SendMessage(AppState::mainWindow, message, wParam, lParam);
  }
  static void command(UINT id) { send(WM_COMMAND, id); }

  ProgramSession session_;
  support::Device device_;
};

TEST_F(MainWindowTest, TheConfirmationGoesBackAndClosesOnlyOnMain) {
  start();
  for (UINT screen : {IDM_PROGRAM, IDM_HISTORY, IDM_MAP}) {
    command(screen);
    command(IDM_CONFIRM);
    EXPECT_EQ(AppState::currentScreen, ScreenId::Main) << screen;
    EXPECT_TRUE(IsWindow(AppState::mainWindow));
  }
  HWND window = AppState::mainWindow;
  command(IDM_CONFIRM);
  EXPECT_FALSE(IsWindow(window)) << "ok on Main closes the program";
  EXPECT_EQ(AppState::menuBar, nullptr);
  EXPECT_EQ(AppState::fullMenu, nullptr);
  EXPECT_EQ(StringTable::exists(), false) << "the content singletons go with the window";
  EXPECT_EQ(EventCatalog::exists(), false);
  EXPECT_EQ(ImageCache::exists(), false);
  MSG message;
  EXPECT_TRUE(PeekMessage(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(message.wParam, 0u);
}

TEST_F(MainWindowTest, TheMapLinkRemembersTheRowAndTheMenuKeepsIt) {
  start();
  command(IDM_PROGRAM);
  AppState::dayList.setTopRow(3, true);
  send(WM_SHOWEVENTPLACE, 103);  // an event at place 1
  EXPECT_EQ(AppState::currentScreen, ScreenId::Map);
  EXPECT_EQ(AppState::highlightedPlace, 1);
  EXPECT_EQ(AppState::savedListTop, 3);
  EXPECT_EQ(AppState::returnScreen, ScreenId::Program);
  command(IDM_CONFIRM);
  EXPECT_EQ(AppState::currentScreen, ScreenId::Program);
  EXPECT_EQ(AppState::dayList.topRow, 3);
  // Programme again from the menu: the saved row still holds until the day changes.
  command(IDM_MAP);
  EXPECT_EQ(AppState::highlightedPlace, 0);
  command(IDM_PROGRAM);
  EXPECT_EQ(AppState::dayList.topRow, 3);
  command(IDM_DAY1 + 1);
  EXPECT_EQ(AppState::dayList.topRow, 0);
  EXPECT_EQ(AppState::currentDay, 1);
}

TEST_F(MainWindowTest, MessagesWithoutAnEventOrOnTheWrongScreenChangeNothing) {
  start();
  command(IDM_PROGRAM);
  send(WM_SHOWEVENTPLACE, 100);  // an event without a place
  send(WM_SHOWEVENTPLACE, 999);  // no such event
  EXPECT_EQ(AppState::currentScreen, ScreenId::Program);
  EXPECT_EQ(AppState::returnScreen, ScreenId(0));
  send(WM_SETTOPROW, 2);
  EXPECT_EQ(AppState::dayList.topRow, 2);
  command(IDM_HISTORY);
  send(WM_SETTOPROW, 5);
  EXPECT_EQ(AppState::dayList.topRow, 2) << "the top row is set only on the programme screen";
  command(IDM_MAP);
  AppState::historyButton.pressed = 0;
  send(WM_BUTTONPRESSED, IDM_HISTORY, LPARAM(AppState::historyButton.window));
  EXPECT_EQ(AppState::historyButton.pressed, 0) << "no button changes on the map";
  send(WM_SHOWPLACE, 1);  // a dialog over the map, closed as the input ends; the screen stays
  send(WM_SHOWEVENT, 101);
  EXPECT_EQ(AppState::currentScreen, ScreenId::Map);
}

TEST_F(MainWindowTest, TheLanguageAlreadyChosenReloadsNothing) {
  start();
  LPCWSTR before = StringTable::instance()->lookup(u"menu");
  command(IDM_LANG_RUS);
  EXPECT_EQ(StringTable::instance()->lookup(u"menu"), before);
  command(IDM_LANG_ENG);
  EXPECT_EQ(AppState::language, 1);
  EXPECT_EQ(std::u16string(StringTable::instance()->lookup(u"menu")), u"Menu");
  EXPECT_EQ(AppState::currentScreen, ScreenId::Main);
}

// A display that notes at each present what the history button says and what the registry file holds.
class WatchingDisplay : public plat::DisplayDriver {
 public:
  struct Seen {
    std::u16string caption;
    std::string stored;
  };

  explicit WatchingDisplay(std::string registryFile)
      : registryFile_(std::move(registryFile)),
        width_(GetSystemMetrics(SM_CXSCREEN)),
        height_(GetSystemMetrics(SM_CYSCREEN)) {}

  // The value line of the language in the registry file now.
  std::string stored() const {
    std::string file = support::readText(registryFile_);
    size_t at = file.find("\"Language\"=");
    return at == std::string::npos ? "" : file.substr(at, file.find('\n', at) - at);
  }

  bool open(const plat::DisplayOptions&, std::string&) override { return true; }
  int width() const override { return width_; }
  int height() const override { return height_; }
  int dpi() const override { return 96; }
  void present(const plat::FramePixels&, std::span<const RECT>) override {
    WCHAR caption[64] = {};
    GetWindowText(AppState::historyButton.window, caption, 64);
    seen.push_back({caption, stored()});
  }
  bool waitEvent(int64_t, plat::InputEvent&) override { return false; }
  int64_t now() const override { return 0; }
  void wake() override {}

  std::vector<Seen> seen;

 private:
  std::string registryFile_;
  int width_, height_;
};

// The visitor sees the new language before the setting is written, the setting is on disk when the
// command returns, and the frame presented was whole: nothing is left to paint or to show after it.
TEST_F(MainWindowTest, ALanguageSwitchIsPresentedBeforeItsSettingIsWritten) {
  start();
  auto owned = std::make_unique<WatchingDisplay>(device_.folder().host("config") + "/registry.reg");
  WatchingDisplay& display = *owned;
  plat::setDisplay(std::move(owned));
  struct Switch {
    UINT screen;  // 0: the main screen, as started
    UINT language;
    const char16_t* caption;
    const char* before;
    const char* after;
  };
  const Switch switches[] = {
      {0, IDM_LANG_GER, u"Geschichte", "\"Language\"=dword:00000000", "\"Language\"=dword:00000002"},
      {IDM_PROGRAM, IDM_LANG_ENG, u"History", "\"Language\"=dword:00000002", "\"Language\"=dword:00000001"},
  };
  for (const Switch& s : switches) {
    if (s.screen) command(s.screen);
    display.seen.clear();
    command(s.language);
    ASSERT_FALSE(display.seen.empty()) << s.after;
    EXPECT_EQ(display.seen.front().caption, s.caption);
    EXPECT_EQ(display.seen.front().stored, s.before) << "the setting was written before the frame";
    EXPECT_EQ(display.stored(), s.after);
    MSG paint;
    EXPECT_FALSE(PeekMessage(&paint, nullptr, WM_PAINT, WM_PAINT, PM_NOREMOVE)) << s.after;
    size_t presents = display.seen.size();
    GdiFlush();
    EXPECT_EQ(display.seen.size(), presents) << "drawn after the frame: " << s.after;
  }
}

}  // namespace
}  // namespace apptest
