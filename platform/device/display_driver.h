// The seam between the device and a display: what differs between a real window and memory. The
// window manager, contexts, bitmaps, text and the shell exist once and are shared by both displays.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/device.h"
#include "platform/gdi/gdi_objects.h"

namespace plat {

// One input event in device screen pixels.
struct InputEvent {
  enum class Type : uint8_t {
    StylusDown,
    StylusMove,
    StylusUp,
    KeyDown,  // key: a virtual-key code
    KeyUp,
    CloseRequest,  // the user ends the run: the device closes the topmost menu, dialog or main window
    Wake,          // nothing to deliver, but the device should look at its own sources (another process)
  };
  Type type = Type::Wake;
  int x = 0;
  int y = 0;
  unsigned key = 0;
};

constexpr int64_t kNoDeadline = INT64_MAX;

class DisplayDriver {
 public:
  virtual ~DisplayDriver() = default;

  // Opens the display for the options. Afterwards width(), height(), dpi() describe the device screen.
  // False with a message when it cannot.
  virtual bool open(const device::Options& options, std::string& error) = 0;
  virtual int width() const = 0;
  virtual int height() const = 0;
  virtual int dpi() const = 0;

  // Shows the changed part of the screen frame buffer. Called only when dirty is not empty.
  virtual void present(const Screen& screen, const Region& dirty) = 0;

  // Called when the device has nothing left to do: no posted message, no paint, no due timer. Waits
  // until an input event arrives (true, event filled) or the clock reaches deadline (false).
  virtual bool waitEvent(int64_t deadline, InputEvent& event) = 0;

  // Milliseconds on the display's clock: real for SDL, virtual for headless.
  virtual int64_t now() const = 0;

  // The system's busy cursor on or off.
  virtual void setBusy(bool busy) = 0;
  // The title and icon of the host window (SDL); the icon as a 24-bit bitmap, may be null.
  virtual void setTitle(const std::string& title) = 0;
  virtual void setIcon(HBITMAP icon) = 0;

  // The program has ended with code; answers the process's exit code (headless checks its script).
  virtual int finish(int exitCode) = 0;

  // Brings the host window to the front (another start of the program asked for it). Displays without
  // a host window keep this default.
  virtual void raise() {}

  // Makes a waitEvent in progress return soon with a Wake event. The only call that may come from
  // another thread (the single-instance listener).
  virtual void wake() = 0;
};

// The display the device runs on; null before device::start.
DisplayDriver* display();
// Installs the display (device::start, or a test's own driver); null removes it.
void setDisplay(std::unique_ptr<DisplayDriver> driver);

// The drivers, chosen by the options: --headless picks the in-memory display, else SDL.
std::unique_ptr<DisplayDriver> createSdlDisplay();
std::unique_ptr<DisplayDriver> createHeadlessDisplay();

}  // namespace plat
