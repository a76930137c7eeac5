// The five display profiles the demo content is built for, and the lengths the layout derives from
// them: the client area between the two bars and lengths scaled from 96 dpi.
#pragma once

#include <string>

namespace demo {

struct Profile {
  const char* name;
  int width;
  int height;
  int dpi;

  // 0 below 480 pixels on the larger side, 1 up to 640, 2 above.
  int layoutClass() const;
  // A length given for 96 dpi, rounded as the device rounds it.
  int scaled(int v) const;
  // The main window's client height: the screen less the navigation bar and the menu bar.
  int clientHeight() const;
};

// The profile of that name, or null.
const Profile* findProfile(const std::string& name);

}  // namespace demo
