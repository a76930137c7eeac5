/*
 * Chooses the known profile that best fills an unfamiliar screen when enlarged, then asks the
 * display to show it. The choice depends only on size, density and the profile table; the display
 * is touched afterwards, through showScaled. When no profile is chosen or the display declines, it
 * returns without a message.
 */
#include "platform/screen_fit.h"

#include <algorithm>
#include <cstdio>

#include "platform/device/display_driver.h"

namespace device {

namespace {

constexpr Profile kAllProfiles[] = {Profile::Qvga, Profile::Vga, Profile::Wvga, Profile::Kiosk,
                                    Profile::Totem};
// Coverages closer than this are as good as each other.
constexpr double kSameCoverage = 1e-9;

Options screenOf(Profile profile) {
  Options o;
  setProfile(o, profile);
  return o;
}

}  // namespace

bool fittedProfile(int width, int height, int dpi, Profile& profile) {
  bool landscape = width > height;
  bool found = false;
  double bestCoverage = 0;
  for (Profile p : kAllProfiles) {
    Options s = screenOf(p);
    // An exact match ends the search even after an earlier candidate was stored in profile, so
    // callers must ignore profile when the result is false.
    if (s.width == width && s.height == height && s.dpi == dpi) return false;
    if ((s.width > s.height) != landscape || s.width > width || s.height > height) continue;
    // For 800x480 content on a 1920x1080 screen the factor is min(2.4, 2.25) = 2.25, giving
    // 1800x1080 and a coverage of 0.9375.
    double factor = std::min(double(width) / s.width, double(height) / s.height);
    double coverage = factor * s.width * factor * s.height / (double(width) * height);
    // The profiles come smallest first: a later one covering as much is the larger.
    if (found && coverage < bestCoverage - kSameCoverage) continue;
    found = true;
    // Keeping the maximum stops a run of near ties from lowering the bar step by step.
    bestCoverage = std::max(coverage, bestCoverage);
    profile = p;
  }
  return found;
}

void fitScreenToProfile(const std::string& programName) {
  plat::DisplayDriver* d = plat::display();
  Profile profile;
  if (!d || !fittedProfile(d->width(), d->height(), d->dpi(), profile)) return;
  // Read before showScaled, after which the display may report the content's size instead.
  int width = d->width(), height = d->height();
  Options s = screenOf(profile);
  plat::DisplayDriver::Scaling how;
  if (!d->showScaled(s.width, s.height, s.dpi, how)) return;
  std::fprintf(stderr,
               "%s: the %dx%d screen shows the %s content (%dx%d at %d dpi) at %.4g times its size, %s\n",
               programName.c_str(), width, height, profileName(profile), s.width, s.height, s.dpi, how.factor,
               how.smooth ? "smoothly" : "each pixel repeated");
}

}  // namespace device
