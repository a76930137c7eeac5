// The map file load on arbitrary bytes: written to a file, loaded into a surface as the map view
// does, with no handle left open afterwards.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_input_file.h"
#include "map/map_picture.h"
#include "platform/device/live_objects.h"
#include "platform/system/paths.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = writeFuzzInput("map", data, size);
  if (path.empty()) return 0;
  size_t handles = plat::liveKernelHandles();
  OffscreenSurface picture;
  POINT offset{0, 0};
  if (loadMapPicture(plat::devicePath(path).c_str(), picture, offset)) {
    uint64_t need = 8 + uint64_t(picture.width()) * picture.height() * 3;
    if (need > size || offset.x != picture.width() / 2) __builtin_trap();
  }
  if (plat::liveKernelHandles() != handles) __builtin_trap();
  return 0;
}
