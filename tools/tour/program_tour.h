// The run of a tour: the program started on the headless device of the screen, with the content folder,
// taken through every stop with a picture of each.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tools/tour/tour_stops.h"

namespace tour {

// A picture taken: its file relative to the output folder ("en/map.png"), its stop and caption.
struct Shot {
  std::string file;
  const TourStop* stop;
  std::string caption;
};

struct TourRun {
  std::string content;  // the content folder
  std::string out;      // the output folder; the pictures go into a folder per language
  std::string display;  // as the device's --display takes it
};

// Takes a picture at every stop; progress is told after each (shots so far, of all). False with the
// reason when the device cannot start or a picture cannot be written; shots then holds those taken.
bool runTour(const TourRun& run, const std::vector<TourStop>& stops,
             const std::function<void(size_t done, size_t all)>& progress, std::vector<Shot>& shots,
             std::string& error);

}  // namespace tour
