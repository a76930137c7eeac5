// The icon's PNG images, embedded at build time from icon32.png and icon64.png (see draw_icon.py).
#pragma once

#include <cstddef>

extern const unsigned char kIcon32[];
extern const size_t kIcon32Size;
extern const unsigned char kIcon64[];
extern const size_t kIcon64Size;
