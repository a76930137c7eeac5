// A language file: it parses, holds every key the program asks for, and its button captions fit their
// buttons on the screen the folder is made for.
#pragma once

#include "tools/lint/content_folder.h"
#include "tools/lint/display_profile.h"
#include "tools/lint/finding.h"
#include "tools/lint/picture_check.h"
#include "tools/lint/text_fit.h"

namespace lint {

void checkLanguageFile(const ContentFolder& folder, int language, const DisplayProfile& profile,
                       const PictureSizes& pictures, TextMeter& meter, Findings& findings);

}  // namespace lint
