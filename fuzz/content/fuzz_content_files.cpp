// Any bytes as an events file and as a language file, loaded as the program loads them, then asked
// what the screens ask: every place and event found again by id, the day lists, a text by key.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "content/event_catalog.h"
#include "content/string_table.h"
#include "platform/system/paths.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = "/tmp/quellar-fuzz-content-" + std::to_string(getpid()) + ".xml";
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return 0;
  std::fwrite(data, 1, size, file);
  std::fclose(file);
  const std::u16string device = plat::devicePath(path);

  EventCatalog* catalog = EventCatalog::instance();
  catalog->load(device.c_str());
  for (const Place& place : catalog->places())
    if (!catalog->findPlace(place.id)) __builtin_trap();
  std::vector<int32_t> ids;
  for (int32_t day : {-1, 18, 19, 20, 21}) {
    catalog->selectEvents(-1, day, ids);
    for (int32_t id : ids)
      if (!catalog->findEvent(id)) __builtin_trap();
  }
  if (!catalog->places().empty()) catalog->findPlaceNear(catalog->places()[0].x, catalog->places()[0].y, 10);

  StringTable* table = StringTable::instance();
  table->load(device.c_str());
  const char16_t* key = u"menu";
  if (!table->lookup(key)) __builtin_trap();
  return 0;
}
