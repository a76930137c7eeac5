#include "tools/lint/language_check.h"

#include <map>

#include "content/string_table.h"
#include "tools/lint/layout_table.h"
#include "tools/lint/xml_check.h"

namespace lint {
namespace {

// Every key the program looks up.
constexpr const char16_t* kKeys[] = {
    u"history",     u"program",       u"map",          u"language",     u"rus",          u"eng",
    u"ger",         u"menu_contacts", u"menu_about",   u"exit",         u"menu",         u"btn_history",
    u"btn_program", u"btn_map",       u"btn_history1", u"btn_history2", u"btn_history3", u"june",
    u"on_map",      u"contacts",      u"about"};

struct EntryPlace {
  int line = 0, column = 0;
};

class LanguageCheck {
 public:
  LanguageCheck(const ContentFolder& folder, int language, const DisplayProfile& profile,
                const PictureSizes& pictures, TextMeter& meter, Findings& findings)
      : folder_(folder),
        file_(languageFile(language)),
        profile_(profile),
        pictures_(pictures),
        meter_(meter),
        findings_(findings) {}

  void run() {
    XmlNode top = readContentXml(folder_, file_, findings_);
    // A file without entries has its reason reported already; every key would be missing.
    if (top.childCount() == 0 || reportWrappedDeclaration(top, file_, findings_)) return;
    findEntries(top);
    StringTable* table = StringTable::instance();
    table->load(folder_.devicePath(file_).c_str());
    for (const char16_t* key : kKeys) {
      if (table->lookup(key) == key)
        findings_.error(file_, "missing key \"" + utf8(key) + "\": the program shows the key itself");
    }
    for (const ButtonCaption& caption : kButtonCaptions) checkCaption(*table, caption);
    for (const ButtonCaption& caption : kDayCaptions) checkDayCaption(*table, caption);
    StringTable::destroyInstance();
  }

 private:
  // Where each key stands; the last of two entries of a key is the one the program shows.
  void findEntries(const XmlNode& top) {
    for (int i = 0; i < top.childCount(); ++i) {
      XmlNode entry = top.child(i);
      std::string key = utf8(entry.name());
      auto [it, added] = entries_.try_emplace(key, EntryPlace{entry.line(), entry.column()});
      if (added) continue;
      findings_.warning(file_, entry.line(), entry.column(),
                        "key \"" + key + "\" is given again (first at line " +
                            std::to_string(it->second.line) + "); this later text is the one shown");
      it->second = EntryPlace{entry.line(), entry.column()};
    }
  }

  // The box a caption is drawn into: the face's width, from its scaled offset to the face's bottom.
  bool captionBox(const ButtonCaption& caption, TextBox& box) const {
    auto face = pictures_.find(caption.face);
    if (face == pictures_.end()) return false;
    int rc = profile_.resolutionClass();
    box = {face->second.width, face->second.height - profile_.scale(caption.textOffset.of(rc))};
    return true;
  }

  // Why the text does not fit the caption's button, or empty.
  std::string misfitOf(const ButtonCaption& caption, std::u16string_view text, const TextBox& box) {
    FontSpec font{caption.fontFace, caption.fontHeight.of(profile_.resolutionClass())};
    return misfit(meter_.measure(font, text, box.width, DT_CENTER), box, caption.button);
  }

  void report(const ButtonCaption& caption, const std::string& text, const std::string& why) {
    EntryPlace at = entries_[caption.key];
    findings_.warning(
        file_, at.line, at.column,
        "caption \"" + std::string(caption.key) + "\" (\"" + text + "\") " + why + ": the layout cuts it");
  }

  void checkCaption(const StringTable& table, const ButtonCaption& caption) {
    std::u16string key(caption.key, caption.key + std::char_traits<char>::length(caption.key));
    LPCWSTR text = table.lookup(key.c_str());
    TextBox box;
    if (text == key.c_str() || !captionBox(caption, box)) return;
    std::string why = misfitOf(caption, text, box);
    if (!why.empty()) report(caption, utf8(text), why);
  }

  // The day buttons read the day and the month word; the first day that does not fit is reported.
  void checkDayCaption(const StringTable& table, const ButtonCaption& caption) {
    std::u16string key(caption.key, caption.key + std::char_traits<char>::length(caption.key));
    LPCWSTR month = table.lookup(key.c_str());
    TextBox box;
    if (month == key.c_str() || !captionBox(caption, box)) return;
    for (int day = kFirstDay; day <= kLastDay; ++day) {
      std::string digits = std::to_string(day);
      std::u16string text = std::u16string(digits.begin(), digits.end()) + month;
      std::string why = misfitOf(caption, text, box);
      if (why.empty()) continue;
      report(caption, utf8(text.c_str()), why);
      return;
    }
  }

  const ContentFolder& folder_;
  std::string file_;
  const DisplayProfile& profile_;
  const PictureSizes& pictures_;
  TextMeter& meter_;
  Findings& findings_;
  std::map<std::string, EntryPlace> entries_;
};

}  // namespace

void checkLanguageFile(const ContentFolder& folder, int language, const DisplayProfile& profile,
                       const PictureSizes& pictures, TextMeter& meter, Findings& findings) {
  LanguageCheck(folder, language, profile, pictures, meter, findings).run();
}

}  // namespace lint
