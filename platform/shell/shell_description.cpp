// The shell's part of the device description: the navigation bar, the menu bar on the screen, the
// open pop-up menu and the busy cursor.
#include "platform/shell/shell.h"

namespace plat {

void describeShell(DeviceDescription& description) {
  describeNavBar(description);
  describeMenuBar(description);
  describePopup(description);
  description.busy = shellBusy();
}

}  // namespace plat
