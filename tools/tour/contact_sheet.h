// The contact sheet of a tour: one plain HTML page with a small stylesheet, the lint findings on top,
// then a section per language and screen with every picture captioned.
#pragma once

#include <string>
#include <vector>

#include "tools/lint/finding.h"
#include "tools/tour/program_tour.h"

namespace tour {

struct SheetHeading {
  std::string content;  // the content folder, as given
  std::string display;  // "480x640@192"
};

// Writes index.html and tour.css into the folder; false when they cannot be written.
bool writeContactSheet(const std::string& folder, const SheetHeading& heading, const lint::Findings& findings,
                       const std::vector<Shot>& shots);

}  // namespace tour
