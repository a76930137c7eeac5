/*
 * Runs the checks of a content folder in a fixed order and gathers what they report in one
 * Findings. Results flow forward: the map's size goes into the events checks, the key places into
 * the caption check.
 */
#include "tools/lint/content_lint.h"

#include "tools/lint/caption_check.h"
#include "tools/lint/events_check.h"
#include "tools/lint/history_check.h"
#include "tools/lint/language_check.h"
#include "tools/lint/map_check.h"
#include "tools/lint/picture_check.h"

namespace lint {

Findings lintContent(const std::string& folder, const std::string& display, const DisplayProfile& profile) {
  Findings findings;
  ContentFolder content(folder);
  TextMeter meter;
  PictureSizes pictures = checkPictures(content, profile, findings);
  std::optional<PictureSize> map = checkMapFile(content, findings);
  LanguageRecords records[kLanguages];
  KeyPlaces keys[kLanguages];
  for (int language = 0; language < kLanguages; ++language) {
    keys[language] = checkLanguageFile(content, language, findings);
    records[language] = checkEventsFile(content, language, profile, map, meter, findings);
    for (int page = 1; page <= kHistoryPages; ++page) checkHistoryFile(content, page, language, findings);
  }
  // Stands after the loop because it needs the records of all the languages at once.
  compareLanguages(records, findings);
  checkCaptions(content, display, keys, meter, findings);
  return findings;
}

}  // namespace lint
