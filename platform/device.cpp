// The device's start and stop: choosing and opening the display, sizing the screen, setting the
// content and config folders, running the program's entry, and freeing everything afterwards.
#include "platform/device.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/device/device_description.h"
#include "platform/device/display_driver.h"
#include "platform/device/live_objects.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/module/module.h"
#include "platform/screen_fit.h"
#include "platform/shell/menus.h"
#include "platform/shell/shell.h"
#include "platform/system/kernel_handles.h"
#include "platform/system/kiosk.h"
#include "platform/system/paths.h"
#include "platform/system/pid_file.h"
#include "platform/win_system.h"
#include "platform/win_window.h"
#include "platform/window/window_manager.h"

namespace device {

namespace {

// Exit codes of a run that never reached the program.
constexpr int kBadOption = 2;
constexpr int kScriptFailure = 3;  // the headless display's script could not be read or parsed
constexpr int kBadStart = 1;       // a content folder that is not one, no display to open

// Whether the last start failed at the headless display, which reads its script when it opens.
bool scriptFailed = false;

const char* kUsage =
    "Options (the device's; the program has none of its own):\n"
    "  --display WxH[@DPI] | qvga | vga | wvga | kiosk | totem   the device screen (default vga:\n"
    "                       480x640@192; WxH alone is 96 DPI)\n"
    "  --content DIR        the content folder\n"
    "  --zoom N             window pixels per device pixel (SDL, 1 to 8)\n"
    "  --fullscreen         the host screen is the device screen (SDL)\n"
    "  --headless           in-memory display, input from --script FILE (- for standard input)\n"
    "  --config DIR         where the registry file lives (default $XDG_CONFIG_HOME/quellar)\n"
    "  --kiosk              kiosk operation: no way out for a visitor, the start state again when idle\n"
    "  --idle SECONDS       with --kiosk: seconds without input before that (default 90); a kiosk\n"
    "                       told of new content by SIGHUP starts again on it at its next idle return\n"
    "  --pid-file FILE      write the process id to FILE, removed at exit (for quellar-publish --signal)\n"
    "  -h, --help           show this help and exit\n"
    "  --version            show the version and exit\n"
    "\n"
    "Exit status: the program's own; before it runs, 1 a start that failed (the content folder, no\n"
    "display), 2 a bad option, 3 a headless script that cannot be read or has a bad line.\n";

std::string programName(const Options& o) {
  std::string name = std::filesystem::path(o.exe).filename().string();
  return name.empty() ? "quellar" : name;
}

// The executable's folder: where the running file really lies, else what argv[0] says.
std::string executableFolder(const std::string& exe) {
  std::error_code ec;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec && exe.empty()) return "";
  if (ec) self = std::filesystem::weakly_canonical(std::filesystem::absolute(exe, ec), ec);
  return self.parent_path().string();
}

bool setFolders(const Options& o, std::string& error) {
  if (!o.content.empty()) {
    std::error_code ec;  // a folder that cannot be looked at is an answer too, not an exception
    std::filesystem::file_type type = std::filesystem::status(o.content, ec).type();
    if (type != std::filesystem::file_type::directory) {
      bool unreadable = ec && type != std::filesystem::file_type::not_found;
      error = "--content: " + plat::printablePath(o.content) +
              (unreadable ? " cannot be read: " + ec.message() : " is not a folder");
      return false;
    }
  }
  std::string exeFolder = executableFolder(o.exe);
  // The demo content is made for the profiles' screens: any other runs one of them scaled up.
  if (o.content.empty() && !plat::holdsResources(exeFolder)) fitScreenToProfile(programName(o));
  std::string profile = profileName(profileOf(plat::display()->width(), plat::display()->height()));
  std::string installed = exeFolder.empty() ? "" : exeFolder + "/../share/quellar/" + profile;
  std::string built = std::string(QUELLAR_BUILD_DIR) + "/demo/" + profile;
  plat::setContentFolder(plat::resolveContentFolder(o.content, exeFolder, installed, built));
  std::string config = o.config.empty() ? plat::defaultConfigFolder() : o.config;
  plat::setConfigFolder(config);
  // Runs on separate configurations are separate devices: their single-instance names stay apart.
  plat::setInstanceScope(config);
  return true;
}

bool openDisplay(const Options& options, std::string& error) {
  std::unique_ptr<plat::DisplayDriver> driver =
      options.headless ? plat::createHeadlessDisplay() : plat::createSdlDisplay();
  plat::DisplayOptions display;
  display.width = options.width;
  display.height = options.height;
  display.dpi = options.dpi;
  display.zoom = options.zoom;
  display.fullscreen = options.fullscreen;
  display.script = options.script;
  display.kiosk = options.kiosk;
  if (!driver->open(display, error)) {
    scriptFailed = options.headless;
    return false;
  }
  if (driver->width() <= 0 || driver->height() <= 0 || driver->dpi() <= 0) {
    error = "the display opened without a usable screen";
    return false;
  }
  driver->setTitle(programName(options));
  plat::setDisplay(std::move(driver));
  return true;
}

void closeDisplay() {
  plat::setDisplay(nullptr);
}

bool setKiosk(const Options& o, std::string&) {
  plat::setKioskMode(o.kiosk, o.idleSeconds);
  return true;
}

void endKiosk() {
  plat::setKioskMode(false, 0);
}

bool writePidFile(const Options& o, std::string& error) {
  return plat::writePidFile(o.pidFile, error);
}

void removePidFile() {
  if (plat::kioskRestartRequested())
    plat::keepPidFile();  // the same process runs again and writes it anew
  else
    plat::removePidFile();
}

// A subsystem's start, for the table.
template <void (*Start)()>
bool simply(const Options&, std::string&) {
  Start();
  return true;
}

// The subsystems in the order they start; they stop in the reverse order, each freeing only what is
// its own. A start may fail with a message; a stop is safe to run when its start never ran.
struct Subsystem {
  bool (*start)(const Options& options, std::string& error);
  void (*stop)();
};
constexpr Subsystem kSubsystems[] = {
    {openDisplay, closeDisplay},                  // the display: the clock and the screen's size
    {setFolders, nullptr},                        // content, configuration, single-instance scope
    {setKiosk, endKiosk},                         // kiosk operation, for GetKioskInfo
    {writePidFile, removePidFile},                // the process id, for those who signal it
    {nullptr, plat::closeFiles},                  // files and mappings left open
    {simply<plat::startScreen>, plat::stopGdi},   // the screen; contexts and objects left
    {nullptr, plat::freeLoadedModules},           // modules left loaded
    {nullptr, plat::freeMenus},                   // menus left, once the windows that held them are gone
    {nullptr, plat::resetWindowManager},          // windows, classes, timers, the queue
    {simply<plat::startShell>, plat::stopShell},  // the bars, pop-up menus and the busy cursor
    {simply<plat::startSingleInstance>, plat::stopSingleInstance},  // names for other processes
};

std::u16string commandLine(int argc, char** argv) {
  std::string joined;
  for (int i = 1; i < argc; ++i) joined += (i > 1 ? " " : "") + std::string(argv[i]);
  std::u16string wide(joined.size() + 1, u'\0');
  int n = MultiByteToWideChar(CP_UTF8, 0, joined.c_str(), -1, wide.data(), static_cast<int>(wide.size()));
  wide.resize(n > 0 ? n - 1 : 0);
  return wide;
}

}  // namespace

