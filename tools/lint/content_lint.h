// The whole check of a content folder for one screen: every file the program reads, through the
// program's own readers.
#pragma once

#include <string>

#include "tools/lint/display_profile.h"
#include "tools/lint/finding.h"

namespace lint {

Findings lintContent(const std::string& folder, const DisplayProfile& profile);

}  // namespace lint
