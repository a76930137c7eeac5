// EventCatalog: the festival's places and programme events, read from the events file of a language.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win_types.h"

// A point of interest on the map picture; x of 0 or less gets no marker.
struct Place {
  int32_t id = -1;
  int32_t x = -1;
  int32_t y = -1;
  std::u16string name;
};

// One programme event on a day of June, usually at a place (placeId -1 for none).
struct Event {
  int32_t id = -1;
  int32_t day = 0;
  int32_t startHour = 0;
  int32_t startMinute = 0;
  int32_t endHour = 0;
  int32_t endMinute = 0;
  bool hasTime = false;
  int32_t placeId = -1;
  std::u16string smallInfo;
  std::u16string fullInfo;
};

class EventCatalog {
 public:
  // The single catalogue, created empty on the first call.
  static EventCatalog* instance();
  // Clears and destroys the catalogue; nothing when there is none.
  static void destroyInstance();
  // Whether an instance exists: made by instance() and not destroyed since.
  static bool exists() { return instance_ != nullptr; }

  // Replaces every record by those of the events file at path (a device path). A file that cannot be
  // read or parsed leaves the catalogue empty.
  void load(LPCWSTR path);
  // Deletes every record.
  void clear();

  // The first event (in file order) with that id, or null.
  const Event* findEvent(int32_t id) const;
  // The first place with that id, or null.
  const Place* findPlace(int32_t id) const;
  // The first place in file order closer to (x, y) than radius, or null.
  const Place* findPlaceNear(int32_t x, int32_t y, int32_t radius) const;
  // Replaces ids by the ids of the events at placeId on day, in file order; -1 matches any place or day.
  void selectEvents(int32_t placeId, int32_t day, std::vector<int32_t>& ids) const;
  // Every place in file order.
  const std::vector<Place>& places() const { return places_; }
  // Every event in file order: the n-th is read from the n-th child of the file's Events element.
  const std::vector<Event>& events() const { return events_; }

 private:
  EventCatalog() = default;

  static EventCatalog* instance_;  // null until the first instance()
  std::vector<Place> places_;
  std::vector<Event> events_;
};
