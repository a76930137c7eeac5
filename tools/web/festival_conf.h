// festival.conf in the content folder: the festival's year and time zone, which the programme's
// calendar files need and the content files do not hold. Lines of "key = value"; "#" starts a comment.
//
//   year = 2027
//   timezone = Europe/Moscow
//
// Without the file, or without a key, the defaults hold: the year of the next festival (this year
// until 21 June, then the next one) and Europe/Moscow.
#pragma once

#include <string>
#include <vector>

#include "tools/web/problem.h"

namespace web {

struct FestivalConf {
  int year = 0;
  std::string timeZone = "Europe/Moscow";
  bool fromFile = false;  // the file was there
};

// The year of the next festival (18 to 21 June) as seen on the given date.
int nextFestivalYear(int year, int month, int day);

// Reads the file at path if it exists; conf keeps the defaults for what the file leaves out. False with
// one problem per bad line.
bool readFestivalConf(const std::string& path, FestivalConf& conf, std::vector<Problem>& problems);

}  // namespace web
