// One input event from a display, in device screen pixels.
#pragma once

#include <cstdint>

namespace plat {

struct InputEvent {
  enum class Type : uint8_t {
    StylusDown,
    StylusMove,
    StylusUp,
    KeyDown,  // key: a virtual-key code (VK_*)
    KeyUp,
    CloseRequest,  // the user ends the run: the device closes the topmost menu, dialog or main window
    Wake,          // nothing to deliver, but the device should look at its own sources (another process)
  };
  Type type = Type::Wake;
  int x = 0;
  int y = 0;
  unsigned key = 0;
};

}  // namespace plat
