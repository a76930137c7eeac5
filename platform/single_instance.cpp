// Single instance across processes (the listener comes next): for now FindWindow sees only this process.
#include "platform/internal/window_manager.h"
namespace plat {
void publishWindow(Window&) {}
void unpublishWindow(Window&) {}
HWND findRemoteWindow(const std::u16string&, const std::u16string&) {
  return nullptr;
}
bool isRemoteWindow(HWND) {
  return false;
}
bool remoteWindowName(HWND, std::u16string&, std::u16string&) {
  return false;
}
bool raiseRemoteWindow(HWND) {
  return false;
}
void serviceRaiseRequests() {}
void stopSingleInstance() {}
}  // namespace plat
