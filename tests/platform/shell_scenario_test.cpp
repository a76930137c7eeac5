// The shell on the headless device, driven by an input script as a user would: a small program with
// the executable's menu bar and a pop-up menu with a language submenu, a full-screen page dialog and a
// page opened from it. The window-tree dumps and a snapshot show what was on the screen.
#include <gtest/gtest.h>
#include <filesystem>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <utility>

#include "platform/device.h"
#include "platform/device/device_description.h"
#include "platform/win_dialog.h"
#include "platform/win_menu.h"
#include "platform/win_module.h"
#include "platform/win_resources.h"
#include "platform/win_shell.h"
#include "platform/win_window.h"
#include "resources/executable_resources.h"
#include "tests/support/picture_files.h"
#include "tests/support/temp_folder.h"

namespace {

// mainProc reads ids with LOWORD, so each must fit in sixteen bits. kAbout is above 32767 and
// would turn negative in a signed 16-bit value.
enum : UINT {
  kHistory = 1001,
  kProgram = 1002,
  kRussian = 31000,
  kEnglish = 31001,
  kAbout = 32772,
  kHide = 40
};
// The same number is the command that the right soft key sends and the button that setSoftKeyText
// addresses.
constexpr UINT kMenuKey = 21013;

// The window procedures and entry share their data through this one object. The test resets it
// before the run and reads the recorded lists once device::run has returned.
struct ScenarioState {
  HINSTANCE instance = nullptr;
  HWND main = nullptr, bar = nullptr;
  HMENU menu = nullptr;
  std::vector<UINT> commands;
  int commandsWhileMenuOpen = 0;
  std::vector<INT_PTR> dialogResults;
  // The number of pages open now. openPage also passes it to the new dialog, so pageProc sees 1
  // for the first page and 2 for the one over it.
  int dialogDepth = 0;
} state;

void setSoftKeyText(const char16_t* text) {
  // The record takes a pointer to writable text, so the constant text is copied. The copy only has
  // to live until SendMessage returns.
  std::u16string buffer(text);
  TBBUTTONINFO info{};
  info.cbSize = TBBUTTONINFO_HANDHELD_SIZE;
  info.dwMask = TBIF_TEXT | TBIF_STATE;
  // An empty text hides the key as well, which is how the Hide command removes it.
  info.fsState = buffer.empty() ? TBSTATE_HIDDEN : TBSTATE_ENABLED;
  info.pszText = buffer.data();
  info.cchText = int(buffer.size() * 2);
  SendMessage(state.bar, TB_SETBUTTONINFO, kMenuKey, LPARAM(&info));
}

// Declared ahead because pageProc opens pages and openPage needs pageProc as its dialog procedure.
INT_PTR openPage(HWND owner);

INT_PTR CALLBACK pageProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      SHINITDLGINFO info{SHIDIM_FLAGS, dialog, 0x2D};
      SHInitDialog(&info);
      // Only the second page is renamed, so that the dumps can tell it from the first, which keeps
      // the template's title.
      if (lParam == 2) SetWindowText(dialog, u"Inner");
      return TRUE;
    }
    case WM_LBUTTONUP:  // a tap on the first page opens a second one over it
      // The depth check lets only the first page open another; a tap on the inner one opens
      // nothing. The call stays inside this message until the inner page is closed.
      if (state.dialogDepth == 1) openPage(dialog);
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK) return EndDialog(dialog, 1);
      return FALSE;
    // A page closed this way gives 16 and one closed by OK gives 1, so dialogResults shows which
    // way was taken.
    case WM_CLOSE:
      return EndDialog(dialog, 16);
  }
  return FALSE;
}

INT_PTR openPage(HWND owner) {
  HRSRC found = FindResource(state.instance, MAKEINTRESOURCE(105), MAKEINTRESOURCE(5));
  auto dialogTemplate = static_cast<LPCDLGTEMPLATE>(LockResource(LoadResource(state.instance, found)));
  // The depth is raised before the dialog exists because its value is handed over as the init
  // parameter. It is lowered only after the dialog has ended, so a nested page sees 2.
  ++state.dialogDepth;
  INT_PTR result = DialogBoxIndirectParam(state.instance, dialogTemplate, owner, pageProc, state.dialogDepth);
  --state.dialogDepth;
  // Results are added as pages close, so the inner page's result comes before that of the page
  // under it.
  state.dialogResults.push_back(result);
  return result;
}

