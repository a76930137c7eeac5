// A screen with no demo content of its own size runs a profile's instead, scaled up by the display to
// fill it: a full-HD panel shows the kiosk's content large rather than in its corner.
#pragma once

#include <string>

#include "platform/device.h"

namespace device {

// The profile a width x height screen at dpi runs instead of its own size: of the same orientation
// (landscape when wider than high) and fitting on it, the one that covers most of it when scaled up
// with its aspect kept, the larger of two that cover as much. False for a profile's own screen, and when
// no profile of its orientation fits.
bool fittedProfile(int width, int height, int dpi, Profile& profile);

// Runs the display's screen at its fitted profile when the display can scale, and says on standard
// error which content and scale it chose; otherwise leaves the screen as it is.
void fitScreenToProfile(const std::string& programName);

}  // namespace device
