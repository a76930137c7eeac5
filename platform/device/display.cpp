// The one display the device runs on. Only the user-interface thread installs and uses it; wake() may come
// from another thread, so the swap and the wake-up share a lock. Both are constant-initialised, so they
// outlive every other static object, the single-instance listener thread included.
#include <mutex>

#include "platform/device/display_driver.h"

namespace plat {
namespace {

std::mutex driverLock;
std::unique_ptr<DisplayDriver> driver;

}  // namespace

DisplayDriver* display() {
  return driver.get();
}

void setDisplay(std::unique_ptr<DisplayDriver> next) {
  std::unique_ptr<DisplayDriver> previous;
  {
    std::lock_guard<std::mutex> guard(driverLock);
    previous = std::move(driver);
    driver = std::move(next);
  }
}

void wakeDisplay() {
  std::lock_guard<std::mutex> guard(driverLock);
  if (driver) driver->wake();
}

}  // namespace plat
