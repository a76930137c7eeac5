/*
 * Creates the controls held in AppState as children of the main window and gives them their
 * places, pictures and text styles. Lengths are picked by resolution class and scaled with sx and
 * sy, while button positions also depend on the size of the face picture. The maps are made and
 * connected first, then the buttons, lists and markers; the language is applied once all of them
 * exist. Which controls are seen on a screen is decided later, by showScreen.
 */
#include "app/screen_layout.h"

#include <iterator>

#include "app/app_state.h"
#include "app/cached_picture.h"
#include "app/commands.h"
#include "app/language.h"
#include "app/language_setting.h"
#include "app/menus.h"
#include "app/program_files.h"
#include "app/screen_navigation.h"
#include "content/image_cache.h"
#include "controls/display_metrics.h"
#include "platform/win_system.h"
#include "platform/win_window.h"

namespace {

constexpr DWORD kShown = WS_CHILD | WS_VISIBLE;
constexpr DWORD kHidden = WS_CHILD;

// A length for each resolution class: c0, c1, c2.
struct ByClass {
  int c0, c1, c2;
  // Class 0 takes c0 and class 1 takes c1; any other value falls to c2.
  int operator()() const {
    return AppState::resolutionClass == 0 ? c0 : AppState::resolutionClass == 1 ? c1 : c2;
  }
};

// The pictures of a group of image buttons: face, pressed face and the background they lie on.
struct ButtonPictures {
  // Held only while a group is being made: the pictures go back to the cache when the making
  // function or block ends.
  CachedPicture background, face, pressed;
  ButtonPictures(int backgroundId, int faceId, int pressedId)
      : background(backgroundId), face(faceId), pressed(pressedId) {}
};

struct ButtonCaption {
  ByClass offset, fontHeight;
};

void makeButton(ImageButton& button, HWND parent, LPCWSTR caption, UINT id, int x, int y,
                const ButtonPictures& pictures, int backgroundOffset) {
  button.create(caption, parent, AppState::instance, id, kShown);
  button.setPosition(x, y);
  button.setImages(pictures.face.bitmap(), pictures.pressed.bitmap(), pictures.background.bitmap(),
                   backgroundOffset);
}

void makeButton(ImageButton& button, HWND parent, LPCWSTR caption, UINT id, int x, int y,
                const ButtonPictures& pictures, int backgroundOffset, const ButtonCaption& style) {
  makeButton(button, parent, caption, id, x, y, pictures, backgroundOffset);
  button.setTextStyle(style.offset(), style.fontHeight());
}

// The main screen's buttons: history, programme and map, one below the other.
void makeMainButtons(HWND parent) {
  ButtonPictures pictures(104, 108, 109);
  int x = (AppState::screenWidth - pictures.face.width()) / 2;
  // The lengths are scaled before the choice here, whereas listRect chooses first and scales
  // after; the result is the same.
  int top = ByClass{sy(80), sy(80), sy(100)}();
  // The step is a face's height plus a gap. With a face 40 high and sy leaving numbers unchanged,
  // class 0 puts the buttons at 80, 128 and 176.
  int step = pictures.face.height() + ByClass{sy(8), sy(8), sy(4)}();
  // The main screen's background draws picture 104 against the bottom edge, not from the top,
  // hence an offset here where the other groups pass 0.
  int offset = -sy(77);
  // The captions are made in Russian whatever the current language is; applyLanguage runs at the
  // end of createControls.
  makeButton(AppState::historyButton, parent, u"История", IDM_HISTORY, x, top, pictures, offset,
             {{8, 10, 10}, {18, 22, 22}});
  makeButton(AppState::programButton, parent, u"Программа", IDM_PROGRAM, x, top + step, pictures, offset,
             {{10, 10, 10}, {14, 22, 22}});
  makeButton(AppState::mapButton, parent, u"Карта", IDM_MAP, x, top + 2 * step, pictures, offset,
             {{8, 10, 10}, {18, 22, 22}});
}

void makeHistoryPageButtons(HWND parent) {
  ButtonPictures pictures(105, 112, 113);
  int x = (AppState::screenWidth - pictures.face.width()) / 2;
  int top = ByClass{sy(22), sy(22), sy(40)}();
  int step = pictures.face.height() + sy(2);
  const char16_t* captions[] = {u"Страница 1", u"Страница 2", u"Страница 3"};
  const ButtonCaption styles[] = {
      {{16, 16, 16}, {14, 20, 20}}, {{16, 16, 16}, {14, 20, 20}}, {{8, 10, 10}, {14, 20, 20}}};
  // The commands of the three pages must be consecutive, in page order, as the id is computed from
  // the index.
  for (int i = 0; i < 3; ++i)
    makeButton(AppState::historyPageButtons[i], parent, captions[i], IDM_HISTORY_PAGE1 + i, x, top + i * step,
               pictures, 0, styles[i]);
}

void makeDayButtons(HWND parent) {
  ButtonPictures pictures(106, 114, 115);
  int y = ByClass{sy(15), sy(15), sy(17)}();
  for (int i = 0; i < 4; ++i) {
    WCHAR caption[32];
    // Button 2 reads 20, and showDay selects the events of kFirstDay + 2: the 18 here and
    // kFirstDay must stay equal.
    wsprintf(caption, std::size(caption), u"%dиюня", 18 + i);
    int x = sx(10) + i * (pictures.face.width() + sx(1));
    ImageButton& button = AppState::dayButtons[i];
    makeButton(button, parent, caption, IDM_DAY1 + i, x, y, pictures, 0, {{0, 2, 2}, {13, 18, 18}});
    // The chosen day stands out by a larger caption: 15 against 13 in class 0, 20 against 18 in
    // the others.
    button.setPressedTextStyle(ByClass{0, 2, 2}(), ByClass{15, 20, 20}());
  }
}

void makeCloseButton(ImageButton& button, HWND parent, int x, int y, const ButtonPictures& pictures) {
  // The id does the closing: once the button is a dialog's child, its command reaches
  // dialogMessage, which ends the dialog with IDOK.
  makeButton(button, parent, u" ", IDM_CONFIRM, x, y, pictures, 0);
}

// A list or the text view: made shown, hidden at once, then placed.
template <class Control>
void makeHiddenControl(Control& control, HWND parent, LPCWSTR text, UINT id, const RECT& rect) {
  control.create(text, parent, AppState::instance, id, kShown);
  ShowWindow(control.window, SW_HIDE);
  control.setRect(rect.left, rect.top, rect.right, rect.bottom);
}

// The inset applies to both sides. On a screen 240 wide, with scaling that changes nothing, an
// inset of 10 gives left 10 and right 230; top and bottom are both measured from the window's top.
RECT listRect(int inset, ByClass top, ByClass bottom) {
  int w = AppState::screenWidth;
  return RECT{sx(inset), sy(top()), w - sx(inset), sy(bottom())};
}

void makeListsAndTextView(HWND parent) {
  {
    CachedPicture background(106);
    RECT rect = listRect(10, {40, 40, 42}, {250, 250, 325});
    makeHiddenControl(AppState::dayList, parent, u"lv", 1, rect);
    AppState::dayList.setBackground(background.bitmap(), rect);
    rect = listRect(15, {15, 15, 18}, {250, 250, 330});
    // Repeats the steps of makeHiddenControl by hand, because createFont comes between hiding and
    // placing.
    AppState::textView.create(u"st", parent, AppState::instance, 21, kShown);
    ShowWindow(AppState::textView.window, SW_HIDE);
    AppState::textView.createFont();
    AppState::textView.setRect(rect.left, rect.top, rect.right, rect.bottom);
    AppState::textView.setBackground(background.bitmap(), rect);
  }
  // Picture 120 is also the place dialog's backdrop: the list and the close button made here are
  // the ones that dialog borrows.
  ButtonPictures pictures(120, 124, 125);
  RECT rect = listRect(15, {40, 40, 45}, {250, 250, 320});
  makeHiddenControl(AppState::placeEventList, parent, u"lv", 2, rect);
  AppState::placeEventList.setBackground(pictures.background.bitmap(), rect);
  // A first position only; the place dialog moves the button to the right edge each time it opens.
  makeCloseButton(AppState::placeCloseButton, parent, sx(205), sy(15), pictures);
}

void makeMaps(HWND parent) {
  AppState::mapView.create(u"FullMap", parent, AppState::instance, 200, kHidden);
  AppState::mapView.loadPicture(mapFilePath().c_str());
}

void attachMarkers() {
  // keep() lets the bitmap outlive the temporary CachedPicture, since the markers go on using it
  // after this function.
  AppState::selectedPlaceMarker.attach(CachedPicture(119).keep());
  AppState::placeMarker.attach(CachedPicture(123).keep());
  AppState::miniMapMarker.attach(CachedPicture(122).keep());
  AppState::mapView.setMarkers(&AppState::placeMarker, &AppState::selectedPlaceMarker);
  AppState::miniMap.setMarker(&AppState::miniMapMarker);
}

void place(ImageButton& button) {
  button.setRect(0, 0, 0, 0);
}

}  // namespace

