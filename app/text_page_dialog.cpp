/*
 * Shows one long text in a full-screen dialog by lending it the shared AppState::textView. Opening
 * moves the control into the dialog and fills it from an event or a history file, as the dialog's
 * parameter decides; closing empties it and hands it back. Because there is a single text view,
 * two of these dialogs cannot hold it at once.
 */
#include "app/text_page_dialog.h"

#include <vector>

#include "app/app_state.h"
#include "app/cached_picture.h"
#include "app/commands.h"
#include "app/dialog_painting.h"
#include "app/program_files.h"
#include "app/run_dialog.h"
#include "content/event_catalog.h"
#include "content/string_table.h"
#include "platform/win_system.h"

namespace {

constexpr int kBackground = 106;
constexpr int kFirstLineUnits = 200;

void showEventPage(int32_t eventId) {
  const Event* event = EventCatalog::instance()->findEvent(eventId);
  // An unknown id sets no text, and the dialog still opens.
  if (!event) return;
  AppState::textView.setText(eventPageText(*event, StringTable::instance()->lookup(u"june")).c_str());
}

void showHistoryPage(int page) {
  std::u16string path = historyPagePath(page, AppState::language);
  if (path.empty()) return;
  AppState::textView.setText(readHistoryPage(path.c_str()).c_str());
}

void onInit(HWND dialog, LPARAM parameter) {
  initFullScreenDialog(dialog);
  SetParent(AppState::textView.window, dialog);
  // Events and pages share one number range: 7 is event 7, while 33002 gives 33002 - 33001 + 1,
  // page 2.
  if (parameter < IDM_HISTORY_PAGE1)
    showEventPage(int32_t(parameter));
  else
    showHistoryPage(int(parameter - IDM_HISTORY_PAGE1) + 1);
  ShowWindow(AppState::textView.window, SW_SHOW);
}

void onPaint(HWND dialog) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(dialog, &paint);
  drawWholePicture(dc, CachedPicture(kBackground), 0, 0);
  EndPaint(dialog, &paint);
}

// The text view goes back to the main window's keeping: empty, hidden and without a parent.
void onDestroy() {
  AppState::textView.setText(nullptr);
  ShowWindow(AppState::textView.window, SW_HIDE);
  // Windows destroys child windows along with their parent, so the view must be detached here to
  // outlive the dialog. It is hidden first because without a parent it would otherwise appear on
  // the desktop.
  SetParent(AppState::textView.window, nullptr);
}

}  // namespace

INT_PTR CALLBACK textPageDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  static constexpr DialogParts parts{onInit, onPaint, onDestroy};
  if (message == WM_SETTOPROW) {
    AppState::textView.setTopLine(int(wParam));
    return FALSE;
  }
  return dialogMessage(parts, dialog, message, wParam, lParam);
}

std::u16string historyPagePath(int page, int language) {
  std::u16string directory = programDirectory();
  if (directory.empty()) return directory;
  WCHAR name[32];
  wsprintf(name, std::size(name), u"%d.%s", page, languageFileCode(language));
  // Page 2 with the file code "ru" ends in \data\history2.ru.
  return directory + u"\\data\\history" + name;
}

std::u16string readHistoryPage(LPCWSTR path) {
  HANDLE file = CreateFile(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::u16string();
  DWORD high = 0, size = GetFileSize(file, &high);
  // When the size is unknown or too large, the limit becomes the buffer size and the loop below
  // stops at the real end of the file.
  if (size == INVALID_FILE_SIZE || high != 0 || size > kHistoryFileLimit) size = kHistoryFileLimit;
  std::vector<uint8_t> bytes(size);
  DWORD total = 0, read = 0;
  // A read may deliver less than asked, so reading goes on until the buffer is full, a read fails
  // or no bytes come. Only the first total bytes are used afterwards.
  while (total < size && ReadFile(file, bytes.data() + total, size - total, &read, nullptr) && read > 0)
    total += read;
  CloseHandle(file);
  std::u16string text((total + 1) / 2, u'\0');
  // Even bytes fill the low half of a unit and odd ones the high half: 0x41, 0x04 become 0x0441.
  // Five bytes make three units, the last with a zero high half.
  for (DWORD i = 0; i < total; ++i) text[i / 2] |= char16_t(bytes[i] << (i % 2 ? 8 : 0));
  return text;
}

std::u16string eventPageText(const Event& event, LPCWSTR monthWord) {
  WCHAR firstLine[kFirstLineUnits];
  // Times are padded to two digits, so 9:05 to 10:00 on day 18 reads "18 june 09:05-10:00" if the
  // month word is "june".
  if (event.hasTime)
    wsprintf(firstLine, kFirstLineUnits, u"%d %s %0.2d:%0.2d-%0.2d:%0.2d\r\n", event.day, monthWord,
             event.startHour, event.startMinute, event.endHour, event.endMinute);
  else
    wsprintf(firstLine, kFirstLineUnits, u"%d %s \r\n", event.day, monthWord);
  std::u16string text(firstLine);
  // The long text is appended outside the fixed buffer, so its length is not bound by
  // kFirstLineUnits; the 2 counts the line break between.
  text.reserve(text.size() + 2 + event.fullInfo.size());
  return text.append(u"\r\n").append(event.fullInfo);
}
