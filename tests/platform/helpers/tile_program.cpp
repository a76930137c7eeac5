// A program of the platform alone for the displays' end-to-end tests: a main window with four coloured
// tiles that change colour when tapped, a one-second timer, the arrow keys moving a
// selection, Return tapping the selected tile, and Escape or the navigation bar's ok ending the run. Each tap
// is written as debug output (QUELLAR_DEBUG=1) so that tests can see it arrive. It uses only the public
// headers.
#include <algorithm>
#include <string>

#include "platform/device.h"
#include "platform/win_dialog.h"
#include "platform/win_gdi.h"
#include "platform/win_shell.h"
#include "platform/win_system.h"
#include "platform/win_window.h"

namespace {

constexpr int kTiles = 4;
constexpr UINT_PTR kTickTimer = 1;
constexpr COLORREF kPalette[] = {RGB(220, 60, 50),  RGB(60, 160, 80),  RGB(50, 100, 210),
                                 RGB(240, 190, 40), RGB(150, 70, 180), RGB(40, 170, 190)};
constexpr int kPaletteSize = sizeof kPalette / sizeof kPalette[0];

// State shared by both window procedures: input and the timer change it and then invalidate a
// window, and the paint handlers read it. An index i into tiles and colour belongs to the child
// window with id i + 1.
struct Demo {
  HWND main = nullptr;
  HWND tiles[kTiles] = {};
  // Indices into kPalette, not colours; the tiles start on four different ones.
  int colour[kTiles] = {0, 1, 2, 3};
  int selected = 0;
  int ticks = 0;
  std::u16string lastKey = u"none";
} demo;

std::u16string number(int n) {
  // The digits and the minus sign are ASCII, so each char can be widened to one UTF-16 unit by
  // itself.
  std::string s = std::to_string(n);
  return std::u16string(s.begin(), s.end());
}

void tapTile(int index, int x, int y) {
  // Wraps at the end of the palette: 5 becomes (5 + 1) % 6 = 0.
  demo.colour[index] = (demo.colour[index] + 1) % kPaletteSize;
  InvalidateRect(demo.tiles[index], nullptr, FALSE);
  std::u16string line =
      u"demo: tap on tile " + number(index + 1) + u" at (" + number(x) + u", " + number(y) + u")\r\n";
  OutputDebugString(line.c_str());
}

// The tiles: ids 1 to 4, laid out two by two below a strip of status text.
RECT tileRect(int index, const RECT& client) {
  // For a 240x268 client the margin is 10 and the strip 33, so a tile is (240 - 30) / 2 = 105 wide
  // and (268 - 33 - 30) / 2 = 102 high. Index 3 is column 1, row 1 and gets {125, 155, 230, 257}.
  // Integer division may leave a pixel over at the right or bottom.
  int width = client.right - client.left, height = client.bottom - client.top;
  int margin = width / 24, strip = height / 8;
  int w = (width - 3 * margin) / 2, h = (height - strip - 3 * margin) / 2;
  int column = index % 2, row = index / 2;
  LONG left = margin + column * (w + margin), top = strip + margin + row * (h + margin);
  return RECT{left, top, left + w, top + h};
}

LRESULT tileProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  int index = GetDlgCtrlID(window) - 1;
  // Keeps an id outside 1 to 4 from indexing past the arrays below.
  if (index < 0 || index >= kTiles) return DefWindowProc(window, message, wParam, lParam);
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(window, &ps);
      RECT r;
      GetClientRect(window, &r);
      HBRUSH brush = CreateSolidBrush(kPalette[demo.colour[index]]);
      HPEN pen = CreatePen(PS_SOLID, index == demo.selected ? 4 : 1, RGB(0, 0, 0));
      HGDIOBJ oldBrush = SelectObject(dc, brush);
      HGDIOBJ oldPen = SelectObject(dc, pen);
      Rectangle(dc, r.left, r.top, r.right, r.bottom);
      // The old pen and brush go back first, because a GDI object must not be deleted while it is
      // selected into a device context.
      SelectObject(dc, oldPen);
      SelectObject(dc, oldBrush);
      DeleteObject(pen);
      DeleteObject(brush);
      EndPaint(window, &ps);
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;  // the paint covers every pixel
    case WM_LBUTTONDOWN:
      // The position is packed as two signed 16-bit halves; without the casts -1 would be read as
      // 65535.
      tapTile(index, static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
      return 0;
  }
  return DefWindowProc(window, message, wParam, lParam);
}

void select(int index) {
  int previous = demo.selected;
  // Adding kTiles keeps the remainder from going negative, since the largest step back is 2: left
  // from tile 0 gives (-1 + 4) % 4 = 3, and up from tile 1 gives 3, the other tile of its column.
  demo.selected = (index + kTiles) % kTiles;
  // Both tiles need a repaint: one loses the thick border and the other gains it.
  InvalidateRect(demo.tiles[previous], nullptr, FALSE);
  InvalidateRect(demo.tiles[demo.selected], nullptr, FALSE);
}

