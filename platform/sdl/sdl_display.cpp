// The interactive display: an SDL window shows the device screen, the mouse or a finger is the
// stylus, the host keyboard gives the device's keys, and time is real.
#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include "platform/device/display_driver.h"
#include "platform/device/limits.h"
#include "platform/device/rect.h"
#include "platform/win_window.h"

namespace plat {

namespace {

// Past this many dirty pieces one upload of their bounds is cheaper than many small ones.
constexpr size_t kMaxUploadRects = 16;

unsigned virtualKey(SDL_Keycode key) {
  switch (key) {
    case SDLK_LEFT:
      return VK_LEFT;
    case SDLK_UP:
      return VK_UP;
    case SDLK_RIGHT:
      return VK_RIGHT;
    case SDLK_DOWN:
      return VK_DOWN;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return VK_RETURN;
    case SDLK_ESCAPE:
      return VK_ESCAPE;
  }
  return 0;
}

class SdlDisplay final : public DisplayDriver {
 public:
  ~SdlDisplay() override {
    wakeType_.store(0);
    if (waitCursor_) SDL_FreeCursor(waitCursor_);
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (started_) SDL_Quit();  // all of SDL: it also ends its D-Bus connection
  }

  bool open(const DisplayOptions& options, std::string& error) override {
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");  // zoomed pixels stay sharp
    // A kiosk ignores SDL's quit event, which SDL also makes of SIGINT and SIGTERM: without its handlers
    // a service manager's stop still ends the process.
    kiosk_ = options.kiosk;
    if (kiosk_) SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return sdlError("cannot start SDL", error);
    started_ = true;
    if (!realScreen()) {
      error = "no screen to open a window on (DISPLAY is not set): run with --headless";
      return false;
    }
    start_ = std::chrono::steady_clock::now();
    width_ = options.width;
    height_ = options.height;
    dpi_ = options.dpi;
    zoom_ = options.fullscreen ? 1 : std::clamp(options.zoom, 1, kMaxZoom);
    Uint32 flags = SDL_WINDOW_SHOWN;
    if (options.fullscreen && !takeHostScreen(error)) return false;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow("", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width_ * zoom_,
                               height_ * zoom_, flags);
    if (!window_) return sdlError("cannot open a window", error);
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (!renderer_) return sdlError("cannot draw in the window", error);
    if (!makeTexture(error)) return false;
    place();
    Uint32 wake = SDL_RegisterEvents(1);
    if (wake == static_cast<Uint32>(-1)) return sdlError("no SDL event type left", error);
    wakeType_.store(wake);
    waitCursor_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_WAIT);
    SDL_StopTextInput();  // keys only: no input method window
    return true;
  }

  bool showScaled(int width, int height, int dpi, Scaling& how) override {
    int outW = 0, outH = 0;
    if (SDL_GetRendererOutputSize(renderer_, &outW, &outH) != 0 || width > outW || height > outH)
      return false;
    int oldW = width_, oldH = height_;
    width_ = width;
    height_ = height;
    std::string error;
    if (!makeTexture(error)) {
      width_ = oldW;
      height_ = oldH;
      makeTexture(error);
      return false;
    }
    dpi_ = dpi;
    place();
    how.factor = double(area_.w) / width_;
    how.smooth = smooth_;
    return true;
  }

  int width() const override { return width_; }
  int height() const override { return height_; }
  int dpi() const override { return dpi_; }

  void present(const FramePixels& screen, std::span<const RECT> changed) override {
    if (screen.empty()) return;
    RECT all{0, 0, std::min(width_, screen.width), std::min(height_, screen.height)};
    if (changed.size() > kMaxUploadRects) {
      RECT bounds{};
      for (const RECT& r : changed) bounds = rectUnion(bounds, r);
      upload(screen, rectIntersect(bounds, all));
    } else {
      for (const RECT& r : changed) upload(screen, rectIntersect(r, all));
    }
    show();
  }

