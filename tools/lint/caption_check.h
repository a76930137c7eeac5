// The button captions of every language as the program lays them out: each caption measured in its
// button's box with the button's own font, so a caption the layout cuts is found.
#pragma once

#include "tools/lint/content_folder.h"
#include "tools/lint/display_profile.h"
#include "tools/lint/finding.h"
#include "tools/lint/language_check.h"
#include "tools/lint/text_fit.h"

namespace lint {

void checkCaptions(const ContentFolder& folder, const std::string& display,
                   const KeyPlaces (&keys)[kLanguages], TextMeter& meter, Findings& findings);

}  // namespace lint
