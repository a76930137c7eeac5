// The device for tests: the headless display started from code on one of the four profiles, driven
// with the stylus, keys and the virtual clock, and read back as pixels, PNG snapshots and the window
// tree. It needs only the public headers, for tests of every folder.
//
//   class ListTest : public support::DeviceTest {};     // vga; ListTest() : DeviceTest(Profile::Qvga) {}
//   TEST_F(ListTest, TapSelects) {
//     HWND list = ...;                                 // the program's windows, as usual
//     device().tap(40, 120);                           // queued ...
//     device().then([&] { EXPECT_TRUE(...); });        // ... code run at this point of the input
//     device().key(VK_DOWN);
//     device().wait(500);                              // timers due on the way fire
//     ASSERT_TRUE(device().run());                     // ... played now; every message is handled
//     EXPECT_EQ(device().pixel(40, 120), RGB(0, 0, 128));
//     DestroyWindow(list);
//   }                                                  // tear-down: fails on objects left, stops
//
// Queued steps are played by run(), in a message loop: a tap that opens a dialog or a menu runs that
// loop, and the steps after it (then() included) are played inside it. A then() that queues more steps
// has them played next. A dialog or menu still open when the steps are used up is closed as a user
// would (its close request), so run() always comes back. The device's files live in a temporary folder:
// the configuration in folder()/config, the content in the folder given (else the profile's demo
// content of the build tree). runProgram(WinMain) runs a whole program on the queued steps instead:
// its own loop takes them, then close requests end it, and it answers the exit code.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/device.h"
#include "platform/win_types.h"
#include "tests/support/leak_check.h"
#include "tests/support/temp_folder.h"

namespace support {

class Device {
 public:
  // Starts the device (a failure to start fails the test; started() tells), as a kiosk that returns to
  // its start state after kioskIdleSeconds when they are more than 0.
  explicit Device(device::Profile profile = device::Profile::Vga, const std::string& content = "",
                  int kioskIdleSeconds = 0);
  ~Device();
  Device(const Device&) = delete;
  Device& operator=(const Device&) = delete;

  bool started() const { return started_; }
  int width() const;
  int height() const;
  int dpi() const;
  const TempFolder& folder() const { return *folder_; }

  // Queued input, in device screen pixels.
  void tap(int x, int y);
  void down(int x, int y);
  void move(int x, int y);
  void up(int x, int y);
  void drag(int x1, int y1, int x2, int y2, int steps = 10);
  void key(unsigned virtualKey);  // down and up
  void softKey(bool right);       // a tap on the menu bar's soft key where it is shown now
  void ok();                      // a tap on the navigation bar's ok button
  void wait(int64_t ms);          // the virtual clock moves on; due timers fire in order
  void then(std::function<void()> code);

  // Plays what was queued; fails with the step that could not be carried out.
  ::testing::AssertionResult run();
  // Runs a program's entry (its WinMain) on what was queued, as device::run does with a script: its own
  // loop takes the steps, and after the last one close requests end it. Answers the exit code.
  int runProgram(device::Entry entry);

  // The screen now (snapshot plays what was queued first).
  COLORREF pixel(int x, int y) const;
  bool snapshot(const std::string& path);  // PNG, bars included, as the display shows it
  std::string windowTree() const;          // JSON, as the headless script's windows

 private:
  void queue(int kind, int x1 = 0, int y1 = 0, int x2 = 0, int y2 = 0);
  struct Steps;
  std::unique_ptr<TempFolder> folder_;
  std::unique_ptr<Steps> steps_;
  bool started_ = false;
};

// A gtest fixture with a started device and a leak check from just after the start.
class DeviceTest : public ::testing::Test {
 protected:
  explicit DeviceTest(device::Profile profile = device::Profile::Vga, const std::string& content = "")
      : device_(profile, content) {}
  void TearDown() override { leaks_.expectNothingLeft(); }

  Device& device() { return device_; }
  LeakCheck& leaks() { return leaks_; }

 private:
  Device device_;
  LeakCheck leaks_;
};

}  // namespace support
