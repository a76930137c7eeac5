#include "tools/tour/tour_stops.h"

#include "app/app_state.h"
#include "app/commands.h"
#include "app/screen_navigation.h"
#include "content/event_catalog.h"
#include "controls/day_programme_list_view.h"
#include "platform/formats/code_page.h"
#include "platform/win_window.h"
#include "tools/lint/content_folder.h"

namespace tour {
namespace {

constexpr int kDays = 4;
constexpr int kFirstDay = 18;

void command(UINT id) {
  SendMessage(AppState::mainWindow, WM_COMMAND, id, 0);
}

// The map as the day list's map link leaves it: the place of the first event that has one, highlighted
// and centred.
std::string showFirstEventPlace() {
  const EventCatalog* catalog = EventCatalog::instance();
  for (const Event& event : catalog->events()) {
    const Place* place = catalog->findPlace(event.placeId);
    if (!place || place->x <= 0) continue;
    SendMessage(AppState::mainWindow, WM_SHOWEVENTPLACE, WPARAM(event.id), 0);
    return "Map from the map link of event " + std::to_string(event.id) + ": " +
           plat::utf16ToUtf8(place->name) + " highlighted";
  }
  command(IDM_MAP);
  return "Map (no event has a place on it)";
}

void addLanguage(int language, std::vector<TourStop>& stops) {
  auto add = [&](std::string screen, std::string name, std::function<std::string()> show, bool menu = false) {
    stops.push_back({language, std::move(screen), std::move(name), menu, std::move(show)});
  };
  add("Start", "start", [language] {
    command(IDM_LANG_RUS + language);
    showScreen(ScreenId::Start);
    return std::string("Start screen");
  });
  add("Main", "main", [] {
    showScreen(ScreenId::Main);
    return std::string("Main screen");
  });
  add(
      "Main", "main-menu", [] { return std::string("Main screen with the short menu open"); }, true);
  add("History", "history", [] {
    command(IDM_HISTORY);
    return std::string("History screen");
  });
  for (int day = 0; day < kDays; ++day) {
    add("Programme", "programme-day" + std::to_string(day + 1), [day] {
      command(IDM_PROGRAM);
      command(IDM_DAY1 + day);
      return "Programme of " + std::to_string(kFirstDay + day) + " June";
    });
  }
  add(
      "Programme", "programme-menu", [] { return std::string("Programme with the full menu open"); }, true);
  add("Map", "map", [] {
    command(IDM_MAP);
    return std::string("Map");
  });
  add("Map", "map-place", showFirstEventPlace);
}

}  // namespace

std::vector<TourStop> tourStops() {
  std::vector<TourStop> stops;
  for (int language = 0; language < lint::kLanguages; ++language) addLanguage(language, stops);
  return stops;
}

const char* languageName(int language) {
  static const char* names[] = {"Russian", "English", "German"};
  return names[language];
}

}  // namespace tour
