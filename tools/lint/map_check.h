// The map file: its header and its size agree, as the program's map reader checks them.
#pragma once

#include <optional>

#include "tools/lint/content_folder.h"
#include "tools/lint/finding.h"
#include "tools/lint/picture_check.h"

namespace lint {

// The map's size in pixels, or nothing when the program would show no map.
std::optional<PictureSize> checkMapFile(const ContentFolder& folder, Findings& findings);

}  // namespace lint