void createControls(HWND mainWindow) {
  makeMaps(mainWindow);
  buildMenus();
  AppState::miniMap.create(u"SmallMap", mainWindow, AppState::instance, 201, kHidden);
  AppState::miniMap.loadOverview(ImageCache::instance()->module(), 107);
  // The link goes both ways, so both maps have to be created before either is connected.
  AppState::mapView.connect(&AppState::miniMap);
  AppState::miniMap.connect(&AppState::mapView);
  makeMainButtons(mainWindow);
  makeHistoryPageButtons(mainWindow);
  makeDayButtons(mainWindow);
  {
    ButtonPictures pictures(102, 117, 118);
    makeCloseButton(AppState::aboutCloseButton, mainWindow, sx(10), sy(15), pictures);
  }
  makeListsAndTextView(mainWindow);
  attachMarkers();
  for (ImageButton* button : {&AppState::historyButton, &AppState::programButton, &AppState::mapButton,
                              &AppState::aboutCloseButton, &AppState::placeCloseButton})
    place(*button);
  // The close buttons rest without a parent between dialogs. A dialog takes its button on opening
  // and must detach it before it is destroyed, or the button would be destroyed with it.
  SetParent(AppState::aboutCloseButton.window, nullptr);
  SetParent(AppState::placeCloseButton.window, nullptr);
  for (ImageButton& button : AppState::historyPageButtons) place(button);
  for (ImageButton& button : AppState::dayButtons) place(button);
  applyLanguage();
  saveLanguageSetting();
  highlightPlace(0);
  // With 0 here, showDay leaves the day list at its first row.
  AppState::savedListTop = 0;
}
