// The whole check of a content folder for one screen: every file the program reads, through the
// program's own readers.
#pragma once

#include <string>

#include "tools/lint/display_profile.h"
#include "tools/lint/finding.h"

namespace lint {

// display is the screen as the device's --display option names it, profile the same screen read.
Findings lintContent(const std::string& folder, const std::string& display, const DisplayProfile& profile);

}  // namespace lint
