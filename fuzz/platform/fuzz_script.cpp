// The headless display's script parser on arbitrary bytes: it must answer good or bad, never crash.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/headless/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<plat::ScriptCommand> commands;
  std::string error;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  plat::parseScript(text, "fuzz", 240, 320, commands, error);
  plat::parseScript(text, "fuzz", 0, 0, commands, error);
  return 0;
}
