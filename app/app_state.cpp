/*
 * Keeps the program's state in one static block of raw bytes and hands out its members through the
 * static references of AppState. The references are bound to addresses inside the block, so they
 * stay the same through any number of builds, but the objects behind them exist only between build
 * and destroy. The built flag keeps construction and destruction paired, so a repeated call to
 * either does nothing. Code that touches a field has to run between the two.
 */
#include "app/app_state.h"

#include <new>

#include "controls/custom_control.h"
#include "controls/display_metrics.h"

namespace {

// The record itself: its members are built in the order of their declaration and destroyed in the
// reverse one.
struct Record {
  int32_t screenWidth = 0;
  int32_t resolutionClass = 0;
  Language language = 0;
  HINSTANCE instance = nullptr;
  HWND mainWindow = nullptr;
  HWND menuBar = nullptr;
  HMENU fullMenu = nullptr;
  HMENU shortMenu = nullptr;
  ScreenId currentScreen = ScreenId::Main;
  // 0 is none of the enumerators: it stands for "no screen set", and goBack then shows Main.
  ScreenId returnScreen = ScreenId{0};
  int32_t currentDay = 0;
  int32_t savedListTop = 0;
  int32_t highlightedPlace = -1;
  int32_t aboutPage = 0;
  SHACTIVATEINFO activateInfo = {};
  std::u16string placeName;
  OffscreenSurface screenSurface;
  OffscreenSurface backdropSurface;
  MapView mapView;
  MiniMap miniMap;
  ImageButton historyButton;
  ImageButton programButton;
  ImageButton mapButton;
  Sprite selectedPlaceMarker;
  Sprite placeMarker;
  Sprite miniMapMarker;
  std::vector<int32_t> dayEventIds;
  std::vector<int32_t> placeEventIds;
  ImageButton historyPageButtons[3];
  ImageButton dayButtons[4];
  ImageButton aboutCloseButton;
  ImageButton placeCloseButton;
  DayProgrammeListView dayList;
  PlaceEventsListView placeEventList;
  TextView textView;
};

// Storage for the record, built and freed by AppState::build and AppState::destroy; the fields of
// AppState name its members, which exist only while it is built.
alignas(Record) unsigned char storage[sizeof(Record)];
// Changes only in build and destroy; record() does not look at it, so a caller gets the same
// address whether or not a record lives there.
bool built = false;

// Only reinterprets the bytes: it builds nothing, which lets the references below be bound before
// the first build.
Record* record() {
  return reinterpret_cast<Record*>(storage);
}

}  // namespace

int32_t& AppState::screenWidth = record()->screenWidth;
int32_t& AppState::resolutionClass = record()->resolutionClass;
Language& AppState::language = record()->language;
HINSTANCE& AppState::instance = record()->instance;
HWND& AppState::mainWindow = record()->mainWindow;
HWND& AppState::menuBar = record()->menuBar;
HMENU& AppState::fullMenu = record()->fullMenu;
HMENU& AppState::shortMenu = record()->shortMenu;
ScreenId& AppState::currentScreen = record()->currentScreen;
ScreenId& AppState::returnScreen = record()->returnScreen;
int32_t& AppState::currentDay = record()->currentDay;
int32_t& AppState::savedListTop = record()->savedListTop;
int32_t& AppState::highlightedPlace = record()->highlightedPlace;
int32_t& AppState::aboutPage = record()->aboutPage;
SHACTIVATEINFO& AppState::activateInfo = record()->activateInfo;
std::u16string& AppState::placeName = record()->placeName;
OffscreenSurface& AppState::screenSurface = record()->screenSurface;
OffscreenSurface& AppState::backdropSurface = record()->backdropSurface;
MapView& AppState::mapView = record()->mapView;
MiniMap& AppState::miniMap = record()->miniMap;
ImageButton& AppState::historyButton = record()->historyButton;
ImageButton& AppState::programButton = record()->programButton;
ImageButton& AppState::mapButton = record()->mapButton;
Sprite& AppState::selectedPlaceMarker = record()->selectedPlaceMarker;
Sprite& AppState::placeMarker = record()->placeMarker;
Sprite& AppState::miniMapMarker = record()->miniMapMarker;
std::vector<int32_t>& AppState::dayEventIds = record()->dayEventIds;
std::vector<int32_t>& AppState::placeEventIds = record()->placeEventIds;
// A reference to the whole array rather than to its first element, so the length 3 stays part of
// the type for range loops and for templates that deduce it.
ImageButton (&AppState::historyPageButtons)[3] = record()->historyPageButtons;
ImageButton (&AppState::dayButtons)[4] = record()->dayButtons;
ImageButton& AppState::aboutCloseButton = record()->aboutCloseButton;
ImageButton& AppState::placeCloseButton = record()->placeCloseButton;
DayProgrammeListView& AppState::dayList = record()->dayList;
PlaceEventsListView& AppState::placeEventList = record()->placeEventList;
TextView& AppState::textView = record()->textView;

void AppState::build() {
  if (built) return;
  // Placement new takes no memory from the heap. The empty parentheses also zero the bytes first,
  // so nothing of an earlier record shows through after a rebuild.
  new (storage) Record();
  // Set only after the constructor has finished: if it threw, destroy would not run on a
  // half-built record.
  built = true;
}

void AppState::destroy() {
  if (!built) return;
  // The destructor is called by hand because the bytes are static and are never deleted; they
  // remain ready for the next build.
  record()->~Record();
  built = false;
}

void AppState::reset() {
  // The old parts go while the window class and measures they were used with are still known;
  // build comes last, so the new parts start without either.
  destroy();
  CustomControl::forgetClass();
  forgetDisplayMeasures();
  build();
}
