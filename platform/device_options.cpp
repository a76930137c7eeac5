// The device's command-line options: the screen profile, the content and config folders, and the
// display to run on. They are taken out of argv before the program sees its command line.
#include <algorithm>
#include <charconv>
#include <string_view>

#include "platform/device.h"
#include "platform/device/limits.h"

namespace device {

namespace {

// Turns command-line text into Options in one pass over argv, and maps between profiles and screen
// sizes through one table. parseOptions sorts each argument into a flag, an option with a value or
// something for the program; values go through parseValue, and a display goes on to parseDisplay,
// which accepts a profile name or explicit sizes. The first error stops the pass with a message,
// and rules that join two options are tested only once the whole line has been read.
struct ProfileScreen {
  Profile profile;
  std::string_view name;
  int width, height, dpi;
};
constexpr ProfileScreen kProfiles[] = {{Profile::Qvga, "qvga", 240, 320, 96},
                                       {Profile::Vga, "vga", 480, 640, 192},
                                       {Profile::Wvga, "wvga", 480, 800, 192},
                                       {Profile::Kiosk, "kiosk", 800, 480, 96},
                                       {Profile::Totem, "totem", 1080, 1920, 432}};

const ProfileScreen& screenOf(Profile profile) {
  for (const ProfileScreen& p : kProfiles)
    if (p.profile == profile) return p;
  // A profile without a row falls back to the vga row, so the order of the table matters here.
  return kProfiles[1];
}

bool readInt(std::string_view text, int min, int max, int& value) {
  // The end test rejects trailing text: "12a" parses as 12 but stops before the "a". A number
  // outside min to max is still stored in value, although the answer is false.
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size() && value >= min && value <= max;
}

bool parseDisplay(std::string_view text, Options& options, std::string& error) {
  for (const ProfileScreen& p : kProfiles)
    if (text == p.name) {
      setProfile(options, p.profile);
      return true;
    }
  size_t x = text.find('x');
  size_t at = text.find('@');
  std::string_view w = text.substr(0, x);
  // For "480x800@192", x is 3 and at is 7, so the height is the 7 - 3 - 1 = 3 characters "800".
  // With an @ before the x, the width text contains the @ and readInt refuses it.
  std::string_view h =
      x == std::string_view::npos ? "" : text.substr(x + 1, at == std::string_view::npos ? at : at - x - 1);
  std::string_view dpi = at == std::string_view::npos ? "96" : text.substr(at + 1);
  // Works on a copy, so a bad height or density does not leave options with only some of the
  // display fields changed.
  Options o = options;
  if (x == std::string_view::npos || !readInt(w, plat::kMinScreenSide, plat::kMaxScreenSide, o.width) ||
      !readInt(h, plat::kMinScreenSide, plat::kMaxScreenSide, o.height)) {
    error = "--display: expected WxH[@DPI] (sides " + std::to_string(plat::kMinScreenSide) + " to " +
            std::to_string(plat::kMaxScreenSide) + ") or qvga, vga, wvga, kiosk, totem, not '" +
            std::string(text) + "'";
    return false;
  }
  if (!readInt(dpi, plat::kMinDpi, plat::kMaxDpi, o.dpi)) {
    error = "--display: the density after @ must be " + std::to_string(plat::kMinDpi) + " to " +
            std::to_string(plat::kMaxDpi) + " pixels per inch, not '" + std::string(dpi) + "'";
    return false;
  }
  options = o;
  return true;
}

bool parseValue(std::string_view name, std::string_view value, Options& options, std::string& error) {
  if (value.empty()) {
    error = std::string(name) + " needs a value";
    return false;
  }
  if (name == "--display") return parseDisplay(value, options, error);
  if (name == "--zoom") {
    if (readInt(value, 1, plat::kMaxZoom, options.zoom)) return true;
    error = "--zoom: expected a whole number from 1 to " + std::to_string(plat::kMaxZoom) + ", not '" +
            std::string(value) + "'";
    return false;
  }
  if (name == "--idle") {
    if (readInt(value, 1, plat::kMaxIdleSeconds, options.idleSeconds)) return true;
    error = "--idle: expected whole seconds from 1 to " + std::to_string(plat::kMaxIdleSeconds) + ", not '" +
            std::string(value) + "'";
    return false;
  }
  // Names reach this point only through takesValue, so a new option with a value must be added
  // both there and here; otherwise it is refused as unknown or silently dropped.
  if (name == "--content") options.content = value;
  if (name == "--script") options.script = value;
  if (name == "--config") options.config = value;
  if (name == "--pid-file") options.pidFile = value;
  return true;
}

bool* flagOf(std::string_view name, Options& options) {
  if (name == "--fullscreen") return &options.fullscreen;
  if (name == "--headless") return &options.headless;
  if (name == "--help") return &options.help;
  if (name == "--version") return &options.version;
  if (name == "--kiosk") return &options.kiosk;
  return nullptr;
}

bool takesValue(std::string_view name) {
  return name == "--display" || name == "--content" || name == "--zoom" || name == "--script" ||
         name == "--config" || name == "--idle" || name == "--pid-file";
}

}  // namespace

const char* profileName(Profile profile) {
  // Handing out data() as a C string works because each name in the table views a whole string
  // literal, which ends in a zero.
  return screenOf(profile).name.data();
}

void setProfile(Options& options, Profile profile) {
  const ProfileScreen& p = screenOf(profile);
  options.width = p.width;
  options.height = p.height;
  options.dpi = p.dpi;
}

// Picks a profile by size, not by exact match: 320x240 gives Qvga, 640x480 Vga, 800x480 Kiosk and
// 480x800 Wvga. A tall or square screen needs both sides at least as large as the totem row to
// become Totem.
Profile profileOf(int width, int height) {
  int larger = std::max(width, height);
  if (larger < 480) return Profile::Qvga;
  if (larger <= 640) return Profile::Vga;
  if (width > height) return Profile::Kiosk;
  const ProfileScreen& totem = screenOf(Profile::Totem);
  return width >= totem.width && height >= totem.height ? Profile::Totem : Profile::Wvga;
}

bool parseOptions(int& argc, char** argv, Options& options, std::string& error) {
  if (argc <= 0 || !argv) {
    argc = 0;
    return true;
  }
  if (argv[0]) options.exe = argv[0];
  // Kept arguments are moved down within argv itself; kept never passes i, so no unread argument
  // is overwritten.
  int kept = 1;
  bool deviceOptions = true;
  bool idleGiven = false;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (deviceOptions && arg == "-h") arg = "--help";
    if (!deviceOptions || arg.substr(0, 2) != "--") {
      argv[kept++] = argv[i];
      continue;
    }
    if (arg == "--") {  // the rest belongs to the program
      deviceOptions = false;
      continue;
    }
    size_t eq = arg.find('=');
    std::string_view name = arg.substr(0, eq);
    if (bool* flag = flagOf(name, options)) {
      if (eq != std::string_view::npos) {
        error = std::string(name) + " takes no value";
        return false;
      }
      *flag = true;
      continue;
    }
    if (!takesValue(name)) {
      error = "unknown option " + std::string(name) + " (the program's own arguments go after --)";
      return false;
    }
    std::string_view value;
    if (eq != std::string_view::npos) {
      value = arg.substr(eq + 1);
    } else if (i + 1 < argc) {
      // The next argument is taken whatever it looks like, even if it starts with two dashes. When
      // there is none, value stays empty and parseValue reports it.
      value = argv[++i];
    }
    if (!parseValue(name, value, options, error)) return false;
    idleGiven = idleGiven || name == "--idle";
  }
  argc = kept;
  // When nothing was removed, kept equals the old argc, so argv must have the usual terminating
  // slot after its last argument.
  argv[kept] = nullptr;
  // Tested after the loop so that --script may come before --headless.
  if (!options.script.empty() && !options.headless) {
    error = "--script is for the headless display: add --headless";
    return false;
  }
  if (idleGiven && !options.kiosk) {
    error = "--idle is for kiosk operation: add --kiosk";
    return false;
  }
  return true;
}

}  // namespace device
