// A large picture for screens of every size: copies scaled to fixed widths and the full size, each
// written as JPEG, and the <img> whose srcset lets the browser take the smallest that serves.
#pragma once

#include <string>
#include <vector>

#include "platform/formats/picture_decode.h"

namespace web {

// The widths the smaller copies are made at; those not below the picture's own are left out.
constexpr int kResponsiveWidths[] = {480, 960};
constexpr int kJpegQuality = 85;

// The picture scaled down to width (the height in proportion), each pixel the mean of those it covers.
plat::Picture scaledPicture(const plat::Picture& picture, int width);

// Writes the picture as a baseline JPEG of quality, whole or not at all.
bool writeJpeg(const std::string& path, const plat::Picture& picture, int quality);

struct PictureCopy {
  std::string file;  // "map-480.jpg", ..., "map.jpg" for the full size
  int width = 0;
};
// The copies of a picture width wide, named after stem: the smaller widths, then the full size.
std::vector<PictureCopy> responsiveCopies(const std::string& stem, int width);

// <img> with src the largest smaller copy (the full size when there is none), srcset every copy,
// sizes the width the page shows it at (a sizes attribute value), width and height those of the full
// picture.
std::string responsiveImg(const std::string& folder, const std::vector<PictureCopy>& copies, int width,
                          int height, const std::string& sizes, const std::string& alt);

}  // namespace web
