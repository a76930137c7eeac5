// AppState: the program's one global record. Every field is a static member naming its part of one
// record, so the whole program names it AppState::field. The entry builds the record before anything
// else runs, the screen's parts in the order below, and frees it in the reverse order when the message
// loop has ended; construction only sets fields, no window exists until the layout creates the controls.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "controls/day_programme_list_view.h"
#include "controls/image_button.h"
#include "controls/offscreen_surface.h"
#include "controls/place_events_list_view.h"
#include "controls/sprite.h"
#include "controls/text_view.h"
#include "map/map_view.h"
#include "map/mini_map.h"
#include "platform/win_gdi.h"
#include "platform/win_menu.h"
#include "platform/win_shell.h"

// 0 Russian, 1 English, 2 German; file codes "ru", "en", "ge".
using Language = int32_t;

// The screens of the main window.
enum class ScreenId : int32_t { Start = 1, Main = 2, Map = 3, Program = 6, History = 7 };

struct AppState {
  // Display and language.
  static int32_t& screenWidth;
  static int32_t& resolutionClass;  // ResolutionClass of the display, 0..2
  static Language& language;

  // Windows and menus.
  static HINSTANCE& instance;
  static HWND& mainWindow;
  static HWND& menuBar;  // null when the shell could not make it
  static HMENU& fullMenu;
  static HMENU& shortMenu;

  // Screen state.
  static ScreenId& currentScreen;
  static ScreenId& returnScreen;     // where the confirmation leads back to; 0 means Main
  static int32_t& currentDay;        // 0..3: 18 + value is the date in June
  static int32_t& savedListTop;      // first visible row of the day list to restore
  static int32_t& highlightedPlace;  // -1: none
  static int32_t& aboutPage;         // 0 about page, 1 contacts page
  static SHACTIVATEINFO& activateInfo;

  // The screen's parts, in their order of construction.
  static std::u16string& placeName;  // title of the place dialog
  static OffscreenSurface& screenSurface;
  static OffscreenSurface& backdropSurface;
  static MapView& mapView;
  static MiniMap& miniMap;
  static ImageButton& historyButton;
  static ImageButton& programButton;
  static ImageButton& mapButton;
  static Sprite& selectedPlaceMarker;
  static Sprite& placeMarker;
  static Sprite& miniMapMarker;
  static std::vector<int32_t>& dayEventIds;
  static std::vector<int32_t>& placeEventIds;
  static ImageButton (&historyPageButtons)[3];
  static ImageButton (&dayButtons)[4];
  static ImageButton& aboutCloseButton;
  static ImageButton& placeCloseButton;
  static DayProgrammeListView& dayList;
  static PlaceEventsListView& placeEventList;
  static TextView& textView;

  // Builds the record: every field at its initial value, then the screen's parts in the order above.
  // The entry builds it first; nothing when it is built already.
  static void build();
  // Destroys the screen's parts in the reverse order of their building; their windows and pictures go
  // with them. The entry frees the record last, while the device still runs; nothing when not built.
  static void destroy();
  // destroy, then build, with the controls' window class and the display's measures forgotten: the state of
  // a new process, for a program started again in the same process (the tests, the tools' sessions).
  static void reset();
};
