// The run of a tour: the program started on the headless device of the screen, with the content folder,
// taken through every stop with a picture of each.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tools/tour/tour_stops.h"

namespace tour {

// A picture taken: its file relative to the output folder ("en/map.png"), the language and section of
// its stop, and its caption.
struct Shot {
  std::string file;
  int language;
  std::string screen;
  std::string caption;
};

struct TourRun {
  std::string content;  // the content folder
  std::string out;      // the output folder; the pictures go into a folder per language
  std::string display;  // as the device's --display takes it
  size_t events = 0;    // pictures this many event pages a language, spread over the days; 0: every one
};

// Starts the program, reads from it what each language's festival has for the dialogs (a sample of its
// events when run.events says so), and takes a picture at every stop of tourStops; progress is told after
// each (shots so far, of all). False with the reason when the device cannot start or a picture cannot be
// written; shots then holds those taken.
bool runTour(const TourRun& run, const std::function<void(size_t done, size_t all)>& progress,
             std::vector<Shot>& shots, std::string& error);

}  // namespace tour
