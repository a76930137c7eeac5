// The shell's part of the device description: no bars and no menus are shown yet.
#include "platform/internal/device_description.h"

namespace plat {

void describeShell(DeviceDescription& description) {
  description.navTitle.clear();
  description.navOk = false;
  description.hasMenuBar = false;
  description.popup.reset();
  description.busy = false;
}

}  // namespace plat
