// The shell's place in the window manager: it watches the windows it shows in its bars, takes the
// stylus gestures that start on a bar or come while a menu is open, and closes an open menu first
// when the user ends the run.
#include "platform/shell/shell.h"

#include "platform/gdi/gdi_objects.h"
#include "platform/window/window_manager.h"

namespace plat {
namespace {

bool refreshing = false;

// Which part of the shell the current stylus gesture belongs to, decided when the stylus goes down.
enum class Gesture { None, Program, NavBar, MenuBar };
Gesture gesture = Gesture::None;

void onWindowChange(WindowChange change, HWND window) {
  if (change == WindowChange::Destroyed) {
    forgetNavBarWindow(window);
    forgetMenuBarWindow(window);
  }
  if (refreshing) return;
  refreshing = true;  // showing and hiding bars reports changes of its own
  refreshMenuBars();
  refreshNavBar();
  refreshing = false;
}

bool isStylus(const InputEvent& e) {
  return e.type == InputEvent::Type::StylusDown || e.type == InputEvent::Type::StylusMove ||
         e.type == InputEvent::Type::StylusUp;
}

bool onInput(const InputEvent& event) {
  if (popupInput(event)) return true;
  if (!isStylus(event)) return false;
  if (event.type == InputEvent::Type::StylusDown) {
    InputEvent probe = event;
    gesture = navBarInput(probe)    ? Gesture::NavBar
              : menuBarInput(probe) ? Gesture::MenuBar
                                    : Gesture::Program;
    return gesture != Gesture::Program;
  }
  Gesture current = gesture;
  if (event.type == InputEvent::Type::StylusUp) gesture = Gesture::None;
  if (current == Gesture::NavBar) return navBarInput(event) || true;
  if (current == Gesture::MenuBar) return menuBarInput(event) || true;
  return false;
}

}  // namespace

ShellMetrics shellMetrics() {
  const Screen& s = screen();
  return ShellMetrics{s.width, s.height, s.dpiY};
}

void startShell() {
  setWindowObserver(WindowObserver::Shell, onWindowChange);
  setInputFilter(onInput);
  setCloseHandler(cancelPopup);
  makeShellFonts();
  createNavBar();
}

void stopShell() {
  setWindowObserver(WindowObserver::Shell, nullptr);
  setInputFilter(nullptr);
  setCloseHandler(nullptr);
  resetPopup();
  resetMenuBars();
  resetNavBar();
  releaseShellFonts();
  gesture = Gesture::None;
}

}  // namespace plat
