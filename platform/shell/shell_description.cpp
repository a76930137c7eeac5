// The shell's part of the device description (the navigation bar, the menu bar on the screen, the
// open pop-up menu and the busy cursor), and the whole description with the window manager's part.
#include "platform/gdi/gdi_objects.h"
#include "platform/shell/shell.h"
#include "platform/window/window_manager.h"

namespace plat {

void describeShell(DeviceDescription& description) {
  describeNavBar(description);
  describeMenuBar(description);
  describePopup(description);
  description.busy = shellBusy();
}

DeviceDescription describeDevice() {
  DeviceDescription d;
  d.width = screen().width;
  d.height = screen().height;
  d.dpi = screen().dpiX;
  d.windows = describeWindows();
  describeShell(d);
  return d;
}

}  // namespace plat
