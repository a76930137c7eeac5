// A language switch through the menu leaves every screen as a start in that language shows it: the same
// pixels on the main screen, history, the programme on two days and the map after a pan, on the fixture
// content and on the demo festival. A screen painted over its controls by the window's own paint, or
// left with the holes of the closed menus, differs.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "tests/app/program_run.h"
#include "tests/app/snapshot.h"
#include "tests/app/window_tree.h"

namespace apptest {
namespace {

constexpr int kHistoryButton = 32781, kProgrammeButton = 32780, kMapButton = 32779;
constexpr int kTitlePicture = 126, kBottomPicture = 104;

// The language submenu's item for each language, opened from either menu (its item four up from the
// bottom).
const char* const kChoose[] = {
    "softkey right\nkey up\nkey up\nkey up\nkey up\nkey right\nkey return\n",
    "softkey right\nkey up\nkey up\nkey up\nkey up\nkey right\nkey down\nkey return\n",
    "softkey right\nkey up\nkey up\nkey up\nkey up\nkey right\nkey down\nkey down\nkey return\n",
};

std::string tap(const Rect& r) {
  return "tap " + std::to_string(r.centreX()) + " " + std::to_string(r.centreY()) + "\n";
}

// One place of the visitor's path: the input that leads there from the place before.
struct Place {
  const char* name;
  std::string input;
};

std::vector<Place> placesOf(const WindowTree& main, const Display& d) {
  const int x = d.width / 2, y = d.height / 2;
  const std::string pan = "drag " + std::to_string(x) + " " + std::to_string(y) + " " +
                          std::to_string(x - 60) + " " + std::to_string(y - 40) + "\n";
  return {{"main", ""},
          {"history", tap(main.controlRect(kHistoryButton))},
          {"programme", "ok\n" + tap(main.controlRect(kProgrammeButton))},
          {"next-day", "key right\n"},
          {"map", "ok\n" + tap(main.controlRect(kMapButton)) + pan}};
}

// The path walked in one language, with a snapshot at every place; switched: the path walked in Russian,
// switching to the language at every place before its snapshot and back to Russian after it.
std::string walk(const ProgramSession& session, const std::vector<Place>& places, int language,
                 bool switched) {
  std::string script = "wait 5000\n";
  for (const Place& place : places) {
    script += place.input;
    if (switched) script += kChoose[language];
    script +=
        "snapshot " + session.out(std::string(place.name) + (switched ? "-switched" : "") + ".png") + "\n";
    if (switched) script += kChoose[0];
  }
  return script;
}

// The height of a picture of the content's store, from the packer's list; 0 when not listed.
int pictureHeight(const std::string& content, int id) {
  ToolRun list = runTool("quellar-pack", {"--list", content + "/resources.dat"});
  std::istringstream lines(list.output);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string name, format, pixels;
    words >> name >> format >> pixels;
    if (name == std::to_string(id) && pixels.find('x') != std::string::npos)
      return std::stoi(pixels.substr(pixels.find('x') + 1));
  }
  return 0;
}

// The rows of the first main screen that still show the start picture (the main screen's pictures keep
// what they do not cover), as screen rows; they differ by the start language.
Rect startStrip(const ProgramSession& session) {
  const Display& d = session.display();
  const int top = d.bar + pictureHeight(session.content(), kTitlePicture);
  const int bottom = d.bar + d.clientHeight() - pictureHeight(session.content(), kBottomPicture);
  return Rect{0, top, d.width, std::max(top, bottom)};
}

// The bounds of the pixels that differ, outside the excluded rows unless inside a shown control.
std::string difference(const Snapshot& a, const Snapshot& b, const Rect& excluded,
                       const std::vector<Rect>& kept) {
  if (!a.valid() || !b.valid() || a.width != b.width || a.height != b.height) return "no snapshot";
  Rect bounds{a.width, a.height, -1, -1};
  int count = 0;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) {
      auto inside = [x, y](const Rect& r) {
        return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
      };
      if (inside(excluded) && std::none_of(kept.begin(), kept.end(), inside)) continue;
      if (a.pixel(x, y) == b.pixel(x, y)) continue;
      ++count;
      bounds = {std::min(bounds.left, x), std::min(bounds.top, y), std::max(bounds.right, x + 1),
                std::max(bounds.bottom, y + 1)};
    }
  if (count == 0) return "";
  std::ostringstream text;
  text << count << " pixels in [" << bounds.left << ", " << bounds.top << ", " << bounds.right << ", "
       << bounds.bottom << ")";
  return text.str();
}

void expectSwitchesLikeStarts(ProgramSession& session) {
  ToolRun first = session.run("wait 5000\nwindows " + session.out("main.json") + "\n");
  ASSERT_EQ(first.code, 0) << first.output;
  WindowTree main(session.out("main.json"));
  const std::vector<Place> places = placesOf(main, session.display());
  std::vector<Rect> buttons;
  for (int id : {kHistoryButton, kProgrammeButton, kMapButton}) buttons.push_back(main.controlRect(id));
  const Rect strip = startStrip(session);
  for (int language : {1, 2}) {
    for (bool switched : {false, true}) {
      session.storeLanguage(switched ? 0 : language);
      ToolRun run = session.run(walk(session, places, language, switched));
      ASSERT_EQ(run.code, 0) << run.output;
    }
    for (const Place& place : places) {
      const std::string name = place.name;
      const Rect excluded = name == "main" ? strip : Rect{};
      EXPECT_EQ(difference(readSnapshot(session.out(name + ".png")),
                           readSnapshot(session.out(name + "-switched.png")), excluded, buttons),
                "")
          << session.display().option() << " " << name << ", language " << language;
    }
  }
}

struct Profile {
  const char* name;
  Display display;
};
const Profile kProfiles[] = {{"qvga", kQvga}, {"kiosk", kKiosk}};

TEST(LanguageSwitch, EveryScreenAsAStartInThatLanguageOnTheFixture) {
  for (const Profile& profile : kProfiles) {
    SCOPED_TRACE(profile.name);
    ProgramSession session(profile.display);
    ASSERT_EQ(session.error(), "");
    expectSwitchesLikeStarts(session);
  }
}

TEST(LanguageSwitch, EveryScreenAsAStartInThatLanguageOnTheDemo) {
  for (const Profile& profile : kProfiles) {
    const std::string demo = std::string(QUELLAR_BINARY_DIR) + "/demo/" + profile.name;
    if (!std::filesystem::exists(demo + "/resources.dat")) GTEST_SKIP() << "the demo festival is not built";
    SCOPED_TRACE(profile.name);
    ProgramSession session(profile.display, false);
    std::filesystem::remove(session.content());
    std::filesystem::create_directory_symlink(demo, session.content());
    expectSwitchesLikeStarts(session);
  }
}

}  // namespace
}  // namespace apptest