bool start(const Options& options, std::string& error) {
  if (plat::display()) stop();
  for (const Subsystem& s : kSubsystems) {
    if (s.start && !s.start(options, error)) {
      stop();
      return false;
    }
  }
  return true;
}

int finish(int programExitCode) {
  plat::DisplayDriver* d = plat::display();
  return d ? d->finish(programExitCode) : programExitCode;
}

void stop() {
  for (auto it = std::rbegin(kSubsystems); it != std::rend(kSubsystems); ++it)
    if (it->stop) it->stop();
}

// The kiosk's restart on new content: the same executable with the arguments main() had.
int restart(const std::vector<std::string>& arguments, const Options& options) {
  int error = plat::restartProcess(arguments);
  fprintf(stderr, "%s: cannot start again on new content: %s\n", programName(options).c_str(),
          strerror(error));
  return kBadStart;
}

int run(int argc, char** argv, Entry entry, const char* version) {
  std::vector<std::string> arguments(argv, argv + std::max(argc, 0));
  Options options;
  std::string error;
  if (!parseOptions(argc, argv, options, error)) {
    fprintf(stderr, "%s: %s\nTry '%s --help' for more information.\n", programName(options).c_str(),
            error.c_str(), programName(options).c_str());
    return kBadOption;
  }
  if (options.help || options.version) {
    if (options.help)
      printf("Usage: %s [OPTION]...\n\n%s", programName(options).c_str(), kUsage);
    else
      printf("%s (Quellar) %s\n", programName(options).c_str(), version);
    return 0;
  }
  scriptFailed = false;
  if (!start(options, error)) {
    fprintf(stderr, "%s: %s\n", programName(options).c_str(), error.c_str());
    stop();
    return scriptFailed ? kScriptFailure : kBadStart;
  }
  std::u16string line = commandLine(argc, argv);
  // NULL names the executable's own module in every resource call.
  int code = entry(nullptr, nullptr, line.data(), SW_SHOW);
  code = finish(code);
  bool again = plat::kioskRestartRequested() && code == 0;
  stop();
  return again ? restart(arguments, options) : code;
}

LiveObjects liveObjects() {
  LiveObjects live;
  live.windows = plat::liveWindows();
  live.deviceContexts = plat::liveDeviceContexts();
  live.gdiObjects = plat::liveGdiObjects();
  live.menus = plat::liveMenus();
  live.timers = plat::liveTimers();
  live.kernelHandles = plat::liveKernelHandles();
  live.modules = plat::liveModules();
  return live;
}

}  // namespace device
