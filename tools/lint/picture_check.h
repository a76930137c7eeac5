// The image store: every picture the program shows is there and decodes, read through the program's
// image cache, and its size suits the screen it is made for.
#pragma once

#include <map>

#include "tools/lint/content_folder.h"
#include "tools/lint/display_profile.h"
#include "tools/lint/finding.h"

namespace lint {

struct PictureSize {
  int width = 0;
  int height = 0;
};

// The sizes of the pictures the store gives, by id; absent ids are missing or broken.
using PictureSizes = std::map<int, PictureSize>;

PictureSizes checkPictures(const ContentFolder& folder, const DisplayProfile& profile, Findings& findings);

}  // namespace lint
