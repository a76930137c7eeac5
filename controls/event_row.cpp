/*
 * Draws the bands and texts of event rows and builds their headings. A heading is written into the
 * caller's buffer, whose remaining size goes to each wsprintf, and drawRowText can then put it on
 * the row. The catalogue supplies the place's name and the string table the month word.
 */
#include "controls/event_row.h"

#include "content/event_catalog.h"
#include "content/string_table.h"
#include "platform/win_system.h"

void fillBand(HDC row, int right, int bottom, COLORREF colour) {
  RECT band{0, 0, right, bottom};
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(row, &band, brush);
  DeleteObject(brush);
}

void drawRowText(HDC row, LPCWSTR text, RECT area, COLORREF colour, UINT flags) {
  if (!text) return;
  SetTextColor(row, colour);
  DrawText(row, text, -1, &area, flags);
}

void formatDayHeading(const Event& event, LPWSTR buffer, int size) {
  int length = 0;
  // Gives an empty heading to an event with neither a time nor a known place.
  if (size > 0) buffer[0] = u'\0';
  if (event.hasTime)
    length = wsprintf(buffer, size, u"%0.2d:%0.2d - %0.2d:%0.2d ", event.startHour, event.startMinute,
                      event.endHour, event.endMinute);
  // The name follows the time text: "09:05 - 11:00 " is 14 characters, so a buffer of 100 leaves
  // 86 for the name and its terminator.
  if (const Place* place = EventCatalog::instance()->findPlace(event.placeId))
    wsprintf(buffer + length, size - length, u"%s", place->name.c_str());
}

void formatPlaceHeading(const Event& event, LPWSTR buffer, int size) {
  LPCWSTR june = StringTable::instance()->lookup(u"june");
  if (event.hasTime)
    wsprintf(buffer, size, u"%d %s %0.2d:%0.2d - %0.2d:%0.2d", event.day, june, event.startHour,
             event.startMinute, event.endHour, event.endMinute);
  else
    wsprintf(buffer, size, u"%d %s", event.day, june);
}
