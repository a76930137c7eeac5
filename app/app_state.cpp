#include "app/app_state.h"

#include "platform/win_window.h"

namespace {

// The objects below give their windows, bitmaps and contexts back to the device when they are
// destroyed, after the entry has returned. The device's object tables are made first, here, so that
// they are destroyed only after these objects (static objects go in the reverse order of their making).
bool makeDeviceTables() {
  IsWindow(nullptr);
  ReleaseDC(nullptr, GetDC(nullptr));
  GetStockObject(NULL_BRUSH);
  return true;
}
const bool deviceTablesMade = makeDeviceTables();

}  // namespace

int32_t AppState::screenWidth = 0;
int32_t AppState::resolutionClass = 0;
Language AppState::language = 0;

HINSTANCE AppState::instance = nullptr;
HWND AppState::mainWindow = nullptr;
HWND AppState::menuBar = nullptr;
HMENU AppState::fullMenu = nullptr;
HMENU AppState::shortMenu = nullptr;

ScreenId AppState::currentScreen = ScreenId::Main;
ScreenId AppState::returnScreen = ScreenId{0};
int32_t AppState::currentDay = 0;
int32_t AppState::savedListTop = 0;
int32_t AppState::highlightedPlace = -1;
int32_t AppState::aboutPage = 0;
SHACTIVATEINFO AppState::activateInfo = {};

// The objects below are built in this order and destroyed in the reverse one.
std::u16string AppState::placeName;
OffscreenSurface AppState::screenSurface;
OffscreenSurface AppState::backdropSurface;
MapView AppState::mapView;
MiniMap AppState::miniMap;
ImageButton AppState::historyButton;
ImageButton AppState::programButton;
ImageButton AppState::mapButton;
Sprite AppState::selectedPlaceMarker;
Sprite AppState::placeMarker;
Sprite AppState::miniMapMarker;
std::vector<int32_t> AppState::dayEventIds;
std::vector<int32_t> AppState::placeEventIds;
ImageButton AppState::historyPageButtons[3];
ImageButton AppState::dayButtons[4];
ImageButton AppState::aboutCloseButton;
ImageButton AppState::placeCloseButton;
DayProgrammeListView AppState::dayList;
PlaceEventsListView AppState::placeEventList;
TextView AppState::textView;
