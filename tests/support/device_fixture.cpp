/*
 * Turns the fixture's input calls into a list of script commands and hands that list to the
 * headless player. Input calls only append; nothing reaches a window until run(), snapshot() or
 * runProgram() takes the list. The constructor starts the device and the destructor stops it,
 * while screen size and pixels are read through the ordinary GDI calls on the screen context.
 */
#include "tests/support/device_fixture.h"

#include "platform/headless/headless_control.h"
#include "platform/win_gdi.h"
#include "platform/win_window.h"

namespace support {

using Kind = plat::ScriptCommand::Kind;

struct Device::Steps {
  std::vector<plat::ScriptCommand> queued;
  int count = 0;  // steps queued so far: the "line" a failure names
};

Device::Device(device::Profile profile, const std::string& content, int kioskIdleSeconds)
    : folder_(std::make_unique<TempFolder>()), steps_(std::make_unique<Steps>()) {
  device::Options options;
  device::setProfile(options, profile);
  options.headless = true;
  options.content = content;
  options.config = folder_->host("config");
  options.kiosk = kioskIdleSeconds > 0;
  // Without a kiosk time the option keeps its default instead of being overwritten with 0.
  if (options.kiosk) options.idleSeconds = kioskIdleSeconds;
  std::string error;
  started_ = device::start(options, error);
  EXPECT_TRUE(started_) << "the device did not start on " << device::profileName(profile) << ": " << error;
}

Device::~Device() {
  device::stop();
}

int Device::width() const {
  return GetSystemMetrics(SM_CXSCREEN);
}

int Device::height() const {
  return GetSystemMetrics(SM_CYSCREEN);
}

int Device::dpi() const {
  HDC screen = GetDC(nullptr);
  int dpi = GetDeviceCaps(screen, LOGPIXELSX);
  ReleaseDC(nullptr, screen);
  return dpi;
}

void Device::queue(int kind, int x1, int y1, int x2, int y2) {
  plat::ScriptCommand c;
  c.kind = static_cast<Kind>(kind);
  // The count is not reset when steps are played, so numbers run through the device's whole life:
  // after two taps and a run(), the next step is number 3.
  c.line = ++steps_->count;
  c.x1 = x1;
  c.y1 = y1;
  c.x2 = x2;
  c.y2 = y2;
  steps_->queued.push_back(std::move(c));
}

void Device::tap(int x, int y) {
  queue(int(Kind::Tap), x, y);
}

void Device::down(int x, int y) {
  queue(int(Kind::Down), x, y);
}

void Device::move(int x, int y) {
  queue(int(Kind::Move), x, y);
}

void Device::up(int x, int y) {
  queue(int(Kind::Up), x, y);
}

void Device::drag(int x1, int y1, int x2, int y2, int steps) {
  queue(int(Kind::Drag), x1, y1, x2, y2);
  // queue() has just appended the command, so back() is the one to complete. At least one step is
  // kept, even for zero or negative input.
  steps_->queued.back().steps = steps > 0 ? steps : 1;
}

void Device::key(unsigned virtualKey) {
  queue(int(Kind::Key));
  steps_->queued.back().key = virtualKey;
}

void Device::softKey(bool right) {
  queue(int(Kind::SoftKey));
  steps_->queued.back().right = right;
}

void Device::ok() {
  queue(int(Kind::Ok));
}

void Device::wait(int64_t ms) {
  queue(int(Kind::Wait));
  steps_->queued.back().ms = ms > 0 ? ms : 0;
}

void Device::then(std::function<void()> code) {
  queue(int(Kind::Call));
  // What the code queues is played right after it.
  steps_->queued.back().call = [this, code = std::move(code)] {
    // The list was emptied before playback began, so after this call it holds just what the code
    // queued. Playing that here, inside the Call step, puts it ahead of the steps still waiting.
    code();
    std::string error;
    plat::playHeadless(std::move(steps_->queued), error);
    steps_->queued.clear();
  };
}

::testing::AssertionResult Device::run() {
  // Taken out before playing, because a then() step appends to the same list while this one is
  // being played.
  std::vector<plat::ScriptCommand> steps = std::move(steps_->queued);
  steps_->queued.clear();
  std::string error;
  if (plat::playHeadless(std::move(steps), error)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "step " << error;
}

int Device::runProgram(device::Entry entry) {
  // Only handed over here, not played: the program's own message loop, started by entry below,
  // takes the steps.
  plat::queueHeadless(std::move(steps_->queued));
  steps_->queued.clear();
  std::u16string commandLine;
  return device::finish(entry(nullptr, nullptr, commandLine.data(), SW_SHOW));
}

COLORREF Device::pixel(int x, int y) const {
  HDC screen = GetDC(nullptr);
  COLORREF color = GetPixel(screen, x, y);
  ReleaseDC(nullptr, screen);
  return color;
}

bool Device::snapshot(const std::string& path) {
  // Appended last, so the picture shows the screen after everything queued earlier has been
  // played.
  queue(int(Kind::Snapshot));
  steps_->queued.back().file = path;
  ::testing::AssertionResult written = run();
  EXPECT_TRUE(written);
  return bool(written);
}

std::string Device::windowTree() const {
  return plat::headlessWindowTree();
}

}  // namespace support
