// The map file load on arbitrary bytes: written to a file, loaded into a surface as the map view
// does, with no handle left open afterwards.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "map/map_picture.h"
#include "platform/device/live_objects.h"
#include "platform/system/paths.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = "/tmp/quellar-fuzz-map-" + std::to_string(getpid()) + ".map";
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return 0;
  std::fwrite(data, 1, size, file);
  std::fclose(file);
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
