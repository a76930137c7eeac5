/*
 * Switches the main window between screens by composing the background, showing one group of
 * controls and hiding the others, then repainting at once. showScreen drives the whole change and
 * calls showDay for the Program screen. The day, the highlighted place and the current screen are
 * kept in AppState, where other code reads them. showDay, highlightPlace and layoutMaps also work
 * on their own, without a change of screen.
 */
#include "app/screen_navigation.h"

#include "app/commands.h"
#include "app/menus.h"
#include "app/screen_backgrounds.h"
#include "content/event_catalog.h"
#include "content/string_table.h"
#include "platform/win_shell.h"
#include "platform/win_window.h"

namespace {

constexpr UINT kStartScreenMs = 5000;
constexpr int kFirstDay = 18;

void show(CustomControl& control, bool shown) {
  ShowWindow(control.window, shown ? SW_SHOW : SW_HIDE);
}

void showMainButtons(bool shown) {
  show(AppState::historyButton, shown);
  show(AppState::programButton, shown);
  show(AppState::mapButton, shown);
}

void showMaps(bool shown) {
  show(AppState::mapView, shown);
  show(AppState::miniMap, shown);
}

void showHistoryButtons(bool shown) {
  for (ImageButton& button : AppState::historyPageButtons) show(button, shown);
}

void showDayButtons(bool shown) {
  for (ImageButton& button : AppState::dayButtons) show(button, shown);
}

// Every group of controls but the day list, for one screen.
struct ScreenControls {
  // controlsOf fills these by position, so a new group or another order means changing each of its
  // returns.
  bool mainButtons, maps, historyButtons, dayButtons;
};

ScreenControls controlsOf(ScreenId screen) {
  switch (screen) {
    case ScreenId::Main:
      return {true, false, false, false};
    case ScreenId::Map:
      return {false, true, false, false};
    case ScreenId::Program:
      return {false, false, false, true};
    case ScreenId::History:
      return {false, false, true, false};
    case ScreenId::Start:
      break;
  }
  return {false, false, false, false};
}

}  // namespace

void showScreen(ScreenId screen) {
  HWND window = AppState::mainWindow;
  composeBackground(window, screen);
  if (screen != ScreenId::Program) show(AppState::dayList, false);
  // The day is selected before its controls show, so the repaint below draws them once.
  if (screen == ScreenId::Program) showDay(AppState::currentDay);
  ScreenControls controls = controlsOf(screen);
  setSoftKeyText(screen == ScreenId::Start ? u"" : StringTable::instance()->lookup(u"menu"));
  showMainButtons(controls.mainButtons);
  showMaps(controls.maps);
  showHistoryButtons(controls.historyButtons);
  showDayButtons(controls.dayButtons);
  SHDoneButton(window, screen == ScreenId::Main ? SHDB_HIDE : SHDB_SHOW);
  // The timer keeps firing every 5 seconds until it is killed, which showScreen does not do.
  if (screen == ScreenId::Start) SetTimer(window, kStartScreenTimer, kStartScreenMs, nullptr);
  if (screen == ScreenId::Program) show(AppState::dayList, true);
  // Set before UpdateWindow, which has the window painted before it returns, so that the paint
  // already finds the new screen.
  AppState::currentScreen = screen;
  InvalidateRect(window, nullptr, FALSE);
  UpdateWindow(window);
  // Cleared at the very end: a caller that wants a return screen has to set it after this call.
  AppState::returnScreen = ScreenId(0);
}

void showDay(int day) {
  for (int i = 0; i < 4; ++i) AppState::dayButtons[i].setPressed(i == day);
  // -1 stands for every place, as it stands for every day in the place dialog; day 2 selects the
  // events of the 20th.
  EventCatalog::instance()->selectEvents(-1, kFirstDay + day, AppState::dayEventIds);
  AppState::dayList.setEvents(AppState::dayEventIds, 0);
  if (AppState::savedListTop != 0) AppState::dayList.setTopRow(AppState::savedListTop, true);
}

// Keeps the stored id and both maps in step; telling one map alone would leave the two showing
// different places.
void highlightPlace(int32_t placeId) {
  AppState::highlightedPlace = placeId;
  AppState::mapView.highlightPlace(placeId);
  AppState::miniMap.highlightPlace(placeId);
}

void layoutMaps(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  AppState::mapView.setRect(client.left, client.top, client.right, client.bottom);
  AppState::miniMap.setRect(client.left, client.top, client.right, client.bottom);
}
