#include "app/entry.h"

#include "app/startup.h"
#include "platform/win_window.h"

namespace {

int runMessageLoop() {
  MSG message{};
  while (GetMessage(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessage(&message);
  }
  return int(message.wParam);
}

}  // namespace

int quellarEntry(HINSTANCE instance, HINSTANCE, LPWSTR, int showCommand) {
  if (!initInstance(instance, showCommand)) return 0;
  return runMessageLoop();
}
