// festival.conf in the content folder: what the site, the schedule and the calendars need and the
// content files do not hold. Lines of "key = value"; "#" starts a comment.
//
//   year = 2027
//   timezone = Europe/Moscow
//   name = Old Veltrava Days          # the festival's name; name.ru, name.en, name.ge per language
//   base_url = https://festival.example.org/
//   map_point = 120 340 55.7512 37.6184   # a map pixel (x y) and its latitude and longitude;
//   map_point = 1800 90 55.7620 37.6450   # two of them, in different rows and columns
//
// Without the file, or without a key, the defaults hold: the year of the next festival (this year
// until 21 June, then the next one), Europe/Moscow, the name "Quellar", no base_url (nothing that
// needs the published address is written) and no geographic reference (no positions).
#pragma once

#include <array>
#include <string>
#include <vector>

#include "tools/web/problem.h"

namespace web {

struct GeoPosition {
  double latitude = 0, longitude = 0;
};

// Two map pixels with known positions; every other pixel's position follows linearly, latitude by row
// and longitude by column.
struct GeoReference {
  int points = 0;  // 2 when the reference is whole
  double x[2] = {}, y[2] = {};
  GeoPosition at[2];

  bool known() const { return points == 2; }
  GeoPosition position(double px, double py) const;
};

struct FestivalConf {
  int year = 0;
  std::string timeZone = "Europe/Moscow";
  std::string name = "Quellar";
  std::array<std::string, 3> languageNames;  // name.ru, name.en, name.ge; empty for the common name
  std::string baseUrl;                       // absolute http(s), ending in "/"; empty when not given
  GeoReference geo;
  bool fromFile = false;  // the file was there

  // The festival's name in a language (the content's order: ru, en, ge).
  const std::string& nameIn(int language) const;
  // The host of baseUrl ("festival.example.org"); empty without it.
  std::string host() const;
};

// The year of the next festival (18 to 21 June) as seen on the given date.
int nextFestivalYear(int year, int month, int day);

// Whether url is an absolute http or https URL with a host.
bool absoluteWebUrl(const std::string& url);

// Reads the file at path if it exists; conf keeps the defaults for what the file leaves out. False with
// one problem per bad line.
bool readFestivalConf(const std::string& path, FestivalConf& conf, std::vector<Problem>& problems);

}  // namespace web