// The input script moves through this menu by key presses, so the order of the items matters. From
// a newly opened menu one step down reaches History, while one, two and three steps up reach Hide,
// About and Language. An item added or moved here needs the script changed too.
void buildMenu() {
  HMENU language = CreatePopupMenu();
  InsertMenu(language, 0, MF_BYPOSITION | MF_STRING, kRussian, u"Русский");
  InsertMenu(language, 1, MF_BYPOSITION | MF_STRING | MF_CHECKED, kEnglish, u"English");
  state.menu = CreatePopupMenu();
  InsertMenu(state.menu, 0, MF_BYPOSITION | MF_STRING, kHistory, u"History");
  InsertMenu(state.menu, 1, MF_BYPOSITION | MF_STRING, kProgram, u"Program");
  InsertMenu(state.menu, 2, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
  // From here on the language menu belongs to its parent, and destroying state.menu destroys both.
  InsertMenu(state.menu, 3, MF_BYPOSITION | MF_POPUP, UINT_PTR(language), u"Language");
  InsertMenu(state.menu, 4, MF_BYPOSITION | MF_STRING, kAbout, u"About");
  InsertMenu(state.menu, 5, MF_BYPOSITION | MF_STRING, kHide, u"Hide");
}

LRESULT CALLBACK mainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: {
      SHMENUBARINFO info{};
      info.cbSize = sizeof info;
      info.hwndParent = window;
      info.nToolBarId = 102;
      info.hInstRes = state.instance;
      // The bar is made while the main window is still being created, so state.bar is filled in by
      // the time CreateWindowEx returns and entry can measure it. state.main is not set yet, which
      // is why the window parameter is used here.
      if (SHCreateMenuBar(&info)) state.bar = info.hwndMB;
      buildMenu();
      return 0;
    }
    case WM_COMMAND: {
      UINT id = LOWORD(wParam);
      state.commands.push_back(id);
      // Looked up before the command is acted on, so a menu that this command opens itself is not
      // counted.
      if (plat::describeDevice().popup) ++state.commandsWhileMenuOpen;
      if (id == kMenuKey) {
        RECT client;
        GetClientRect(window, &client);
        // The main window ends where the bar begins, so its lower right corner is the point just
        // above the soft key. With the right and bottom alignment flags the menu grows up and to
        // the left from there and leaves the bar uncovered.
        POINT anchor{client.right, client.bottom};
        ClientToScreen(window, &anchor);
        TrackPopupMenuEx(state.menu, TPM_RIGHTALIGN | TPM_BOTTOMALIGN, anchor.x, anchor.y, window, nullptr);
      } else if (id == kAbout) {
        // The page runs modally inside this command, and the commands that follow in the script
        // come only after it has returned.
        openPage(window);
      } else if (id == kHide) {
        setSoftKeyText(u"");
      }
      return 0;
    }
    case WM_DESTROY:
      // The bar and the menu are released here with the window, and the quit message then ends the
      // loop in entry.
      DestroyWindow(state.bar);
      DestroyMenu(state.menu);
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProc(window, message, wParam, lParam);
}

