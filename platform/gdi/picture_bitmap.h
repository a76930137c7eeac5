// Decoded pictures as device bitmaps.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/formats/picture_decode.h"
#include "platform/win_types.h"

namespace plat {

// A new 24-bit bottom-up DIB section holding the picture; NULL when it cannot be made.
HBITMAP createBitmapFromPicture(const Picture& picture);

// A bitmap of a picture file, transparent pixels keyed to magenta. A PNG whose structure is sound gets
// its size now and its pixels when they are first needed (a store's pictures mostly wait for their
// screen, so a start decodes only what it shows); should its data still fail then, the pixels stay
// black. Any other file is decoded now. NULL with a reason when the file does not decode (ERROR_INVALID_DATA)
// or there is no memory (ERROR_NOT_ENOUGH_MEMORY).
HBITMAP createBitmapFromFile(std::span<const uint8_t> file, std::string& error);

}  // namespace plat
