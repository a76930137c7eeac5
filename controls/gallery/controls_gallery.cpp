// The controls gallery: the program's controls on one screen, over a fixture festival, before the
// program exists. A button at the top, the day programme of 18 June below it, and a text view at the
// bottom. A tap on an event shows its page in the text view; a tap on its map link names its place; the
// button brings the first text back. The navigation bar's ok ends the run. Any display profile works.
#include <string>
#include <vector>

#include "content/event_catalog.h"
#include "content/string_table.h"
#include "controls/day_programme_list_view.h"
#include "controls/display_metrics.h"
#include "controls/draw_picture.h"
#include "controls/image_button.h"
#include "controls/offscreen_surface.h"
#include "controls/selected_bitmap.h"
#include "controls/text_view.h"
#include "platform/device.h"
#include "platform/win_dialog.h"
#include "platform/win_shell.h"
#include "platform/win_system.h"
#include "platform/win_window.h"

namespace {

constexpr LPCWSTR kClassName = u"QuellarGallery";
constexpr int kButtonId = 32780;
constexpr DWORD kScreenColour = 0xE9DFC8;  // 0xRRGGBB, as the surface takes it

constexpr char16_t kIntroduction[] =
    u"Controls gallery\r\n"
    u"This screen shows the controls of the festival guide on a small fixture festival. Above is the "
    u"programme of 18 June in a day list: drag it up or down to scroll by a row, or use the arrow keys. "
    u"A tap on the lower part of an event shows its page here; a tap on the map link names its place.\r\n"
    u"\r\n"
    u"This text view wraps its text once, when it is set, and pages by taps in its upper and lower "
    u"quarters. The button at the top brings this text back.\r\n"
    u"\r\n"
    u"The town lies where two rivers meet. Its market square has been the heart of the festival since "
    u"the first fair was held there, and the old mill on the western bank still grinds flour on the "
    u"festival days. Every June the streets fill with music, dances and stalls for four days.";

// A picture of the button: a face of one colour with its corners cut in magenta.
HBITMAP buttonPicture(int width, int height, COLORREF colour) {
  HDC screen = GetDC(nullptr);
  HBITMAP picture = CreateCompatibleBitmap(screen, width, height);
  SelectedBitmap selected(screen, picture);
  HDC dc = selected.dc();
  HBRUSH face = CreateSolidBrush(colour), cut = CreateSolidBrush(kTransparentColour);
  RECT all{0, 0, width, height};
  FillRect(dc, &all, cut);
  // At a height of 36 the corner is 9: the two overlapping face rectangles cover all but a 9 x 9
  // square at each corner, which keeps the magenta filled in first. The caller must delete the
  // finished bitmap.
  int corner = height / 4;
  RECT middle{corner, 0, width - corner, height}, inner{0, corner, width, height - corner};
  FillRect(dc, &middle, face);
  FillRect(dc, &inner, face);
  DeleteObject(face);
  DeleteObject(cut);
  ReleaseDC(nullptr, screen);
  return picture;
}

// The gallery's screen and controls, owned by its entry and kept in the window's user-data slot.
struct Gallery {
  OffscreenSurface screen;
  ImageButton button;
  DayProgrammeListView list;
  TextView text;
};

// Valid only after WM_CREATE has stored the address; before that the slot is null and there is
// nothing to refer to.
Gallery& galleryOf(HWND window) {
  return *reinterpret_cast<Gallery*>(GetWindowLong(window, GWL_USERDATA));
}

// The festival's programme of 18 June.
std::vector<int32_t> loadFestival() {
  // Both files are loaded before the list gets its ids: selectEvents reads the catalogue, and a
  // painted row looks up "on_map" in the string table.
  EventCatalog::instance()->load(u"" GALLERY_DATA_DIR "/gallery-events.xml");
  StringTable::instance()->load(u"" GALLERY_DATA_DIR "/gallery-lang.xml");
  std::vector<int32_t> ids;
  EventCatalog::instance()->selectEvents(-1, 18, ids);
  return ids;
}

void createControls(HWND window, Gallery& gallery) {
  RECT client;
  GetClientRect(window, &client);
  int width = client.right, height = client.bottom, margin = sx(6);
  // The surface is filled before the controls are set up, because each of them takes its part of
  // this bitmap as its background.
  gallery.screen.createFilled(width, height, kScreenColour);
  HBITMAP screen = gallery.screen.bitmap();

  ImageButton& button = gallery.button;
  button.create(u"Back to the introduction", window, nullptr, kButtonId, WS_CHILD | WS_VISIBLE);
  // The order matters: setImages cuts the background at the position stored here and sets the
  // button's size, and setRect then moves the window to both, ignoring its arguments.
  button.setPosition(margin, margin);
  HBITMAP normal = buttonPicture(width - 2 * margin, sy(36), RGB(196, 160, 104));
  HBITMAP pressed = buttonPicture(width - 2 * margin, sy(36), RGB(120, 84, 52));
  button.setImages(normal, pressed, screen, 0);
  // The button has composed its own faces from the pictures, so they can go now.
  DeleteObject(normal);
  DeleteObject(pressed);
  // The offset is in 96-dpi units and is scaled when painting; the font height is already in
  // pixels.
  button.setTextStyle(8, sy(16));
  button.setPressedTextStyle(9, sy(16));
  button.setRect(0, 0, 0, 0);

  int listTop = margin + button.height + margin;
  // The list gets 55 percent of the height left under the button. At 96 dpi with a client height
  // of 268, listTop is 6 + 36 + 6 = 48 and listBottom is 48 + 220 * 11 / 20 = 169.
  int listBottom = listTop + (height - listTop) * 11 / 20;
  DayProgrammeListView& list = gallery.list;
  list.create(u"lv", window, nullptr, 20, WS_CHILD | WS_VISIBLE);
  list.setRect(margin, listTop, width - margin, listBottom);
  // The same rectangle as the window's place, so that the list's background continues the screen
  // around it.
  list.setBackground(screen, RECT{margin, listTop, width - margin, listBottom});

  TextView& text = gallery.text;
  text.create(u"st", window, nullptr, 21, WS_CHILD | WS_VISIBLE);
  text.createFont();
  RECT textRect{margin, listBottom + margin, width - margin, height - margin};
  text.setRect(textRect.left, textRect.top, textRect.right, textRect.bottom);
  text.setBackground(screen, textRect);

  list.setEvents(loadFestival(), 0);
  // Set last, because the text view wraps its text when it is set and needs its font and size by
  // then.
  text.setText(kIntroduction);
}

void showText(TextView& view, LPCWSTR text) {
  view.setText(text);
  view.redraw();
}

void showPlaceOf(TextView& view, int32_t eventId) {
  const Event* event = EventCatalog::instance()->findEvent(eventId);
  const Place* place = event ? EventCatalog::instance()->findPlace(event->placeId) : nullptr;
  // An unknown event or place leaves the shown text as it is.
  if (!place) return;
  WCHAR line[200];
  wsprintf(line, 200, u"Event %d takes place at %s, at %d, %d on the map.", eventId, place->name.c_str(),
           place->x, place->y);
  showText(view, line);
}

void paint(HWND window) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  // Only the plain surface is drawn here; the controls are windows of their own and paint
  // themselves.
  galleryOf(window).screen.blitTo(dc, 0, 0);
  EndPaint(window, &ps);
}

