// The executable's own resources: its string table, icon, menu-bar definition, dialog template and
// the marker that it draws for high-resolution screens itself. Each is held in the binary form the
// device's resource functions read.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/win_types.h"

namespace resources {

// One resource: type and name are numbers (MAKEINTRESOURCE) or strings, as FindResource takes them.
struct Resource {
  LPCWSTR type;
  LPCWSTR name;
  std::vector<uint8_t> bytes;
};

// Every resource of the executable, built on first use.
const std::vector<Resource>& all();

// Makes the resources those of the executable's module, so that FindResource, LoadString and
// LoadIcon with the program's instance (or NULL) find them. Call before the program's entry runs.
void install();

}  // namespace resources
