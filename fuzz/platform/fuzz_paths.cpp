// Host paths of any bytes: the device form brings every path back as it was (runs of slashes made one),
// and the printable form holds no control character.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/system/paths.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1 << 16)) return 0;
  std::string host(reinterpret_cast<const char*>(data), size);
  std::string collapsed;
  for (char c : host)
    if (c != '/' || collapsed.empty() || collapsed.back() != '/') collapsed.push_back(c);
  if (plat::hostPath(plat::devicePath(host)) != collapsed) std::abort();
  for (unsigned char c : plat::printablePath(host))
    if (c < 0x20 || c == 0x7F) std::abort();
  return 0;
}
