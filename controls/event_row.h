// What the two event lists share in drawing a row: the colours, the band, texts in a colour, and the
// headings, formatted into the row's fixed buffer and cut at its size.
#pragma once

#include "platform/win_gdi.h"

struct Event;

constexpr COLORREF kBandColour = RGB(161, 145, 119);
constexpr COLORREF kHeadingColour = RGB(0, 0, 0);
constexpr COLORREF kShortTextColour = RGB(128, 125, 116);

// Fills (0, 0, right, bottom) of the row with one colour.
void fillBand(HDC row, int right, int bottom, COLORREF colour);
// Draws text (null draws nothing) in the colour with the DrawText flags.
void drawRowText(HDC row, LPCWSTR text, RECT area, COLORREF colour, UINT flags);

// The day programme's heading: "09:05 - 11:00 " when the event has a time, then its place's name.
void formatDayHeading(const Event& event, LPWSTR buffer, int size);
// The place list's heading: "19 june", then " 09:05 - 11:00" when the event has a time; the month word
// is the string table's text for "june".
void formatPlaceHeading(const Event& event, LPWSTR buffer, int size);
