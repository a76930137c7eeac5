#include "app/screen_backgrounds.h"

#include <map>

#include "app/cached_picture.h"
#include "content/image_cache.h"
#include "controls/display_metrics.h"
#include "controls/draw_picture.h"
#include "platform/win_gdi.h"
#include "platform/win_window.h"

namespace {

constexpr int kStartTitle = 130;  // then 131, 132 by language
constexpr int kStartPicture = 129;
constexpr int kMainPicture = 104;
constexpr int kMainTitle = 126;  // then 127, 128 by language
constexpr int kProgramPicture = 106;
constexpr int kProgramTitle = 116;
constexpr int kHistoryPicture = 105;
constexpr int kProgramTitleTop = 33;
constexpr DWORD kBlack = 0x000000;

// A screen's picture, decoded once and held until releaseScreenPictures: a screen change then copies
// pictures and decodes none.
struct HeldPicture {
  int width = 0, height = 0;
  HBITMAP bitmap = nullptr;
};

std::map<int, HeldPicture>& heldPictures() {
  static std::map<int, HeldPicture> held;
  return held;
}

const HeldPicture& screenPicture(int id) {
  auto [at, added] = heldPictures().try_emplace(id);
  if (added) {
    CachedPicture picture(id);
    at->second = HeldPicture{picture.width(), picture.height(), picture.keep()};
  }
  return at->second;
}

HeldPicture viewOf(const CachedPicture& picture) {
  return HeldPicture{picture.width(), picture.height(), picture.bitmap()};
}

// Copies the whole picture to (x, y) of the target, opaque or with the transparent colour left out.
void drawHeld(HDC target, const HeldPicture& picture, int x, int y, bool keyed = false) {
  drawPicture(target, picture.bitmap, x, y, picture.width, picture.height, keyed);
}

RECT clientRect(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  return client;
}

void composeStart(HWND mainWindow) {
  RECT client = clientRect(mainWindow);
  OffscreenSurface& surface = AppState::screenSurface;
  surface.createFilled(client.right - client.left, client.bottom - client.top, kBlack);
  HDC dc = surface.beginDraw();
  // The start screen is shown once: its pictures go back to the cache at once.
  CachedPicture title(kStartTitle + AppState::language), picture(kStartPicture);
  drawHeld(dc, viewOf(title), 0, 0);
  drawHeld(dc, viewOf(picture), 0, title.height());
  surface.endDraw();
}

void composeMain(HWND mainWindow) {
  RECT client = clientRect(mainWindow);
  OffscreenSurface& surface = AppState::screenSurface;
  HDC dc = surface.beginDraw();
  const HeldPicture& picture = screenPicture(kMainPicture);
  drawHeld(dc, picture, 0, client.bottom - picture.height);
  drawHeld(dc, screenPicture(kMainTitle + AppState::language), 0, 0);
  surface.endDraw();
}

// The Program background with its keyed title, composed on first use and held with the screens'
// pictures: the colour-keyed copy is the dearest step of a screen change.
OffscreenSurface& programBackground() {
  static OffscreenSurface composed;
  return composed;
}

void composeProgram(HWND mainWindow) {
  OffscreenSurface& composed = programBackground();
  if (!composed.bitmap()) {
    if (!composed.createFromBitmap(screenPicture(kProgramPicture).bitmap)) {
      fillSurfaceWithImage(mainWindow, kProgramPicture);
      return;
    }
    const HeldPicture& title = screenPicture(kProgramTitle);
    drawHeld(composed.beginDraw(), title, (AppState::screenWidth - title.width) / 2, sy(kProgramTitleTop),
             true);
    composed.endDraw();
  }
  AppState::screenSurface.createFromBitmap(composed.bitmap());
}

}  // namespace

void fillSurfaceWithImage(HWND mainWindow, int imageId) {
  if (AppState::screenSurface.createFromBitmap(screenPicture(imageId).bitmap)) return;
  RECT client = clientRect(mainWindow);
  AppState::screenSurface.createFilled(client.right - client.left, client.bottom - client.top, kBlack);
}

void releaseScreenPictures() {
  for (const auto& [id, picture] : heldPictures())
    if (picture.bitmap) ImageCache::instance()->release(picture.bitmap);
  heldPictures().clear();
  programBackground().create(0, 0);
}

void composeBackground(HWND mainWindow, ScreenId screen) {
  switch (screen) {
    case ScreenId::Start:
      composeStart(mainWindow);
      return;
    case ScreenId::Main:
      composeMain(mainWindow);
      return;
    case ScreenId::Program:
      composeProgram(mainWindow);
      return;
    case ScreenId::History:
      fillSurfaceWithImage(mainWindow, kHistoryPicture);
      return;
    case ScreenId::Map:
      return;  // the map view covers the client area
  }
}
