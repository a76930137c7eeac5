// The module reader on arbitrary bytes: headers, sections and the resource tree, then every name
// under "GIF" looked up and its picture decoded, as the device does with its image store.
#include <cstddef>
#include <cstdint>

#include "platform/formats/pe_resources.h"
#include "platform/formats/picture_decode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  plat::PeResources reader;
  std::string error;
  if (!reader.open(std::span(data, size), error)) return 0;
  const plat::ResourceName type = plat::ResourceName::string(u"GIF");
  std::vector<plat::ResourceName> names = reader.names(type).value_or(std::vector<plat::ResourceName>{});
  names.push_back(plat::ResourceName::number(106));
  for (const plat::ResourceName& name : names) {
    std::span<const uint8_t> bytes;
    if (reader.find(type, name, bytes) != plat::ResourceStatus::Found) continue;
    if (bytes.data() < data || bytes.data() + bytes.size() > data + size) __builtin_trap();
    plat::Picture picture;
    plat::decodePicture(bytes, picture, error);
  }
  return 0;
}
