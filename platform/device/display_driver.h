// The seam between the device and a display: what differs between a real window and memory. The
// window manager, contexts, bitmaps, text and the shell exist once and are shared by both displays.
// The seam is one way: input events come in, pixels and the changed rectangles go out, and a display
// sees nothing else of the device.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/device/frame_pixels.h"
#include "platform/device/input_event.h"
#include "platform/win_types.h"

namespace plat {

constexpr int64_t kNoDeadline = INT64_MAX;

// What a display is opened with: the device screen asked for and how to show it.
struct DisplayOptions {
  int width = 480;
  int height = 640;
  int dpi = 192;
  int zoom = 1;             // window pixels per device pixel (SDL)
  bool fullscreen = false;  // the host screen is the device screen (SDL)
  std::string script;       // the input script, "-" for standard input (headless)
  bool kiosk = false;       // the host window's close requests are ignored (SDL)
};

class DisplayDriver {
 public:
  virtual ~DisplayDriver() = default;

  // Opens the display. Afterwards width(), height(), dpi() describe the device screen. False with a
  // message when it cannot.
  virtual bool open(const DisplayOptions& options, std::string& error) = 0;
  virtual int width() const = 0;
  virtual int height() const = 0;
  virtual int dpi() const = 0;

  // Shows the changed rectangles of the screen's pixels. Called only when some changed.
  virtual void present(const FramePixels& screen, std::span<const RECT> changed) = 0;

  // Called when the device has nothing left to do: no posted message, no paint, no due timer. Waits
  // until an input event arrives (true, event filled) or the clock reaches deadline (false).
  virtual bool waitEvent(int64_t deadline, InputEvent& event) = 0;

  // Milliseconds on the display's clock: real for SDL, virtual for headless.
  virtual int64_t now() const = 0;

  // Makes a waitEvent in progress return soon with a Wake event. The only call that may come from
  // another thread (the single-instance listener).
  virtual void wake() = 0;

  // What a host window shows; displays without one keep these defaults.
  virtual void setBusy(bool) {}                 // the system's busy cursor on or off
  virtual void setTitle(const std::string&) {}  // UTF-8
  virtual void setIcon(const FramePixels&) {}
  // Brings the host window to the front (another start of the program asked for it).
  virtual void raise() {}

  // How showScaled shows the device screen: the factor, and whether pixels are blended (a factor that
  // is not whole) or repeated.
  struct Scaling {
    double factor = 1;
    bool smooth = false;
  };
  // Makes the device screen width x height at dpi and shows it as large as fits on what the display
  // shows now, its aspect kept and centred, with the stylus mapped back. False when the display cannot
  // scale (the headless one): the screen stays as it was.
  virtual bool showScaled(int /*width*/, int /*height*/, int /*dpi*/, Scaling& /*how*/) { return false; }

  // The program has ended with code; answers the process's exit code (headless checks its script).
  virtual int finish(int exitCode) { return exitCode; }
};

// The display the device runs on; null before device::start.
DisplayDriver* display();
// Installs the display (device::start, or a test's own driver); null removes it.
void setDisplay(std::unique_ptr<DisplayDriver> driver);
// Makes a waiting display return with a Wake event; safe from any thread, a no-op without a display.
void wakeDisplay();

// The drivers, chosen by the device's options: --headless picks the in-memory display, else SDL.
std::unique_ptr<DisplayDriver> createSdlDisplay();
std::unique_ptr<DisplayDriver> createHeadlessDisplay();

}  // namespace plat
