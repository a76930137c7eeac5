#include "tools/lint/language_check.h"

#include "content/string_table.h"
#include "tools/lint/xml_check.h"

namespace lint {
namespace {

// Every key the program looks up.
constexpr const char16_t* kKeys[] = {
    u"history",     u"program",       u"map",          u"language",     u"rus",          u"eng",
    u"ger",         u"menu_contacts", u"menu_about",   u"exit",         u"menu",         u"btn_history",
    u"btn_program", u"btn_map",       u"btn_history1", u"btn_history2", u"btn_history3", u"june",
    u"on_map",      u"contacts",      u"about"};

// Where each entry stands; a key given twice is reported at its second entry, which is the one shown.
KeyPlaces findEntries(const XmlNode& top, const std::string& file, Findings& findings) {
  KeyPlaces places;
  for (int i = 0; i < top.childCount(); ++i) {
    XmlNode entry = top.child(i);
    std::string key = utf8(entry.name());
    KeyPlace here{entry.line(), entry.column()};
    auto [it, added] = places.try_emplace(key, here);
    if (added) continue;
    findings.warning(file, here.line, here.column,
                     "key \"" + key + "\" is given again (first at line " + std::to_string(it->second.line) +
                         "); this later text is the one shown");
    it->second = here;
  }
  return places;
}

}  // namespace

KeyPlaces checkLanguageFile(const ContentFolder& folder, int language, Findings& findings) {
  std::string file = languageFile(language);
  XmlNode top = readContentXml(folder, file, findings);
  // A file without entries has its reason reported already; every key would be missing.
  if (top.childCount() == 0 || reportWrappedDeclaration(top, file, findings)) return {};
  KeyPlaces places = findEntries(top, file, findings);
  StringTable* table = StringTable::instance();
  table->load(folder.devicePath(file).c_str());
  for (const char16_t* key : kKeys) {
    if (table->lookup(key) == key)
      findings.error(file, "missing key \"" + utf8(key) + "\": the program shows the key itself");
  }
  StringTable::destroyInstance();
  return places;
}

}  // namespace lint
