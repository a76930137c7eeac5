/*
 * Receives the main window's messages and turns them into screen changes, dialogs, language
 * switches and list scrolling. mainWindowProc first drops what must wait for a dialog, then hands
 * each message to a small handler. The handlers share their state through AppState: currentScreen
 * decides what a key, a pressed button or a menu request means, and returnScreen where going back
 * leads. Creation builds the controls and shows the start screen; destruction frees the shared
 * tables and pictures and posts the quit message that ends the message loop.
 */
#include "app/main_window.h"

#include "app/app_state.h"
#include "app/commands.h"
#include "app/dialog_opening.h"
#include "app/kiosk.h"
#include "app/language.h"
#include "app/language_setting.h"
#include "app/menus.h"
#include "app/screen_backgrounds.h"
#include "app/screen_layout.h"
#include "app/screen_navigation.h"
#include "content/event_catalog.h"
#include "content/image_cache.h"
#include "content/string_table.h"
#include "controls/busy_cursor.h"
#include "controls/day_programme_list_view.h"
#include "controls/image_button.h"
#include "map/map_view.h"
#include "platform/win_gdi.h"
#include "platform/win_menu.h"
#include "platform/win_shell.h"

namespace {

constexpr UINT kMenuBarDefinition = 102;
constexpr DWORD kActivateInfoSize = 12;

void onCreate(HWND window) {
  // The call that creates the window has not returned yet during WM_CREATE, so the handle is
  // stored here for helpers that read it from AppState.
  AppState::mainWindow = window;
  SHMENUBARINFO info{};
  info.cbSize = sizeof info;
  info.hwndParent = window;
  info.nToolBarId = kMenuBarDefinition;
  info.hInstRes = AppState::instance;
  AppState::menuBar = SHCreateMenuBar(&info) ? info.hwndMB : nullptr;
  createControls(window);
  showScreen(ScreenId::Start);
  // Comes after the controls are created, because it remembers the map's offset and the language
  // as the state to return to.
  startIdleReturn(window);
  AppState::activateInfo = SHACTIVATEINFO{};
  AppState::activateInfo.cbSize = kActivateInfoSize;
}

void onDestroy() {
  if (AppState::menuBar) DestroyWindow(AppState::menuBar);
  AppState::menuBar = nullptr;
  destroyMenus();
  StringTable::destroyInstance();
  EventCatalog::destroyInstance();
  // The screens' pictures are let go while the image cache still exists.
  releaseScreenPictures();
  ImageCache::destroyInstance();
  PostQuitMessage(0);
}

void onPaint(HWND window) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  // Painting only copies the finished surface, so a change to the screen must be drawn there
  // before the window is invalidated.
  AppState::screenSurface.blitTo(dc, 0, 0);
  EndPaint(window, &paint);
}

// The start screen ends at its timer or a tap on the window; either way the timer is done.
void endStartScreen(HWND window) {
  if (AppState::currentScreen == ScreenId::Start) showScreen(ScreenId::Main);
  // A tap on a later screen also gets here; killing a timer that no longer runs has no effect.
  KillTimer(window, kStartScreenTimer);
}

void showMenu(HWND window) {
  bool full = AppState::currentScreen == ScreenId::Map || AppState::currentScreen == ScreenId::Program ||
              AppState::currentScreen == ScreenId::History;
  RECT client{};
  GetClientRect(window, &client);
  // The menu's bottom right corner goes to that of the client area. The popup call takes screen
  // coordinates, hence the conversion.
  POINT anchor{client.right, client.bottom};
  ClientToScreen(window, &anchor);
  TrackPopupMenuEx(full ? AppState::fullMenu : AppState::shortMenu, TPM_RIGHTALIGN | TPM_BOTTOMALIGN,
                   anchor.x, anchor.y, window, nullptr);
}

// The programme's list again from its first row, or the whole main window repainted at once.
void repaintInNewLanguage(HWND window) {
  if (AppState::currentScreen == ScreenId::Program) {
    AppState::savedListTop = 0;
    showDay(AppState::currentDay);
    return;
  }
  InvalidateRect(window, nullptr, FALSE);
  UpdateWindow(window);
}

// Paints every window that still has something to paint (the day list, the soft key, what the closed
// menu uncovered) and shows the frame now rather than when the loop next waits.
void presentFrame() {
  MSG paint;
  // Removing a WM_PAINT does not clear the window's update region. The loop ends only because each
  // dispatched window validates itself, as BeginPaint does; one that did not would be returned
  // forever.
  while (PeekMessage(&paint, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE)) {
    // A quit request comes whatever the filter: it stays for the message loop.
    if (paint.message == WM_QUIT) {
      // PM_REMOVE has already taken the quit request off the queue, so it is posted again with the
      // same code.
      PostQuitMessage(int(paint.wParam));
      break;
    }
    DispatchMessage(&paint);
  }
  GdiFlush();
}

// The visitor sees the new language first; the setting is written durably after that frame, and still
// within the command, so that no later write can race a quit or the next switch.
void switchLanguage(HWND window, int language) {
  if (language == AppState::language) return;
  // Must precede applyLanguage, which takes the language from here to choose its files.
  AppState::language = language;
  setBusyCursor(true);
  applyLanguage();
  repaintInNewLanguage(window);
  presentFrame();
  saveLanguageSetting();
  setBusyCursor(false);
}

// On the main screen going back closes the program. Elsewhere it leads to returnScreen, so a map
// opened from an event returns to the programme.
void goBack(HWND window) {
  if (AppState::currentScreen == ScreenId::Main) {
    SendMessage(window, WM_CLOSE, 0, 0);
    return;
  }
  showScreen(AppState::returnScreen == ScreenId(0) ? ScreenId::Main : AppState::returnScreen);
}

