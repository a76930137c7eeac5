// Every picture of the image store for one display profile, sized so that each screen and layout
// fits that display, written as <id>.png into a folder; and the map picture.
#pragma once

#include <string>
#include <vector>

#include "tools/demo/demo_text.h"
#include "tools/demo/profile.h"
#include "tools/demo/town_map.h"

namespace demo {

// Writes every picture; false with a message naming the file that could not be written.
bool writePictures(const Profile& profile, const std::vector<Titles>& titles,
                   const std::vector<MapPlace>& places, const std::string& folder, std::string& error);

// Writes the map picture at the profile's density (map units times dpi / 96).
bool writeMapPicture(const Profile& profile, const std::vector<MapPlace>& places, const std::string& path,
                     std::string& error);

}  // namespace demo
