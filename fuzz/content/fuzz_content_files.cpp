// Any bytes as an events file and as a language file, loaded as the program loads them, then asked
// what the screens ask: every place and event found again by id, the day lists, a text by key.

#include <cstdint>
#include <string>
#include <vector>

#include "content/event_catalog.h"
#include "content/string_table.h"
#include "fuzz/fuzz_input_file.h"
#include "platform/system/paths.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = writeFuzzInput("xml", data, size);
  if (path.empty()) return 0;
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