int entry(HINSTANCE instance, HINSTANCE, LPWSTR, int show) {
  state.instance = instance;
  SHInitExtraControls();
  WCHAR title[100], className[100];
  LoadString(instance, 1, title, 100);
  LoadString(instance, 2, className, 100);
  WNDCLASS windowClass{};
  windowClass.lpfnWndProc = mainProc;
  windowClass.hInstance = instance;
  windowClass.hIcon = LoadIcon(instance, MAKEINTRESOURCE(101));
  windowClass.lpszClassName = className;
  RegisterClass(&windowClass);
  state.main = CreateWindowEx(0, className, title, WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                              CW_USEDEFAULT, nullptr, nullptr, instance, nullptr);
  RECT window, bar;
  GetWindowRect(state.main, &window);
  GetWindowRect(state.bar, &bar);
  // The window gives up the height of the bar. Reaching from row 52 down to 640 it loses 52 rows
  // and ends at 588, the rectangle expected in start.json.
  MoveWindow(state.main, window.left, window.top, window.right - window.left,
             window.bottom - window.top - (bar.bottom - bar.top), FALSE);
  ShowWindow(state.main, show);
  UpdateWindow(state.main);
  SetForegroundWindow(state.main);
  MSG msg;
  // GetMessage answers 0 for the quit message, whose wParam is the 0 given to PostQuitMessage.
  // That becomes the exit code which the test compares.
  while (GetMessage(&msg, nullptr, 0, 0)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  return int(msg.wParam);
}

// The JSON without any white space, so that expectations can be written on one line.
std::string compact(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  std::string out;
  // White space inside quoted texts goes too, so an expectation must be written without any. A
  // file that cannot be opened gives an empty string, in which no expected text is found.
  for (char c : s.str())
    if (c != ' ' && c != '\n' && c != '\r' && c != '\t') out += c;
  return out;
}

// The rectangle written after the first occurrence of marker in a window-tree dump.
RECT rectAfter(const std::string& json, const std::string& marker) {
  size_t at = json.find(marker);
  // A missing marker, a missing "rect" or a missing bracket each carries npos through to the end,
  // and the answer is then the zero rectangle.
  at = at == std::string::npos ? at : json.find('[', json.find("\"rect\"", at));
  RECT r{};
  if (at != std::string::npos)
    std::sscanf(json.c_str() + at, "[ %d , %d , %d , %d", &r.left, &r.top, &r.right, &r.bottom);
  return r;
}

struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;
  // Pixels in the rectangle that differ from its top-left one.
  int ink(const RECT& r) const {
    int count = 0;
    // Rows follow each other with three bytes a pixel, so in a picture 480 wide the pixel (2, 1)
    // starts at byte 1446. There is no range check: the rectangle must lie within the picture.
    auto at = [&](int x, int y) { return &rgb[(size_t(y) * width + x) * 3]; };
    const uint8_t* first = at(r.left, r.top);
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) count += !std::equal(first, first + 3, at(x, y));
    return count;
  }
};

Picture readPng(const std::string& path) {
  testpics::RgbPicture p = testpics::readPng(path);
  return Picture{p.width, p.height, std::move(p.rgb)};
}

