/*
 * Runs the real program inside the tool on a headless device, with its settings in a temporary
 * folder. start parses the display as a command line would, brings up the device and then the
 * program; stop undoes this in reverse and also cleans up after a start that failed halfway.
 * Messages are pumped by hand after each step, because no message loop runs here.
 */
#include "tools/lint/program_session.h"

#include <stdlib.h>

#include <filesystem>

#include "app/app_state.h"
#include "app/commands.h"
#include "app/startup.h"
#include "platform/device.h"
#include "platform/win_window.h"
#include "resources/executable_resources.h"

namespace lint {
namespace {

// Handles every message waiting, paints included.
void handleWaitingMessages() {
  MSG m;
  // WM_QUIT is taken off the queue too, but ends the loop without being dispatched.
  while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE) && m.message != WM_QUIT) {
    TranslateMessage(&m);
    DispatchMessage(&m);
  }
}

}  // namespace

bool ProgramSession::start(const std::string& content, const std::string& display, std::string& error) {
  stop();
  std::string program = "quellar", option = "--display", value = display;
  char* argv[] = {program.data(), option.data(), value.data(), nullptr};
  int argc = 3;
  device::Options options;
  if (!device::parseOptions(argc, argv, options, error)) return false;
  std::string pattern = (std::filesystem::temp_directory_path() / "quellar-session-XXXXXX").string();
  // mkdtemp replaces the X's in place, so pattern holds the real folder name afterwards.
  if (!mkdtemp(pattern.data())) {
    error = "cannot make a temporary folder";
    return false;
  }
  config_ = pattern;
  options.headless = true;
  options.content = content;
  options.config = config_;
  // A static initialiser runs once per process, so later sessions do not install the resources
  // again.
  static bool installed = (resources::install(), true);
  (void)installed;
  // Set before the device starts, since stop skips the device while this is false.
  running_ = true;
  if (!device::start(options, error)) {
    stop();
    return false;
  }
  AppState::reset();
  if (!initInstance(nullptr, SW_SHOW)) {
    error = "the program did not start";
    stop();
    return false;
  }
  handleWaitingMessages();
  return true;
}

void ProgramSession::switchLanguage(int language) {
  // Adding the number works only while the language commands' ids are consecutive, in the order
  // Russian, English, German.
  SendMessage(AppState::mainWindow, WM_COMMAND, IDM_LANG_RUS + language, 0);
  handleWaitingMessages();
}

void ProgramSession::stop() {
  if (running_) {
    // The window goes first, while the device and AppState its handlers may use still exist.
    if (IsWindow(AppState::mainWindow)) DestroyWindow(AppState::mainWindow);
    handleWaitingMessages();
    AppState::reset();
    device::stop();
    running_ = false;
  }
  std::error_code ec;
  if (!config_.empty()) std::filesystem::remove_all(config_, ec);
  config_.clear();
}

}  // namespace lint
