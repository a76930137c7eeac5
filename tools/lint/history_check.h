// The history pages: one file per page and language, 16-bit little-endian text read as it is.
#pragma once

#include "tools/lint/content_folder.h"
#include "tools/lint/finding.h"

namespace lint {

void checkHistoryFile(const ContentFolder& folder, int page, int language, Findings& findings);

}  // namespace lint
