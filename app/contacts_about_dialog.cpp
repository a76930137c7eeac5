/*
 * Supplies the three steps that dialogMessage runs for this dialog: setting up, painting and
 * taking down. Setting up moves the shared close button into the dialog and stores the page
 * number, which painting reads to choose the text. Taking down detaches the button again, so the
 * next opening can borrow it.
 */
#include "app/contacts_about_dialog.h"

#include "app/app_state.h"
#include "app/dialog_painting.h"
#include "app/run_dialog.h"
#include "content/string_table.h"
#include "controls/display_metrics.h"

namespace {

constexpr int kPicture = 102;
constexpr COLORREF kTextColour = RGB(245, 205, 145);

// The close button's place in the dialog, by resolution class.
POINT closeButtonPosition() {
  switch (AppState::resolutionClass) {
    case 0:
      return POINT{sx(190), sy(50)};
    case 1:
      return POINT{sx(180), sy(70)};
    default:
      return POINT{sx(180), sy(110)};
  }
}

void onInit(HWND dialog, LPARAM parameter) {
  initFullScreenDialog(dialog);
  HWND button = AppState::aboutCloseButton.window;
  SetParent(button, dialog);
  POINT at = closeButtonPosition();
  // SWP_NOSIZE and SWP_NOZORDER make the call ignore the zero sizes and HWND_TOP: only the
  // position changes.
  SetWindowPos(button, HWND_TOP, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  AppState::aboutPage = int32_t(parameter);
}

// The captured screen, the picture centred on it, and the page's text from sy(30) below the picture's
// top to sy(30) below its bottom.
void onPaint(HWND dialog) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(dialog, &paint);
  AppState::backdropSurface.blitTo(dc, 0, 0);
  RECT client{};
  GetClientRect(dialog, &client);
  CachedPicture picture(kPicture);
  int w = picture.width(), h = picture.height();
  int x = (client.right - w) / 2, y = (client.bottom - h) / 2;
  drawWholePicture(dc, picture, x, y);
  // With a client height of 320 and a picture height of 200, y is 60 and the text runs from 60 +
  // sy(30) to 260 + sy(30).
  RECT text{x, y + sy(30), x + w, y + sy(30) + h};
  if (AppState::resolutionClass != 0) {
    text.left += sx(5);
    text.right -= sx(5);
  }
  LPCWSTR page = StringTable::instance()->lookup(AppState::aboutPage == 0 ? u"about" : u"contacts");
  drawBoldText(dc, page, text, AppState::resolutionClass == 0 ? 14 : 20, kTextColour,
               DT_CENTER | DT_WORDBREAK);
  EndPaint(dialog, &paint);
}

void onDestroy() {
  // Destroying a window destroys its children, so the button must leave the dialog to outlive it.
  SetParent(AppState::aboutCloseButton.window, nullptr);
}

}  // namespace

INT_PTR CALLBACK contactsAboutDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  static constexpr DialogParts parts{onInit, onPaint, onDestroy};
  return dialogMessage(parts, dialog, message, wParam, lParam);
}
