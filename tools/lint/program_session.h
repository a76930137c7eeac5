// The program itself, started on the headless device of a screen with a content folder, for the tools
// that ask it how it lays out and shows the content. Its language setting goes to a temporary folder
// that goes with the session; nothing else is written.
#pragma once

#include <string>

namespace lint {

class ProgramSession {
 public:
  ProgramSession() = default;
  ~ProgramSession() { stop(); }
  ProgramSession(const ProgramSession&) = delete;
  ProgramSession& operator=(const ProgramSession&) = delete;

  // Starts the device (display as --display takes it) and the program up to its start screen. False
  // with the reason; the device is stopped again then.
  bool start(const std::string& content, const std::string& display, std::string& error);
  // Switches the program to a language (0 Russian, 1 English, 2 German) as its menu does.
  void switchLanguage(int language);
  // Closes the program and stops the device, so that another session can start as a new process would.
  void stop();

 private:
  std::string config_;
  bool running_ = false;
};

}  // namespace lint
