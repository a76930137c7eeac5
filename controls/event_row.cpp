#include "controls/event_row.h"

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
