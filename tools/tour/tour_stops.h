// The stops of a tour: every screen and dialog the program has, in every language, each shown through
// the program's own commands and messages, and what its picture shows.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tour {

// What a stop's picture shows over its screen, and so how the tour leaves the stop.
enum class Over : uint8_t {
  Nothing,  // the next stop shows its own screen
  Menu,     // the soft key's menu, opened before the picture and closed with escape after it
  Dialog,   // a dialog its show posts the opening of, ended with the navigation bar's ok after it
};

struct TourStop {
  int language;        // 0 Russian, 1 English, 2 German
  std::string screen;  // the section it belongs in: "Start", "Main", "History pages", "Places", ...
  std::string name;    // the picture's file name without folder and extension: "programme-day2"
  Over over = Over::Nothing;
  // Shows the screen (or posts what opens the dialog); answers the caption: what the picture shows.
  std::function<std::string()> show;
};

// What a language's festival has for the dialogs: the events that have a page, in the order of the day
// lists, and every place, each id once.
struct TourContent {
  std::vector<int32_t> events;
  std::vector<int32_t> places;
};

// The content of the language the program shows now.
TourContent currentContent();

// The stops of all three languages (content holds one entry per language), each language's first stop
// switching to it.
std::vector<TourStop> tourStops(const std::vector<TourContent>& content);

// "Russian", "English", "German".
const char* languageName(int language);

}  // namespace tour
