// A decoded picture as a device bitmap.
#pragma once

#include "platform/formats/picture_decode.h"
#include "platform/win_types.h"

namespace plat {

// A new 24-bit bottom-up DIB section holding the picture; NULL when it cannot be made.
HBITMAP createBitmapFromPicture(const Picture& picture);

}  // namespace plat
