// An events file: it parses, its ids are unique, events refer to its places and lie on festival days,
// places lie on the map and their names fit the place dialog's title; and the three languages hold the
// same places and events.
#pragma once

#include <map>
#include <optional>

#include "tools/lint/content_folder.h"
#include "tools/lint/display_profile.h"
#include "tools/lint/finding.h"
#include "tools/lint/picture_check.h"
#include "tools/lint/text_fit.h"

namespace lint {

struct RecordPlace {
  int line = 0, column = 0;
  int x = 0, y = 0;  // places only
};

// The ids an events file holds, each with where it first stands; read false when the file gave none.
struct LanguageRecords {
  bool read = false;
  std::map<int, RecordPlace> places;
  std::map<int, RecordPlace> events;
};

LanguageRecords checkEventsFile(const ContentFolder& folder, int language, const DisplayProfile& profile,
                                const std::optional<PictureSize>& map, TextMeter& meter, Findings& findings);

// Places and events missing from, or extra in, a language compared with the first one read, and places
// that move between languages.
void compareLanguages(const LanguageRecords (&records)[kLanguages], Findings& findings);

}  // namespace lint