void selectDay(int day) {
  // A newly chosen day starts at its first row, not at the row saved for the day before.
  AppState::savedListTop = 0;
  AppState::currentDay = day;
  showDay(day);
}

// Answers false for a command the window leaves to default processing.
bool onCommand(HWND window, UINT command) {
  switch (command) {
    case IDM_CONFIRM:
      goBack(window);
      return true;
    case IDM_EXIT:
      SendMessage(window, WM_CLOSE, 0, 0);
      return true;
    case IDM_SOFTKEY_MENU:
      showMenu(window);
      return true;
    case IDM_LANG_RUS:
    case IDM_LANG_ENG:
    case IDM_LANG_GER:
      // The three identifiers are consecutive: 31002 - 31000 gives 2, German.
      switchLanguage(window, int(command - IDM_LANG_RUS));
      return true;
    case IDM_MAP:
      highlightPlace(0);
      showScreen(ScreenId::Map);
      return true;
    case IDM_PROGRAM:
      showScreen(ScreenId::Program);
      return true;
    case IDM_HISTORY:
      showScreen(ScreenId::History);
      return true;
  }
  if (openDialogForCommand(command)) return true;
  // Covers the two days without a name of their own: 33012 gives day 2, the third button.
  if (command >= IDM_DAY1 && command <= IDM_DAY4) {
    selectDay(int(command - IDM_DAY1));
    return true;
  }
  return false;
}

// Goes from an event to its place on the map. An unknown event or place leaves the screen and all
// state as they were, since both lookups come before the first change.
void showEventPlace(int32_t eventId) {
  const EventCatalog* catalog = EventCatalog::instance();
  const Event* event = catalog->findEvent(eventId);
  if (!event) return;
  const Place* place = catalog->findPlace(event->placeId);
  if (!place) return;
  // Taken before the screen changes, so the programme can reopen at the same row.
  AppState::savedListTop = AppState::dayList.topRow;
  highlightPlace(place->id);
  showScreen(ScreenId::Map);
  AppState::mapView.centreOn(place->x, place->y);
  AppState::mapView.redraw();
  // Set after showScreen, so nothing done there can replace it.
  AppState::returnScreen = ScreenId::Program;
}

template <size_t N>
void pressOneOf(ImageButton (&buttons)[N], HWND pressed) {
  // Exactly the button with this handle becomes pressed and the others are released, which makes
  // the group act like radio buttons. N is deduced: 3 for the history pages, 4 for the days.
  for (ImageButton& button : buttons) button.setPressed(button.window == pressed);
}

void onButtonPressed(HWND pressed) {
  switch (AppState::currentScreen) {
    case ScreenId::Main:
      for (ImageButton* button : {&AppState::historyButton, &AppState::programButton, &AppState::mapButton})
        button->setPressed(button->window == pressed);
      return;
    case ScreenId::History:
      pressOneOf(AppState::historyPageButtons, pressed);
      return;
    case ScreenId::Program:
      pressOneOf(AppState::dayButtons, pressed);
      return;
    default:
      return;
  }
}

void onKeyUp(WPARAM key) {
  if (AppState::currentScreen != ScreenId::Program) return;
  switch (key) {
    case VK_UP:
      AppState::dayList.scrollUp();
      return;
    case VK_DOWN:
      AppState::dayList.scrollDown();
      return;
    case VK_LEFT:
      // The days stop at both ends, 0 and 3, instead of wrapping round.
      if (AppState::currentDay > 0) selectDay(AppState::currentDay - 1);
      return;
    case VK_RIGHT:
      if (AppState::currentDay < 3) selectDay(AppState::currentDay + 1);
      return;
  }
}

}  // namespace

LRESULT CALLBACK mainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // A held message is dropped, not kept for later. The check stands before the switch so that no
  // handler can see it.
  if (heldWhileDialogRuns(message)) return 0;
  switch (message) {
    case WM_CREATE:
      onCreate(window);
      return 0;
    case WM_DESTROY:
      onDestroy();
      return 0;
    case WM_ACTIVATE:
      SHHandleWMActivate(window, wParam, lParam, &AppState::activateInfo, 0);
      return 0;
    case WM_SETTINGCHANGE:
      SHHandleWMSettingChange(window, wParam, lParam, &AppState::activateInfo);
      return 0;
    case WM_PAINT:
      onPaint(window);
      return 0;
    case WM_ERASEBKGND:
      // Tells the system the background is done; onPaint covers it from the surface, and erasing
      // first would flicker.
      return 1;
    case WM_SIZE:
      layoutMaps(window);
      return 0;
    case WM_TIMER:
      // A timer other than the idle one is taken as the start screen's and ends it just as a tap
      // does.
      if (onIdleTimer(window, wParam)) return 0;
      [[fallthrough]];
    case WM_LBUTTONUP:
      endStartScreen(window);
      return 0;
    case WM_KEYUP:
      onKeyUp(wParam);
      return 0;
    case WM_COMMAND:
      if (onCommand(window, LOWORD(wParam))) return 0;
      break;
    case WM_SHOWPLACE:
    case WM_SHOWEVENT:
      openDialogForMessage(message, wParam);
      return 0;
    case WM_SHOWEVENTPLACE:
      showEventPlace(int32_t(wParam));
      return 0;
    case WM_SETTOPROW:
      // The message may arrive after the visitor has left the programme, and is then ignored.
      if (AppState::currentScreen == ScreenId::Program) AppState::dayList.setTopRow(int(wParam), true);
      return 0;
    case WM_BUTTONPRESSED:
      onButtonPressed(HWND(lParam));
      return 0;
  }
  return DefWindowProc(window, message, wParam, lParam);
}
