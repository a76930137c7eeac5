// Writes a resource-only PE32 module holding pictures as resources of the string type "GIF" by id,
// language neutral: no code, no imports, no entry point, one ".rsrc" section.
#pragma once

#include <cstdint>
#include <vector>

namespace pack {

// Machine types a handheld's loader takes for a data-only module; the header says which CPU it is for.
constexpr uint16_t kMachineArm = 0x01C0;
constexpr uint16_t kMachineI386 = 0x014C;

struct Resource {
  uint16_t id = 0;
  std::vector<uint8_t> bytes;
};

// The module's bytes, resources sorted by id (ids must be distinct, the sizes within 2 GiB in all).
std::vector<uint8_t> writeResourceModule(std::vector<Resource> resources, uint16_t machine = kMachineArm);

}  // namespace pack
