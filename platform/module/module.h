// The module table behind HMODULE: mapped PE files, and built-in modules that answer for resources
// held by the executable itself.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/formats/pe_resources.h"

namespace plat {

// What a module is to the resource functions: it finds bytes by type and name and lists names.
class ResourceSource {
 public:
  virtual ~ResourceSource() = default;
  // The bytes of the first language of type/name; they live as long as the source.
  virtual ResourceStatus findResource(const ResourceName& type, const ResourceName& name,
                                      std::span<const uint8_t>& data) const = 0;
  // The names under type; nullopt when the type is absent.
  virtual std::optional<std::vector<ResourceName>> resourceNames(const ResourceName& type) const = 0;
};

// The most bytes a module file may have: QUELLAR_MAX_STORE_MIB MiB when the environment sets a whole
// number from 1 to 65536, else kDefaultMaxModuleBytes. LoadLibrary refuses a larger file unread.
uint64_t maxModuleBytes();

// Adds a module that answers from source; FreeLibrary takes it away again. NULL for a null source.
HMODULE createBuiltinModule(std::unique_ptr<ResourceSource> source);
// The module FindResource and SHLoadImageResource use for NULL (the executable's own resources).
void setExecutableModule(HMODULE module);
// Frees every module the program loaded (the device's stop); the executable's own stays.
void freeLoadedModules();

}  // namespace plat
