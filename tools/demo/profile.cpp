/*
 * Looks up a display profile by exact name in a fixed table and derives its lengths in whole
 * pixels.
 */
#include "tools/demo/profile.h"

#include <algorithm>
#include <array>

namespace demo {

namespace {

constexpr std::array<Profile, 5> kProfiles{{
    {"qvga", 240, 320, 96},
    {"vga", 480, 640, 192},
    {"wvga", 480, 800, 192},
    {"kiosk", 800, 480, 96},
    {"totem", 1080, 1920, 432},
}};

constexpr int kBarHeight = 26;

}  // namespace

int Profile::layoutClass() const {
  int larger = std::max(width, height);
  if (larger < 480) return 0;
  return larger > 640 ? 2 : 1;
}

int Profile::scaled(int v) const {
  // Works on the magnitude so that halves round away from zero: at 432 dpi, 3 gives (1296 + 48) /
  // 96 = 14 and -3 gives -14.
  int magnitude = ((v < 0 ? -v : v) * dpi + 48) / 96;
  return v < 0 ? -magnitude : magnitude;
}

int Profile::clientHeight() const {
  return height - 2 * scaled(kBarHeight);
}

const Profile* findProfile(const std::string& name) {
  for (const Profile& p : kProfiles)
    if (name == p.name) return &p;
  return nullptr;
}

}  // namespace demo
