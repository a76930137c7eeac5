// Little-endian numbers in bytes read from files and resources: the one reader of them in the layer.
// The caller has checked that the bytes are there.
#pragma once

#include <cstdint>

namespace plat {

inline uint16_t le16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

inline uint32_t le32(const uint8_t* p) {
  return uint32_t(le16(p)) | (uint32_t(le16(p + 2)) << 16);
}

}  // namespace plat
