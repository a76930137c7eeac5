// The static site and the calendar files of one content folder: per language a folder (ru, en, ge) with
// the home page, the programme by day, a page per event and per place, the map, the history pages,
// contacts and about, and the calendars; beside them the one stylesheet and the pictures.
#pragma once

#include <array>
#include <functional>
#include <set>
#include <string>

#include "platform/formats/picture_decode.h"
#include "tools/web/festival_conf.h"
#include "tools/web/festival_content.h"

namespace web {

struct Festival {
  FestivalConf conf;
  std::string stamp;  // DTSTAMP of every calendar event (UTC, yyyymmddThhmmssZ)
  std::array<FestivalContent, 3> languages;
  std::map<int, plat::Picture> pictures;  // the store's pictures the pages show, by id
  plat::Picture map;                      // the map picture; empty when there is none
  plat::Picture marker;                   // the place marker; empty when there is none
};

// The store's pictures the site shows: the plate of the contacts and about pages, and the title picture
// of the main screen in each language.
constexpr int kPlatePicture = 102;
constexpr int kSitePictures[] = {kPlatePicture, 126, 127, 128};
constexpr int kMarkerPicture = 123;

// Writes the site into folder (which exists and is empty). progress gets one line per language.
// False with problems when a file cannot be written; warnings about the content join problems too.
bool writeSite(const std::string& folder, const Festival& festival, std::vector<Problem>& problems,
               const std::function<void(const std::string&)>& progress);

}  // namespace web
