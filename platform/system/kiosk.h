// Kiosk operation as the device options set it: read by the program through GetKioskInfo.
#pragma once

namespace plat {

// idleSeconds applies only when kiosk is true.
void setKioskMode(bool kiosk, int idleSeconds);

}  // namespace plat
