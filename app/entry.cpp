/*
 * Builds the record, runs start-up and the message loop, and destroys the record last, also when
 * start-up fails.
 */
#include "app/entry.h"

#include "app/app_state.h"
#include "app/startup.h"
#include "platform/win_window.h"

namespace {

int runMessageLoop() {
  MSG message{};
  // GetMessage gives 0 for a quit message and -1 for an error; both end the loop.
  while (GetMessage(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessage(&message);
  }
  return int(message.wParam);
}

}  // namespace

int quellarEntry(HINSTANCE instance, HINSTANCE, LPWSTR, int showCommand) {
  AppState::build();
  int code = initInstance(instance, showCommand) ? runMessageLoop() : 0;
  AppState::destroy();
  return code;
}
