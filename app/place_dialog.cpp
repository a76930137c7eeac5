#include "app/place_dialog.h"

#include "app/app_state.h"
#include "app/cached_picture.h"
#include "app/commands.h"
#include "app/dialog_painting.h"
#include "app/run_dialog.h"
#include "app/text_page_dialog.h"
#include "content/event_catalog.h"
#include "controls/display_metrics.h"
#include "map/place_title_layout.h"

namespace {

constexpr int kBackdrop = 120;
constexpr COLORREF kTitleColour = RGB(107, 85, 64);

void selectPlace(int32_t placeId) {
  const EventCatalog* catalog = EventCatalog::instance();
  if (const Place* place = catalog->findPlace(placeId)) {
    AppState::placeName = place->name;
    catalog->selectEvents(placeId, -1, AppState::placeEventIds);
  } else {
    AppState::placeName = u"Strange place";
    AppState::placeEventIds.clear();
  }
  AppState::placeEventList.setEvents(AppState::placeEventIds, 0);
}

void onInit(HWND dialog, LPARAM placeId) {
  initFullScreenDialog(dialog);
  HWND button = AppState::placeCloseButton.window, list = AppState::placeEventList.window;
  SetParent(button, dialog);
  SetParent(list, dialog);
  selectPlace(int32_t(placeId));
  SetWindowPos(button, HWND_TOP, AppState::screenWidth - sx(30), sy(15), 0, 0, SWP_NOSIZE);
  ShowWindow(list, SW_SHOW);
  SetWindowPos(list, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

// The captured screen, the decorated backdrop over it with its magenta parts open, then the title.
void onPaint(HWND dialog) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(dialog, &paint);
  AppState::backdropSurface.blitTo(dc, 0, 0);
  drawWholePicture(dc, CachedPicture(kBackdrop), 0, 0, true);
  PlaceTitleLayout title = placeTitleLayout(AppState::screenWidth, dpiX(), dpiY());
  drawBoldText(dc, AppState::placeName.c_str(), title.box, title.fontHeight, kTitleColour, DT_WORDBREAK);
  EndPaint(dialog, &paint);
}

// Both borrowed controls go back without a parent; the list hidden.
void onDestroy() {
  SetParent(AppState::placeCloseButton.window, nullptr);
  ShowWindow(AppState::placeEventList.window, SW_HIDE);
  SetParent(AppState::placeEventList.window, nullptr);
}

}  // namespace

INT_PTR CALLBACK placeDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  static constexpr DialogParts parts{onInit, onPaint, onDestroy};
  switch (message) {
    case WM_KEYUP:
      if (wParam == VK_UP) AppState::placeEventList.scrollUp();
      if (wParam == VK_DOWN) AppState::placeEventList.scrollDown();
      return FALSE;
    case WM_SETTOPROW:
      AppState::placeEventList.setTopRow(int(wParam), true);
      return FALSE;
    case WM_SHOWEVENT:
      // A stray one while the page of another event is open over this dialog would take that page's
      // text view away from it.
      if (IsWindowEnabled(dialog)) runDialog(dialog, textPageDialogProc, LPARAM(wParam));
      return FALSE;
  }
  return dialogMessage(parts, dialog, message, wParam, lParam);
}