TEST(ShellScenario, MenusDialogsAndSoftKeysOnTheHeadlessDevice) {
  support::TempFolder folder;
  std::string out = folder.path();
  // The stream is a temporary, so the script is written out and closed at the end of this
  // statement, before the device opens it.
  std::ofstream(folder / "script") << "windows " << out << "/start.json\n"
                                   << "softkey right\n"
                                   << "windows " << out << "/menu.json\n"
                                   << "key down\nkey return\n"       // History
                                   << "softkey right\ntap 10 100\n"  // closed by a tap outside
                                   << "softkey right\nkey up\nkey up\nkey up\nkey right\n"
                                   << "windows " << out << "/submenu.json\n"
                                   << "snapshot " << out << "/submenu.png\n"
                                   << "key down\nkey return\n"                       // English
                                   << "softkey right\nkey up\nkey up\nkey return\n"  // About: a page dialog
                                   << "windows " << out << "/page.json\n"
                                   << "tap 240 300\n"  // a second page over it
                                   << "windows " << out << "/inner.json\n"
                                   << "ok\n"
                                   << "windows " << out << "/back.json\n"
                                   << "ok\n"
                                   << "softkey right\nkey up\nkey return\n"  // Hide: the key goes
                                   << "windows " << out << "/hidden.json\n"
                                   << "tap 440 614\n";  // where it was: nothing
  // The state is global, so what an earlier run in the same process recorded has to be dropped
  // first.
  state = ScenarioState{};
  resources::install();
  std::string script = folder / "script";
  std::vector<std::string> args{"quellar",  "--headless", "--display", "vga",
                                "--script", script,       "--config",  out};
  std::vector<char*> argv;
  // The pointers lead into the strings of args, which must therefore stay alive and unchanged
  // until the run is over.
  for (std::string& a : args) argv.push_back(a.data());
  int argc = int(argv.size());
  ASSERT_EQ(device::run(argc, argv.data(), entry), 0);

  // Each press of the soft key records kMenuKey. The two in a row come from the menu that was
  // closed by a tap outside, which sends no command. Nothing follows kHide, so the last tap, where
  // the key had been, did nothing.
  EXPECT_EQ(state.commands, (std::vector<UINT>{kMenuKey, kHistory, kMenuKey, kMenuKey, kEnglish, kMenuKey,
                                               kAbout, kMenuKey, kHide}));
  EXPECT_EQ(state.commandsWhileMenuOpen, 0) << "every choice arrived after its menu had closed";
  // Both pages, the inner one first, were closed by OK.
  EXPECT_EQ(state.dialogResults, (std::vector<INT_PTR>{1, 1}));

  std::string start = compact(out + "/start.json");
  EXPECT_NE(start.find(R"("navbar":{"title":"Quellar","ok":false})"), std::string::npos) << start;
  EXPECT_NE(start.find(R"("left":{"text":"Назад","state":"hidden")"), std::string::npos) << start;
  EXPECT_NE(start.find(R"("right":{"text":"Меню","state":"enabled")"), std::string::npos) << start;
  EXPECT_NE(start.find(R"("popup":null)"), std::string::npos);
  EXPECT_NE(start.find(R"("rect":[0,52,480,588])"), std::string::npos)
      << "the main window, shortened by the bar";

  std::string menu = compact(out + "/menu.json");
  EXPECT_NE(menu.find(R"({"text":"Language","checked":false,"separator":false,"submenu":true)"),
            std::string::npos)
      << menu;
  std::string submenu = compact(out + "/submenu.json");
  EXPECT_NE(submenu.find(R"({"text":"English","checked":true)"), std::string::npos) << submenu;
  EXPECT_NE(submenu.find(R"({"text":"Русский","checked":false)"), std::string::npos);

  std::string page = compact(out + "/page.json");
  EXPECT_NE(page.find(R"("navbar":{"title":"Quellar","ok":true})"), std::string::npos) << page;
  EXPECT_NE(page.find(R"("class":"Dialog","text":"Quellar")"), std::string::npos);
  EXPECT_NE(page.find(R"("right":{"text":"","state":"hidden")"), std::string::npos) << "the page's empty bar";
  EXPECT_NE(compact(out + "/inner.json").find(R"("title":"Inner")"), std::string::npos);
  std::string back = compact(out + "/back.json");
  EXPECT_NE(back.find(R"("navbar":{"title":"Quellar","ok":true})"), std::string::npos)
      << "back on the first page";
  EXPECT_EQ(back.find(R"("text":"Inner")"), std::string::npos);

  EXPECT_NE(compact(out + "/hidden.json").find(R"("right":{"text":"","state":"hidden")"), std::string::npos);

  // The snapshot shows the check mark beside English only, and the soft key's text.
  std::string submenuText;
  {
    std::ifstream in(out + "/submenu.json");
    std::stringstream ss;
    ss << in.rdbuf();
    submenuText = ss.str();
  }
  Picture shot = readPng(out + "/submenu.png");
  ASSERT_EQ(shot.width, 480);
  ASSERT_EQ(shot.height, 640);
  // The quotes in the markers keep the search to a whole text, and the first "rect" after it is
  // taken as that item's own.
  RECT english = rectAfter(submenuText, "\"English\""), russian = rectAfter(submenuText, "\"Русский\"");
  RECT key = rectAfter(submenuText, "\"right\"");
  // The leftmost 36 columns of an item are looked at, where its check mark is drawn. Each row is
  // compared with its own corner pixel, so a row evenly filled in another colour still counts as
  // empty.
  EXPECT_GT(shot.ink(RECT{english.left, english.top, english.left + 36, english.bottom}), 10);
  EXPECT_EQ(shot.ink(RECT{russian.left, russian.top, russian.left + 36, russian.bottom}), 0)
      << "only the checked item has a mark";
  EXPECT_GT(shot.ink(key), 20) << "the soft key's text";
}

}  // namespace
