/*
 * Reloads the texts and events for AppState::language, then renews what shows them. The tables are
 * loaded first because the soft key and the captions are looked up in the new string table.
 * Callers set AppState::language beforehand and repaint the window themselves.
 */
#include "app/language.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "app/app_state.h"
#include "app/menus.h"
#include "app/program_files.h"
#include "app/screen_backgrounds.h"
#include "content/event_catalog.h"
#include "content/string_table.h"
#include "platform/win_system.h"

namespace {

// The month word is held in a buffer of this many units, its end included.
constexpr size_t kMonthWordUnits = 10;
constexpr int kFirstDay = 18;

constexpr const char16_t* kMainCaptionKeys[] = {u"btn_history", u"btn_program", u"btn_map"};
constexpr const char16_t* kHistoryCaptionKeys[] = {u"btn_history1", u"btn_history2", u"btn_history3"};

LPCWSTR text(const char16_t* key) {
  return StringTable::instance()->lookup(key);
}

void captionDayButtons() {
  WCHAR month[kMonthWordUnits] = {};
  std::u16string_view word(text(u"june"));
  // At most 9 units are copied, so the last unit of the zeroed buffer stays 0 and ends the word
  // even when it was cut.
  word.copy(month, std::min(word.size(), kMonthWordUnits - 1));
  for (int i = 0; i < 4; ++i) {
    WCHAR caption[32];
    // Button 0 gets 18 and button 3 gets 21. Nothing is put between number and month, so any space
    // has to come from the table's word.
    wsprintf(caption, std::size(caption), u"%d%s", kFirstDay + i, month);
    AppState::dayButtons[i].setCaption(caption);
  }
}

void captionMainAndHistoryButtons() {
  ImageButton* main[] = {&AppState::historyButton, &AppState::programButton, &AppState::mapButton};
  for (int i = 0; i < 3; ++i) main[i]->setCaption(text(kMainCaptionKeys[i]));
  for (int i = 0; i < 3; ++i) AppState::historyPageButtons[i].setCaption(text(kHistoryCaptionKeys[i]));
}

}  // namespace

void applyLanguage() {
  StringTable::instance()->load(languageFilePath(AppState::language).c_str());
  EventCatalog::instance()->load(eventsFilePath(AppState::language).c_str());
  buildMenus();
  // The other screens' backgrounds are not composed here.
  if (AppState::currentScreen == ScreenId::Main) composeBackground(AppState::mainWindow, ScreenId::Main);
  setSoftKeyText(text(u"menu"));
  captionDayButtons();
  captionMainAndHistoryButtons();
}
