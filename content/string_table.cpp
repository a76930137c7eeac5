// StringTable: each child element of the language file's top node is one entry, its name the key and
// its first text run the value, with every backslash-n turned into a line break.
#include "content/string_table.h"

#include <string_view>

#include "xml/xml_reader.h"

StringTable* StringTable::instance_ = nullptr;

StringTable* StringTable::instance() {
  if (!instance_) instance_ = new StringTable();
  return instance_;
}

void StringTable::destroyInstance() {
  delete instance_;
  instance_ = nullptr;
}

namespace {

std::u16string withLineBreaks(const WCHAR* text) {
  std::u16string value = text ? text : u"";
  for (size_t at = value.find(u"\\n"); at != std::u16string::npos; at = value.find(u"\\n", at + 2))
    value.replace(at, 2, u"\r\n");
  return value;
}

}  // namespace

void StringTable::load(LPCWSTR path) {
  entries_.clear();
  XmlParseResult result;
  XmlNode top = XmlReader::parseFile(path, &result);
  for (int i = 0; i < top.childCount(); ++i) {
    XmlNode entry = top.child(i);
    entries_.insert_or_assign(std::u16string(entry.name()), withLineBreaks(entry.text(0)));
  }
}

LPCWSTR StringTable::lookup(LPCWSTR key) const {
  if (!key) return key;
  auto found = entries_.find(std::u16string_view(key));
  return found == entries_.end() ? key : found->second.c_str();
}
