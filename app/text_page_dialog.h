// The text page dialog: a history page or the page of a programme event, full screen in the text view
// that it borrows from the main window for as long as it is open.
#pragma once

#include <string>

#include "platform/win_dialog.h"

struct Event;

// The dialog procedure. Its parameter is a history page command (33001 to 33003 for pages 1 to 3; any
// value from 33001 on is taken as a page) or, below 33001, an event id.
INT_PTR CALLBACK textPageDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// History files are read whole, up to this many bytes; a longer file shows its beginning.
constexpr DWORD kHistoryFileLimit = 4u << 20;

// directory + "\data\history" + page number (1..3) + "." + the language's file code; empty when the
// executable's path has no directory part.
std::u16string historyPagePath(int page, int language);
// The text of a history file: 16-bit little-endian units, an odd last byte the low byte of one last
// unit. Empty when the file cannot be opened.
std::u16string readHistoryPage(LPCWSTR path);
// An event's page: its date line ("%d %s %0.2d:%0.2d-%0.2d:%0.2d" with the day, the month word and the
// time range, or "%d %s " without a time; at most 199 characters), an empty line, then the long text.
std::u16string eventPageText(const Event& event, LPCWSTR monthWord);