LRESULT CALLBACK galleryProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: {
      // This is the last argument of CreateWindowEx in galleryMain. It is stored before the
      // controls are made, so that later messages can find the gallery.
      auto* gallery = static_cast<Gallery*>(reinterpret_cast<CREATESTRUCT*>(lParam)->lpCreateParams);
      SetWindowLong(window, GWL_USERDATA, reinterpret_cast<LONG_PTR>(gallery));
      createControls(window, *gallery);
      return 0;
    }
    case WM_PAINT:
      paint(window);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_KEYUP:  // the arrow keys scroll the day list
      // Handed over directly, since a key message that arrives at the gallery's window does not go
      // on to the list's.
      galleryOf(window).list.onKeyUp(wParam);
      return 0;
    case WM_COMMAND:
      // WM_CLOSE falls to DefWindowProc, which destroys the window and so leads to WM_DESTROY.
      if (LOWORD(wParam) == IDOK) PostMessage(window, WM_CLOSE, 0, 0);
      if (LOWORD(wParam) != kButtonId) return 0;
      // The button's release clears its flag without repainting; this call brings the normal face
      // back.
      galleryOf(window).button.setPressed(0);
      showText(galleryOf(window).text, kIntroduction);
      return 0;
    case WM_SHOWEVENT:
      // The id was posted as an unsigned 32-bit value, and the cast restores a negative one too.
      if (const Event* event = EventCatalog::instance()->findEvent(static_cast<int32_t>(wParam)))
        showText(galleryOf(window).text, event->fullInfo.c_str());
      return 0;
    case WM_SHOWEVENTPLACE:
      showPlaceOf(galleryOf(window).text, static_cast<int32_t>(wParam));
      return 0;
    case WM_DESTROY:
      StringTable::destroyInstance();
      EventCatalog::destroyInstance();
      // Ends the loop in galleryMain; the 0 becomes its result.
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProc(window, message, wParam, lParam);
}

int galleryMain(HINSTANCE instance, HINSTANCE, LPWSTR, int showCommand) {
  WNDCLASS wc{};
  wc.lpfnWndProc = galleryProc;
  wc.hInstance = instance;
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  wc.lpszClassName = kClassName;
  if (!RegisterClass(&wc)) return 1;
  // Built here and not as a global: the controls scale their sizes in their constructors, and the
  // density is answered as 96 until there is a display. It must also outlive the window, which
  // holds its address.
  Gallery gallery;
  HWND window = CreateWindowEx(0, kClassName, u"Controls", WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT,
                               CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance, &gallery);
  if (!window) return 1;
  SHDoneButton(window, SHDB_SHOW);
  ShowWindow(window, showCommand);
  UpdateWindow(window);
  MSG message;
  while (GetMessage(&message, nullptr, 0, 0)) {
    TranslateMessage(&message);
    DispatchMessage(&message);
  }
  return static_cast<int>(message.wParam);
}

}  // namespace

int main(int argc, char** argv) {
  return device::run(argc, argv, galleryMain);
}
