// Kiosk operation as the device options set it: read by the program through GetKioskInfo. A kiosk
// takes SIGHUP as the sign of new content (the signal only sets a flag); the program restarts on it
// at a moment of its choosing through RestartKiosk, and the device then runs the same executable
// again with the same arguments.
#pragma once

#include <string>
#include <vector>

namespace plat {

// idleSeconds applies only when kiosk is true. Takes SIGHUP for a kiosk, and gives the signal back
// its meaning from before when the kiosk ends; forgets new content and a restart asked for.
void setKioskMode(bool kiosk, int idleSeconds);
// Whether the program asked to be started again when it ends (RestartKiosk).
bool kioskRestartRequested();
// Replaces the process by the same executable with these arguments (argv as main() had it); only
// returns on failure, with the errno.
int restartProcess(const std::vector<std::string>& arguments);

}  // namespace plat
