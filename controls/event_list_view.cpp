/*
 * Keeps the ids behind a list's rows, looks an event up when a row needs it, and posts messages
 * about it to the parent.
 */
#include "controls/event_list_view.h"

#include "content/event_catalog.h"

void EventListView::setEvents(const std::vector<int32_t>& ids, int top) {
  eventIds_ = ids;
  // The ids are stored first, because setItems repaints at once and the rows are drawn from them.
  setItems(static_cast<int>(eventIds_.size()), top);
}

const Event* EventListView::eventAt(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= eventIds_.size()) return nullptr;
  return EventCatalog::instance()->findEvent(eventIds_[index]);
}

void EventListView::postToParent(UINT message, int32_t eventId) const {
  PostMessage(GetParent(window), message, static_cast<WPARAM>(static_cast<uint32_t>(eventId)), 0);
}
