// The festival's posters as A4 PDF, drawn with Cairo: one for each place (its name, its events
// by day in the three languages, a QR code to its page on the site) and one for the festival (its name
// and days, a QR code to the site). Content text is set as text, never as markup.
#pragma once

#include <array>
#include <string>

#include "tools/web/festival_conf.h"
#include "tools/web/festival_content.h"

namespace posters {

struct PosterContent {
  web::FestivalConf conf;
  std::array<web::FestivalContent, 3> languages;
};

// The address a place's QR code leads to: its page in the first language, whose language switch leads
// on; empty without base_url.
std::string placeUrl(const web::FestivalConf& conf, int32_t placeId);

// Writes the poster of the place with that id (of the first language's places) to path, whole or not at
// all; more pages when its events do not fit on one. Without base_url, no QR code.
bool writePlacePoster(const std::string& path, const PosterContent& content, int32_t placeId);

// Writes the festival's poster to path; its QR code leads to base_url.
bool writeFestivalPoster(const std::string& path, const PosterContent& content);

}  // namespace posters
