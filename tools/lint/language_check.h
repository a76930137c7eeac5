// A language file: it parses and holds every key the program asks for.
#pragma once

#include <map>
#include <string>

#include "tools/lint/content_folder.h"
#include "tools/lint/finding.h"

namespace lint {

struct KeyPlace {
  int line = 0, column = 0;
};
// Where each key of a language file stands (the last entry of a key, the one the program shows); empty
// when the file gave no entries.
using KeyPlaces = std::map<std::string, KeyPlace>;

KeyPlaces checkLanguageFile(const ContentFolder& folder, int language, Findings& findings);

}  // namespace lint
