// The pictures to pack: every picture file of a folder named by its id ("106.png"), or the lines of a
// manifest ("106 pictures/programme.png"). Each picture is read and decoded once, so a broken one is
// reported here with its file's name instead of showing up as a missing picture on the device.
#pragma once

#include <string>
#include <vector>

#include "tools/pack/pe_writer.h"

namespace pack {

// Gathers from a folder or a manifest file. False with one message per problem (file, and for a
// manifest line and column), nothing gathered.
bool gatherPictures(const std::string& source, std::vector<Resource>& out, std::vector<std::string>& errors);

// The largest picture file taken (the module reader hands out nothing larger).
constexpr size_t kMaxPictureFile = 16u << 20;

}  // namespace pack
