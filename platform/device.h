// The device: its options, start and stop, and the run of a program's entry on it. This is what
// main() and the tests call; the program itself sees only the Win32-shaped headers.
#pragma once

#include <cstddef>
#include <string>

#include "platform/win_types.h"

namespace device {

// The five kinds of screen the program serves, each with demo content of its own: the classic handheld
// (qvga 240x320@96), the high-density handheld (vga 480x640@192, the default), the tall high-density
// handheld (wvga 480x800@192, portrait), the landscape touch panel of a kiosk (kiosk 800x480@96) and the
// portrait full-HD panel of a floor-standing kiosk (totem 1080x1920@432: the tall handheld's layout,
// drawn for 240x400 at 96 dpi, scaled to 1080 pixels wide).
enum class Profile { Qvga, Vga, Wvga, Kiosk, Totem };

struct Options {
  int width = 480;  // the device screen; --display, default vga
  int height = 640;
  int dpi = 192;
  std::string content;  // --content DIR
  int zoom = 1;         // --zoom N (SDL)
  bool fullscreen = false;
  bool headless = false;
  std::string script;    // --script FILE, "-" for standard input (headless)
  std::string config;    // --config DIR; empty: $XDG_CONFIG_HOME/quellar, else ~/.config/quellar
  std::string exe;       // argv[0], to find the executable's folder
  bool help = false;     // --help (-h): the options are printed, nothing runs
  bool version = false;  // --version: the program's version is printed, nothing runs
  bool kiosk = false;    // --kiosk: no way out for a visitor, and a return to the start state when idle
  int idleSeconds = 90;  // --idle SECONDS without input before that return
  std::string pidFile;   // --pid-file FILE: the process id, written at start and removed at exit
};

// The profile's name ("qvga", "vga", "wvga", "kiosk", "totem"): also the name of its demo content folder,
// demo/<name> in the build tree and share/quellar/<name> installed.
const char* profileName(Profile profile);
// Sets the screen of the options to the profile's size and density.
void setProfile(Options& options, Profile profile);
// The profile whose demo content a screen of any size uses: a larger side under 480 is qvga; up to 640
// vga; beyond that kiosk in landscape, and in portrait totem when both sides are at least its own, else
// wvga.
Profile profileOf(int width, int height);

// Takes the device options out of argv (argc shrinks); false with a message for a bad option.
bool parseOptions(int& argc, char** argv, Options& options, std::string& error);

// Opens the display and prepares the device (screen, paths, registry). False with a message.
bool start(const Options& options, std::string& error);
// Ends the program's run with its code: answers the process's exit code.
int finish(int programExitCode);
// Frees every object and closes the display. Safe to call twice.
void stop();

typedef int (*Entry)(HINSTANCE instance, HINSTANCE previous, LPWSTR commandLine, int showCommand);
// main(): parse, start, run the entry with the executable's instance, finish, stop. --help and
// --version answer on standard output with exit code 0 (version: the program's, "1.0.0").
// Exit codes of a run that never reached the program: 2 a bad option, 1 a start that failed (the
// content folder, no display), 3 a headless script that cannot be read.
int run(int argc, char** argv, Entry entry, const char* version = "");

// Objects still alive, for the tests' leak checks.
struct LiveObjects {
  size_t windows = 0;
  size_t deviceContexts = 0;
  size_t gdiObjects = 0;  // stock objects not counted
  size_t menus = 0;
  size_t timers = 0;
  size_t kernelHandles = 0;
  size_t modules = 0;
};
LiveObjects liveObjects();

}  // namespace device
