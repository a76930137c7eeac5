/*
 * Builds the tour as a list of closures that do nothing until the stops are played, then drive the
 * program through messages to AppState::mainWindow. currentContent reads the ids of events and
 * places from the catalog, and tourStops turns one such set per language into stops. The closures
 * keep ids rather than pointers and look the records up again when they run. Order matters: a
 * language's first stop switches to it, and the menu stops rely on the screen left by the stop
 * before them.
 */
#include "tools/tour/tour_stops.h"

#include <algorithm>

#include "app/app_state.h"
#include "app/commands.h"
#include "app/screen_navigation.h"
#include "content/event_catalog.h"
#include "controls/day_programme_list_view.h"
#include "map/map_view.h"
#include "platform/formats/code_page.h"
#include "platform/win_window.h"
#include "tools/lint/content_folder.h"
#include "tools/lint/layout_table.h"

namespace tour {
namespace {

// Day offsets run from 0 to 3 and are added both to lint::kFirstDay and to IDM_DAY1, so the day
// commands must have consecutive ids.
constexpr int kDays = 4;
constexpr int kHistoryPages = 3;

// SendMessage returns only after the window has handled the command, so the next statement already
// finds the new screen.
void command(UINT id) {
  SendMessage(AppState::mainWindow, WM_COMMAND, id, 0);
}

// Posted, as the program's own controls post them: the dialog opens when the tour's loop handles it.
void post(UINT message, WPARAM wParam) {
  // Returns at once, which lets the caller hand back its caption before the dialog opens.
  PostMessage(AppState::mainWindow, message, wParam, 0);
}

// Keeps the order of first appearance: adding 5 to {5, 7} changes nothing, adding 3 gives {5, 7,
// 3}.
void addOnce(std::vector<int32_t>& ids, int32_t id) {
  if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
}

// The map as the day list's map link leaves it: the place of the first event that has one, highlighted
// and centred.
std::string showFirstEventPlace() {
  const EventCatalog* catalog = EventCatalog::instance();
  for (const Event& event : catalog->events()) {
    const Place* place = catalog->findPlace(event.placeId);
    // An x of 0 or less counts as having no position on the map, so the search moves on to the
    // next event.
    if (!place || place->x <= 0) continue;
    SendMessage(AppState::mainWindow, WM_SHOWEVENTPLACE, WPARAM(event.id), 0);
    return "Map from the map link of event " + std::to_string(event.id) + ": " +
           plat::utf16ToUtf8(place->name) + " highlighted";
  }
  command(IDM_MAP);
  return "Map (no event has a place on it)";
}

// An event's page as a tap on its row opens it: over the programme of its day.
std::string showEventPage(int32_t id) {
  const Event* event = EventCatalog::instance()->findEvent(id);
  if (!event) return "Event page " + std::to_string(id) + " (no such event)";
  command(IDM_PROGRAM);
  // Turns the event's day into an offset from the first day: an event two days after
  // lint::kFirstDay selects IDM_DAY1 + 2. The day is chosen before the page is posted, so the page
  // opens over the right list.
  command(IDM_DAY1 + UINT(event->day - lint::kFirstDay));
  // Going through uint32_t keeps a negative id from being sign-extended where WPARAM has 64 bits:
  // -1 arrives as 0xFFFFFFFF.
  post(WM_SHOWEVENT, WPARAM(uint32_t(id)));
  return "Event page: " + plat::utf16ToUtf8(event->smallInfo);
}

// A place's dialog as a tap on its marker opens it: over the map.
std::string showPlace(int32_t id) {
  // The lookup serves the caption alone, which falls back to the bare id when no place is found;
  // the message is posted either way.
  const Place* place = EventCatalog::instance()->findPlace(id);
  command(IDM_MAP);
  post(WM_SHOWPLACE, WPARAM(uint32_t(id)));
  return place ? "Place: " + plat::utf16ToUtf8(place->name) : "Place " + std::to_string(id);
}

void addLanguage(int language, const TourContent& content, std::vector<TourStop>& stops) {
  auto add = [&](std::string screen, std::string name, std::function<std::string()> show,
                 Over over = Over::Nothing) {
    stops.push_back({language, std::move(screen), std::move(name), over, std::move(show)});
  };
  // Must stay the first stop of its language, as the later ones show their screens in whatever
  // language is set. The sum needs the language commands to have consecutive ids in the order of
  // the language numbers.
  add("Start", "start", [language] {
    command(IDM_LANG_RUS + language);
    showScreen(ScreenId::Start);
    return std::string("Start screen");
  });
  add("Main", "main", [] {
    showScreen(ScreenId::Main);
    return std::string("Main screen");
  });
  // Sends no command of its own and relies on the main screen still showing from the stop just
  // before; a stop put between them would change the picture.
  add(
      "Main", "main-menu", [] { return std::string("Main screen with the short menu open"); }, Over::Menu);
  add("History", "history", [] {
    command(IDM_HISTORY);
    return std::string("History screen");
  });
  // The closures capture page by value because the loop has long ended when they run. Page 0 is
  // named history-page1 and posts IDM_HISTORY_PAGE1 itself.
  for (int page = 0; page < kHistoryPages; ++page)
    add(
        "History pages", "history-page" + std::to_string(page + 1),
        [page] {
          command(IDM_HISTORY);
          post(WM_COMMAND, IDM_HISTORY_PAGE1 + page);
          return "History page " + std::to_string(page + 1);
        },
        Over::Dialog);
  for (int day = 0; day < kDays; ++day) {
    add("Programme", "programme-day" + std::to_string(day + 1), [day] {
      command(IDM_PROGRAM);
      command(IDM_DAY1 + day);
      return "Programme of " + std::to_string(lint::kFirstDay + day) + " June";
    });
  }
  // Opens over the programme of the fourth day, where the loop above ends.
  add(
      "Programme", "programme-menu", [] { return std::string("Programme with the full menu open"); },
      Over::Menu);
  for (int32_t id : content.events)
    add(
        "Event pages", "event-" + std::to_string(id), [id] { return showEventPage(id); }, Over::Dialog);
  add("Map", "map", [] {
    command(IDM_MAP);
    return std::string("Map");
  });
  add("Map", "map-place", showFirstEventPlace);
  for (int32_t id : content.places)
    add(
        "Places", "place-" + std::to_string(id), [id] { return showPlace(id); }, Over::Dialog);
  // Both strings are literals, so the copy of a Page kept in a closure stays valid after this
  // function returns.
  struct Page {
    const char* name;
    UINT command;
    const char* caption;
  };
  for (Page page : {Page{"contacts", IDM_CONTACTS, "Contacts over the main screen"},
                    Page{"about", IDM_ABOUT, "About over the main screen"}})
    add(
        "Contacts and about", page.name,
        [page] {
          showScreen(ScreenId::Main);
          post(WM_COMMAND, page.command);
          return std::string(page.caption);
        },
        Over::Dialog);
}

}  // namespace

// Reads the catalog as it is now, so the caller has to switch the language first and call this
// once for each.
TourContent currentContent() {
  const EventCatalog* catalog = EventCatalog::instance();
  TourContent content;
  std::vector<int32_t> ids;
  for (int day = 0; day < kDays; ++day) {
    catalog->selectEvents(-1, lint::kFirstDay + day, ids);
    // Events with an empty fullInfo are left out and get no event page stop. An id listed on
    // several days is kept at its first place.
    for (int32_t id : ids)
      if (!catalog->findEvent(id)->fullInfo.empty()) addOnce(content.events, id);
  }
  for (const Place& place : catalog->places()) addOnce(content.places, place.id);
  return content;
}

// The entry at index n belongs to language n, so content needs at least lint::kLanguages entries
// in that order; the index is not checked.
std::vector<TourStop> tourStops(const std::vector<TourContent>& content) {
  std::vector<TourStop> stops;
  for (int language = 0; language < lint::kLanguages; ++language)
    addLanguage(language, content[size_t(language)], stops);
  return stops;
}

// The language must be 0, 1 or 2, as it indexes the array directly.
const char* languageName(int language) {
  static const char* names[] = {"Russian", "English", "German"};
  return names[language];
}

}  // namespace tour
