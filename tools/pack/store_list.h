// The listing of an image store: every picture's id, format, size in pixels and bytes, read through
// the device's own module reader so the listing shows what the device will see.
#pragma once

#include <string>
#include <vector>

namespace pack {

struct StoreEntry {
  std::string name;    // the id, or a quoted name for a string-named entry
  std::string format;  // "PNG", "GIF", "JPEG", "BMP", ...
  int width = 0;       // 0 when the picture cannot be decoded
  int height = 0;
  size_t bytes = 0;
  std::string problem;  // why the picture cannot be shown, or empty
};

// False with a reason when the file is not a module with a "GIF" resource type.
bool listStore(const std::string& hostPath, std::vector<StoreEntry>& out, std::string& error);

}  // namespace pack
