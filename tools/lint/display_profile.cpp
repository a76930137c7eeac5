#include "tools/lint/display_profile.h"

#include <algorithm>

#include "platform/device.h"

namespace lint {

int DisplayProfile::resolutionClass() const {
  int larger = std::max(width, height);
  if (larger < 480) return 0;
  return larger <= 640 ? 1 : 2;
}

std::string DisplayProfile::name() const {
  return std::to_string(width) + "x" + std::to_string(height) + "@" + std::to_string(dpi);
}

bool parseDisplay(const std::string& text, DisplayProfile& profile, std::string& error) {
  // The device's own option parser, so the names and limits are the device's.
  std::string program = "quellar-lint", option = "--display", value = text;
  char* argv[] = {program.data(), option.data(), value.data(), nullptr};
  int argc = 3;
  device::Options options;
  if (!device::parseOptions(argc, argv, options, error)) return false;
  profile.width = options.width;
  profile.height = options.height;
  profile.dpi = options.dpi;
  return true;
}

}  // namespace lint
