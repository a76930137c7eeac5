// The stops of a tour: every screen the program has, in every language, each shown through the
// program's own commands and functions, and what its picture shows.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace tour {

struct TourStop {
  int language;           // 0 Russian, 1 English, 2 German
  std::string screen;     // the section it belongs in: "Start", "Main", "History", "Programme", "Map"
  std::string name;       // the picture's file name without folder and extension: "programme-day2"
  bool menuOpen = false;  // the picture is taken with the soft key's menu open
  // Shows the screen; answers the caption: what the picture shows.
  std::function<std::string()> show;
};

// The stops of all three languages, each language's first stop switching to it.
std::vector<TourStop> tourStops();

// "Russian", "English", "German".
const char* languageName(int language);

}  // namespace tour
