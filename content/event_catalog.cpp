// EventCatalog: loading places (PoiList) and events (Events) from the reader's tree, and the queries.
// Records keep their initial values for items the file lacks; integers and times follow the usual
// decimal and "%d:%d-%d:%d" scanning.
#include "content/event_catalog.h"

#include <limits>

#include "xml/xml_reader.h"

EventCatalog* EventCatalog::instance_ = nullptr;

EventCatalog* EventCatalog::instance() {
  if (!instance_) instance_ = new EventCatalog();
  return instance_;
}

void EventCatalog::destroyInstance() {
  if (!instance_) return;
  instance_->clear();
  delete instance_;
  instance_ = nullptr;
}

namespace {

bool isBlank(char16_t c) {
  return c == u' ' || (c >= u'\t' && c <= u'\r');
}

// Reads a decimal integer at *s (leading blanks and a sign allowed), moving *s past it. False when no
// digit follows; a value beyond 32 bits saturates.
bool scanInteger(const WCHAR*& s, int32_t& out) {
  const WCHAR* p = s;
  while (isBlank(*p)) ++p;
  bool negative = *p == u'-';
  if (*p == u'-' || *p == u'+') ++p;
  if (*p < u'0' || *p > u'9') return false;
  int64_t value = 0;
  for (; *p >= u'0' && *p <= u'9'; ++p) {
    if (value <= std::numeric_limits<int32_t>::max()) value = value * 10 + (*p - u'0');
  }
  if (negative) value = -value;
  if (value > std::numeric_limits<int32_t>::max()) value = std::numeric_limits<int32_t>::max();
  if (value < std::numeric_limits<int32_t>::min()) value = std::numeric_limits<int32_t>::min();
  out = static_cast<int32_t>(value);
  s = p;
  return true;
}

// An integer item: absent keeps the initial value, a text without digits gives 0.
void readInteger(const WCHAR* text, int32_t& field) {
  if (!text) return;
  field = 0;
  scanInteger(text, field);
}

// hours:minutes-hours:minutes, each separator right after the digits; fields after a mismatch stay 0.
void readTime(const WCHAR* text, Event& event) {
  event.hasTime = true;
  int32_t* fields[] = {&event.startHour, &event.startMinute, &event.endHour, &event.endMinute};
  const char16_t separators[] = {u':', u'-', u':'};
  for (int i = 0; i < 4; ++i) {
    if (!scanInteger(text, *fields[i])) return;
    if (i == 3 || *text != separators[i]) return;
    ++text;
  }
}

std::u16string textOf(const XmlNode& node) {
  const WCHAR* text = node.text(0);
  return text ? text : u"";
}

Place readPlace(const XmlNode& node) {
  Place place;
  readInteger(node.attribute(u"id"), place.id);
  XmlNode position = node.findChild(u"Position");
  readInteger(position.attribute(u"x"), place.x);
  readInteger(position.attribute(u"y"), place.y);
  place.name = textOf(node.findChild(u"Name"));
  return place;
}

Event readEvent(const XmlNode& node) {
  Event event;
  readInteger(node.attribute(u"id"), event.id);
  readInteger(node.findChild(u"Date").text(0), event.day);
  if (const WCHAR* time = node.findChild(u"Time").text(0)) readTime(time, event);
  readInteger(node.findChild(u"POI").text(0), event.placeId);
  event.smallInfo = textOf(node.findChild(u"SmallInfo"));
  event.fullInfo = textOf(node.findChild(u"FullInfo"));
  return event;
}

}  // namespace

void EventCatalog::load(LPCWSTR path) {
  clear();
  XmlParseResult result;
  XmlNode top = XmlReader::parseFile(path, &result);
  XmlNode places = top.findChild(u"PoiList");
  places_.reserve(places.childCount());
  for (int i = 0; i < places.childCount(); ++i) places_.push_back(readPlace(places.child(i)));
  XmlNode events = top.findChild(u"Events");
  events_.reserve(events.childCount());
  for (int i = 0; i < events.childCount(); ++i) events_.push_back(readEvent(events.child(i)));
}

void EventCatalog::clear() {
  places_.clear();
  events_.clear();
}

const Event* EventCatalog::findEvent(int32_t id) const {
  for (const Event& event : events_)
    if (event.id == id) return &event;
  return nullptr;
}

const Place* EventCatalog::findPlace(int32_t id) const {
  for (const Place& place : places_)
    if (place.id == id) return &place;
  return nullptr;
}

const Place* EventCatalog::findPlaceNear(int32_t x, int32_t y, int32_t radius) const {
  // 64-bit, so that far points and large radii compare rightly instead of overflowing.
  const int64_t limit = int64_t{radius} * radius;
  for (const Place& place : places_) {
    int64_t dx = int64_t{place.x} - x;
    int64_t dy = int64_t{place.y} - y;
    if (dx * dx + dy * dy < limit) return &place;
  }
  return nullptr;
}

void EventCatalog::selectEvents(int32_t placeId, int32_t day, std::vector<int32_t>& ids) const {
  ids.clear();
  for (const Event& event : events_) {
    if ((placeId == -1 || event.placeId == placeId) && (day == -1 || event.day == day))
      ids.push_back(event.id);
  }
}
