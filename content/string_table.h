// StringTable: the interface texts of the selected language, by key, from the language file.
#pragma once

#include <map>
#include <string>

#include "platform/win_types.h"

class StringTable {
 public:
  // The single table, created empty on the first call.
  static StringTable* instance();
  // Destroys the table with all its strings; nothing when there is none.
  static void destroyInstance();
  // Whether an instance exists: made by instance() and not destroyed since.
  static bool exists() { return instance_ != nullptr; }

  // Replaces every entry by those of the language file at path (a device path). A file that cannot be
  // read or parsed leaves the table empty.
  void load(LPCWSTR path);
  // The value stored for key (exact match), else key itself. Valid until the next load or destroyInstance.
  LPCWSTR lookup(LPCWSTR key) const;

 private:
  StringTable() = default;

  static StringTable* instance_;  // null until the first instance()
  std::map<std::u16string, std::u16string, std::less<>> entries_;
};
