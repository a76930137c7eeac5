/*
 * Answers questions about a screen with the program's own scaling and layout functions, and fills
 * a profile through the device's option parser.
 */
#include "tools/lint/display_profile.h"

#include "controls/display_metrics.h"
#include "platform/device.h"

namespace lint {

int DisplayProfile::scale(int v) const {
  return scaleLength(v, dpi);
}

int DisplayProfile::resolutionClass() const {
  return ResolutionClass(width, height);
}

std::string DisplayProfile::name() const {
  return std::to_string(width) + "x" + std::to_string(height) + "@" + std::to_string(dpi);
}

bool parseDisplay(const std::string& text, DisplayProfile& profile, std::string& error) {
  // The device's own option parser, so the names and limits are the device's.
  std::string program = "quellar-lint", option = "--display", value = text;
  // Laid out like the arguments of main(): the program's name first and a null last, which argc
  // leaves out.
  char* argv[] = {program.data(), option.data(), value.data(), nullptr};
  int argc = 3;
  device::Options options;
  // On failure the profile keeps its former values.
  if (!device::parseOptions(argc, argv, options, error)) return false;
  profile.width = options.width;
  profile.height = options.height;
  profile.dpi = options.dpi;
  return true;
}

}  // namespace lint
