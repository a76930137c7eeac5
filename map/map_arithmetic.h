// The integer arithmetic of the map controls: products formed in 64 bits before the division, which
// truncates toward zero, and results brought back into 32 bits. Positions come from content files and
// from the stylus, so a product of two of them may not fit 32 bits.
#pragma once

#include <cstdint>
#include <limits>

// v held to the range of a signed 32-bit integer.
inline int32_t saturated(int64_t v) {
  if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  return int32_t(v);
}

// a * b / c, saturated; the caller makes sure that c is not 0.
inline int32_t scaled(int64_t a, int64_t b, int64_t c) {
  return saturated(a * b / c);
}