  bool waitEvent(int64_t deadline, InputEvent& event) override {
    for (;;) {
      int64_t left = deadline == kNoDeadline ? -1 : deadline - now();
      if (deadline != kNoDeadline && left <= 0) return false;
      SDL_Event e;
      int got = left < 0 ? SDL_WaitEvent(&e)
                         : SDL_WaitEventTimeout(&e, static_cast<int>(std::min<int64_t>(left, 1 << 30)));
      if (!got && left < 0) SDL_Delay(10);  // an error while waiting for ever: do not spin
      if (!got) continue;                   // timed out: the deadline check above decides
      if (translate(e, event)) return true;
    }
  }

  int64_t now() const override {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start_)
        .count();
  }

  void setBusy(bool busy) override {
    SDL_SetCursor(busy && waitCursor_ ? waitCursor_ : SDL_GetDefaultCursor());
  }

  void setTitle(const std::string& title) override {
    if (window_) SDL_SetWindowTitle(window_, title.c_str());
  }

  void setIcon(const FramePixels& p) override {
    if (!window_ || p.empty()) return;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, p.width, p.height, 24, SDL_PIXELFORMAT_BGR24);
    if (!surface) return;
    for (int y = 0; y < p.height; ++y)
      memcpy(static_cast<uint8_t*>(surface->pixels) + y * surface->pitch, p.row(y),
             static_cast<size_t>(p.width) * 3);
    SDL_SetWindowIcon(window_, surface);
    SDL_FreeSurface(surface);
  }

  // SDL_PushEvent may be called from any thread.
  void raise() override {
    if (!window_) return;
    SDL_RestoreWindow(window_);
    SDL_RaiseWindow(window_);
  }

  void wake() override {
    Uint32 type = wakeType_.load();
    if (type == 0) return;
    SDL_Event e{};
    e.type = type;
    SDL_PushEvent(&e);
  }

 private:
  bool sdlError(const char* what, std::string& error) {
    error = std::string(what) + ": " + SDL_GetError();
    return false;
  }

  // SDL falls back to windows in memory when it finds no screen; a window nobody can see would run for
  // ever, so that counts as no screen unless asked for by name.
  static bool realScreen() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver) return false;
    bool invisible = strcmp(driver, "offscreen") == 0 || strcmp(driver, "dummy") == 0;
    return !invisible || getenv("SDL_VIDEODRIVER") != nullptr;
  }

  // Full screen: the host screen is the device screen, with its size and density.
  bool takeHostScreen(std::string& error) {
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return sdlError("cannot read the host screen", error);
    width_ = mode.w;
    height_ = mode.h;
    float ddpi = 0, hdpi = 0, vdpi = 0;
    if (SDL_GetDisplayDPI(0, &ddpi, &hdpi, &vdpi) == 0 && hdpi >= 48 && hdpi <= 1000)
      dpi_ = static_cast<int>(hdpi + 0.5f);
    else
      dpi_ = 96;  // the host does not say: no scaling
    return true;
  }

  void upload(const FramePixels& screen, const RECT& r) {
    if (rectEmpty(r)) return;
    SDL_Rect area{r.left, r.top, r.right - r.left, r.bottom - r.top};
    SDL_UpdateTexture(texture_, &area, screen.at(r.left, r.top), static_cast<int>(screen.pitch));
  }

  bool makeTexture(std::string& error) {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_BGR24, SDL_TEXTUREACCESS_STREAMING, width_, height_);
    return texture_ || sdlError("cannot make the screen texture", error);
  }

  // Where the screen shows in the window: as large as fits with its aspect kept, centred. A factor that
  // is not whole blends pixels; a whole one (zoom, or a screen that fills the window as well at it)
  // repeats them, so that they stay sharp.
  void place() {
    int outW = width_ * zoom_, outH = height_ * zoom_;
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    double factor = std::min(double(outW) / width_, double(outH) / height_);
    int whole = static_cast<int>(factor);
    smooth_ = whole < 1 || (whole * width_ != outW && whole * height_ != outH);
    if (!smooth_) factor = whole;
    area_.w = static_cast<int>(width_ * factor + 0.5);
    area_.h = static_cast<int>(height_ * factor + 0.5);
    area_.x = (outW - area_.w) / 2;
    area_.y = (outH - area_.h) / 2;
    SDL_SetTextureScaleMode(texture_, smooth_ ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  }

  void show() {
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, &area_);
    SDL_RenderPresent(renderer_);
  }

  bool inside(int wx, int wy) const {
    return wx >= area_.x && wx < area_.x + area_.w && wy >= area_.y && wy < area_.y + area_.h;
  }

  // Window pixels to device pixels, kept on the screen.
  void devicePoint(int wx, int wy, InputEvent& event) {
    int64_t w = std::max(area_.w, 1), h = std::max(area_.h, 1);
    event.x = static_cast<int>(std::clamp<int64_t>((int64_t(wx) - area_.x) * width_ / w, 0, width_ - 1));
    event.y = static_cast<int>(std::clamp<int64_t>((int64_t(wy) - area_.y) * height_ / h, 0, height_ - 1));
  }

  bool stylus(InputEvent::Type type, InputEvent& event) {
    event.type = type;
    return true;
  }

  bool translate(const SDL_Event& e, InputEvent& event) {
    event = InputEvent{};
    switch (e.type) {
      case SDL_QUIT:
        event.type = InputEvent::Type::CloseRequest;
        return !kiosk_;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
          event.type = InputEvent::Type::CloseRequest;
          return !kiosk_;
        }
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) place();
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_RESTORED ||
            e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
          show();
        return false;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
        // A press on the bands around a scaled screen touches nothing.
        if (e.type == SDL_MOUSEBUTTONDOWN && !inside(e.button.x, e.button.y)) return false;
        if (e.type == SDL_MOUSEBUTTONUP && !penDown_) return false;
        devicePoint(e.button.x, e.button.y, event);
        penDown_ = e.type == SDL_MOUSEBUTTONDOWN;
        return stylus(penDown_ ? InputEvent::Type::StylusDown : InputEvent::Type::StylusUp, event);
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID || !penDown_) return false;  // a stylus does not hover
        devicePoint(e.motion.x, e.motion.y, event);
        return stylus(InputEvent::Type::StylusMove, event);
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP:
        return finger(e.tfinger, event);
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        event.key = virtualKey(e.key.keysym.sym);
        if (event.key == 0) return false;
        event.type = e.type == SDL_KEYDOWN ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
        return true;
    }
    if (e.type == wakeType_.load()) {
      event.type = InputEvent::Type::Wake;
      return true;
    }
    return false;
  }

  // The first finger on the glass is the stylus; others are ignored until it lifts.
  bool finger(const SDL_TouchFingerEvent& f, InputEvent& event) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    int wx = static_cast<int>(f.x * static_cast<float>(w)),
        wy = static_cast<int>(f.y * static_cast<float>(h));
    if (f.type == SDL_FINGERDOWN) {
      if (fingerDown_ || !inside(wx, wy)) return false;
      fingerDown_ = true;
      finger_ = f.fingerId;
    } else if (!fingerDown_ || f.fingerId != finger_) {
      return false;
    }
    devicePoint(wx, wy, event);
    if (f.type == SDL_FINGERUP) {
      fingerDown_ = false;
      return stylus(InputEvent::Type::StylusUp, event);
    }
    return stylus(f.type == SDL_FINGERDOWN ? InputEvent::Type::StylusDown : InputEvent::Type::StylusMove,
                  event);
  }

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  SDL_Cursor* waitCursor_ = nullptr;
  bool started_ = false;
  bool kiosk_ = false;  // a visitor cannot close the window
  std::chrono::steady_clock::time_point start_;
  int width_ = 0;
  int height_ = 0;
  int dpi_ = 96;
  int zoom_ = 1;
  SDL_Rect area_{0, 0, 1, 1};  // where the screen shows in the window
  bool smooth_ = false;
  bool penDown_ = false;
  bool fingerDown_ = false;
  SDL_FingerID finger_ = 0;
  std::atomic<Uint32> wakeType_{0};
};

}  // namespace

std::unique_ptr<DisplayDriver> createSdlDisplay() {
  return std::make_unique<SdlDisplay>();
}

}  // namespace plat
