// The registry file reader on any bytes: no crash, and what it reads writes out in a form that reads
// back to the same tree.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/system/registry_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  plat::RegTree tree;
  plat::parseRegFile(std::string_view(reinterpret_cast<const char*>(data), size), tree);
  std::string text = plat::formatRegFile(tree);
  plat::RegTree again;
  plat::parseRegFile(text, again);
  if (plat::formatRegFile(again) != text) std::abort();
  return 0;
}