// The arrow keys move the selection over the 2x2 tiles by this step.
struct ArrowKey {
  WPARAM key;
  int step;
  const char16_t* name;
};
constexpr ArrowKey kArrows[] = {
    {VK_LEFT, -1, u"left"}, {VK_RIGHT, 1, u"right"}, {VK_UP, -2, u"up"}, {VK_DOWN, 2, u"down"}};

void onKey(WPARAM key) {
  if (key == VK_ESCAPE) {
    // Only queues the close. DefWindowProc then destroys the window, and WM_DESTROY ends the
    // message loop.
    PostMessage(demo.main, WM_CLOSE, 0, 0);
    return;
  }
  if (key == VK_RETURN) {
    // A tap by key has no position, so its debug line shows (-1, -1), which sets it apart from a
    // tap on the screen.
    tapTile(demo.selected, -1, -1);
    demo.lastKey = u"return";
  } else {
    const ArrowKey* arrow =
        std::find_if(std::begin(kArrows), std::end(kArrows), [&](const ArrowKey& a) { return a.key == key; });
    // Other keys change nothing, so the status keeps the last key that was handled.
    if (arrow == std::end(kArrows)) return;
    select(demo.selected + arrow->step);
    demo.lastKey = arrow->name;
  }
  InvalidateRect(demo.main, nullptr, FALSE);
}

void paintMain(HWND window) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  RECT client;
  GetClientRect(window, &client);
  FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  RECT strip = client;
  // The same eighth of the height that tileRect leaves free; change both together or the text and
  // tiles overlap.
  strip.bottom = client.top + (client.bottom - client.top) / 8;
  std::u16string status = u"ticks " + number(demo.ticks) + u"  key " + demo.lastKey;
  SetBkMode(dc, TRANSPARENT);
  DrawText(dc, status.c_str(), -1, &strip, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
  EndPaint(window, &ps);
}

LRESULT mainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: {
      RECT client;
      GetClientRect(window, &client);
      // This runs inside CreateWindowEx, before demo.main is assigned, so the tiles take window as
      // their parent.
      for (int i = 0; i < kTiles; ++i) {
        RECT r = tileRect(i, client);
        // For a child window the menu argument carries its control id, which tileProc turns back
        // into the index.
        demo.tiles[i] = CreateWindowEx(
            0, u"DEMOTILE", u"", WS_CHILD | WS_VISIBLE, r.left, r.top, r.right - r.left, r.bottom - r.top,
            window, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(i + 1)), nullptr, nullptr);
      }
      SetTimer(window, kTickTimer, 1000, nullptr);
      return 0;
    }
    case WM_TIMER:
      ++demo.ticks;
      InvalidateRect(window, nullptr, FALSE);
      return 0;
    case WM_PAINT:
      paintMain(window);
      return 0;
    case WM_ERASEBKGND:
      // Nonzero means the erasing is done; paintMain fills the whole client area itself.
      return 1;
    case WM_KEYDOWN:
      onKey(wParam);
      return 0;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK) PostMessage(window, WM_CLOSE, 0, 0);  // the navigation bar's ok
      return 0;
    case WM_DESTROY:
      KillTimer(window, kTickTimer);
      // Makes GetMessage return 0 and end the loop in demoMain; the 0 here becomes the program's
      // exit code through wParam.
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProc(window, message, wParam, lParam);
}

bool registerClass(HINSTANCE instance, LPCWSTR name, WNDPROC proc) {
  WNDCLASS wc{};
  wc.lpfnWndProc = proc;
  wc.hInstance = instance;
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  wc.lpszClassName = name;
  return RegisterClass(&wc) != 0;
}

int demoMain(HINSTANCE instance, HINSTANCE, LPWSTR, int showCommand) {
  // Both classes must exist before the main window is made, because its WM_CREATE already creates
  // the tiles.
  if (!registerClass(instance, u"DEMOMAIN", mainProc) || !registerClass(instance, u"DEMOTILE", tileProc))
    return 1;
  demo.main = CreateWindowEx(0, u"DEMOMAIN", u"Device demo", WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT,
                             CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance, nullptr);
  if (!demo.main) return 1;
  // Shows the ok button, whose tap reaches mainProc as WM_COMMAND with IDOK.
  SHDoneButton(demo.main, SHDB_SHOW);
  ShowWindow(demo.main, showCommand);
  // Sends the pending paint at once instead of through the queue, so the window is drawn before
  // the debug line reports it.
  UpdateWindow(demo.main);
  OutputDebugString(u"demo: main window shown\r\n");
  MSG message;
  while (GetMessage(&message, nullptr, 0, 0)) {
    TranslateMessage(&message);
    DispatchMessage(&message);
  }
  return static_cast<int>(message.wParam);
}

}  // namespace

int main(int argc, char** argv) {
  return device::run(argc, argv, demoMain);
}
