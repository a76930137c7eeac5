// quellar-tour on the demo festival at every profile: every screen and dialog of every language is
// pictured at the screen's size, the day list shows event rows, the map its markers and a place dialog
// its events, and the contact sheet holds every picture and loads whole in a real browser.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <thread>

#include "platform/formats/picture_decode.h"
#include "tests/support/temp_folder.h"
#include "tests/tools/tool_run.h"

namespace {

using testtools::run;
using testtools::tool;

constexpr const char* kLanguages[] = {"ru", "en", "ge"};
constexpr const char* kScreens[] = {
    "start",         "main",           "main-menu",      "history",        "history-page1",  "history-page2",
    "history-page3", "programme-day1", "programme-day2", "programme-day3", "programme-day4", "programme-menu",
    "map",           "map-place",      "contacts",       "about"};

struct Profile {
  const char* name;
  int width, height;
};
void PrintTo(const Profile& profile, std::ostream* out) {
  *out << profile.name;
}
constexpr Profile kProfiles[] = {
    {"qvga", 240, 320}, {"vga", 480, 640}, {"wvga", 480, 800}, {"kiosk", 800, 480}, {"totem", 1080, 1920}};

std::string demo(const std::string& profile) {
  return std::string(QUELLAR_BINARY_DIR) + "/demo/" + profile;
}

plat::Picture picture(const std::string& file) {
  plat::Picture p;
  std::string error;
  std::vector<uint8_t> bytes = support::readBytes(file);
  EXPECT_TRUE(plat::decodePicture(bytes, p, error)) << file << ": " << error;
  return p;
}

// The pictures of a language: every screen, the page of each event with a long text and the dialog of
// each place, read from the demo's events file.
std::vector<std::string> picturesOf(const std::string& folder, const std::string& language) {
  std::vector<std::string> pictures(std::begin(kScreens), std::end(kScreens));
  std::string events = support::readText(folder + "/data/events." + language);
  // The id of each record that starts with start, and the record up to its end.
  auto records = [&](const std::string& start, const std::string& end, auto use) {
    for (size_t at = events.find(start); at != std::string::npos; at = events.find(start, at + 1)) {
      size_t id = at + start.size(), close = events.find(end, id);
      use(events.substr(id, events.find('"', id) - id), events.substr(id, close - id));
    }
  };
  records("<Poi id=\"", "</Poi>",
          [&](const std::string& id, const std::string&) { pictures.push_back("place-" + id); });
  records("<Event id=\"", "</Event>", [&](const std::string& id, const std::string& record) {
    size_t text = record.find("<FullInfo>");
    if (text != std::string::npos && record[text + 10] != '<') pictures.push_back("event-" + id);
  });
  return pictures;
}

size_t picturesOfTheDemo(const std::string& profile) {
  size_t n = 0;
  for (const char* language : kLanguages) n += picturesOf(demo(profile), language).size();
  return n;
}

// How many pixels of the picture have the colour (blue, green, red).
size_t count(const plat::Picture& p, const uint8_t* bgr) {
  size_t n = 0;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      if (std::equal(bgr, bgr + 3, p.at(x, y))) ++n;
  return n;
}

// The colour at the centre of a demo picture: the middle of a marker.
std::vector<uint8_t> centreOf(const std::string& file) {
  plat::Picture p = picture(file);
  const uint8_t* c = p.at(p.width / 2, p.height / 2);
  return {c[0], c[1], c[2]};
}

// One profile a test, so that each tour keeps well within a test's time on a small machine.
class TourOfTheDemo : public ::testing::TestWithParam<Profile> {};

TEST_P(TourOfTheDemo, PicturesEveryScreen) {
  const Profile& profile = GetParam();
  ASSERT_TRUE(std::filesystem::exists(demo(profile.name) + "/resources.dat"));
  support::TempFolder out;
  testtools::Run r = run(tool("quellar-tour"), {"--display", profile.name, demo(profile.name), out.path()});
  ASSERT_EQ(r.code, 0) << r.out;
  size_t pictures = picturesOfTheDemo(profile.name);
  std::string all = std::to_string(pictures);
  EXPECT_NE(r.out.find("tour: " + all + "/" + all + " screens"), std::string::npos) << r.out;
  for (const char* language : kLanguages)
    for (const std::string& screen : picturesOf(demo(profile.name), language)) {
      plat::Picture p = picture(out.host(std::string(language) + "/" + screen + ".png"));
      EXPECT_EQ(p.width, profile.width) << language << "/" << screen;
      EXPECT_EQ(p.height, profile.height) << language << "/" << screen;
    }
  // The day list's rows stand on bands of this colour, one per event.
  const uint8_t band[] = {119, 145, 161};
  plat::Picture day = picture(out.host("en/programme-day1.png"));
  EXPECT_GT(count(day, band), size_t(profile.width) * 10) << "no event rows";
  // The page of an event covers the list it was opened from; a place's dialog lists its events.
  EXPECT_LT(count(picture(out.host("en/event-1.png")), band), size_t(profile.width)) << "no event page";
  EXPECT_GT(count(picture(out.host("en/place-1.png")), band), size_t(profile.width) * 10)
      << "no events in the place dialog";
  // The map link's place carries the highlight marker, other places theirs.
  std::string drawn = std::string(QUELLAR_BINARY_DIR) + "/demo/pictures/" + profile.name;
  plat::Picture map = picture(out.host("en/map-place.png"));
  EXPECT_GT(count(map, centreOf(drawn + "/119.png").data()), 0u) << "no highlighted place";
  EXPECT_GT(count(map, centreOf(drawn + "/123.png").data()) +
                count(picture(out.host("en/map.png")), centreOf(drawn + "/123.png").data()),
            0u)
      << "no place markers";
  std::string sheet = support::readText(out.host("index.html"));
  size_t images = 0;
  for (size_t at = sheet.find("<img "); at != std::string::npos; at = sheet.find("<img ", at + 1)) ++images;
  EXPECT_EQ(images, pictures);
  // The smallest screen leaves the pressed Russian day caption 1 px a side, lint's one finding there.
  if (std::string(profile.name) == "qvga")
    EXPECT_NE(sheet.find("comes within 1 px of the sides of the pressed day button"), std::string::npos);
  else
    EXPECT_NE(sheet.find("No problems found."), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(EveryProfile, TourOfTheDemo, ::testing::ValuesIn(kProfiles),
                         [](const ::testing::TestParamInfo<Profile>& info) {
                           return std::string(info.param.name);
                         });

// A folder the program finds nothing in is still toured, its findings on the sheet; wrong usage is 2.
TEST(TourTool, ToursAnEmptyFolderAndRefusesWrongUsage) {
  support::TempFolder content, out;
  testtools::Run r = run(tool("quellar-tour"), {"--display", "qvga", content.path(), out.path()});
  ASSERT_EQ(r.code, 0) << r.out;
  std::string sheet = support::readText(out.host("index.html"));
  EXPECT_NE(sheet.find(content.path() + "/resources.dat: error: missing"), std::string::npos) << sheet;
  EXPECT_TRUE(std::filesystem::exists(out.host("ge/map.png")));
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{},
                                             {content.path()},
                                             {"--display", "huge", content.path(), out.path()},
                                             {"-x", content.path(), out.path()}})
    EXPECT_EQ(run(tool("quellar-tour"), args).code, 2);
}

size_t eventPictures(const std::string& folder) {
  size_t n = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    n += entry.path().filename().string().starts_with("event-");
  return n;
}

// OUT is new, empty or an earlier tour; anything else is refused by name and left as it is.
TEST(TourTool, ReplacesOnlyAnEarlierTourAndPicturesASampleOfEvents) {
  support::TempFolder folder;
  std::filesystem::create_directories(folder.host("mine"));
  folder.write("mine/index.html", "my page");
  testtools::Run refused =
      run(tool("quellar-tour"), {"--display", "qvga", demo("qvga"), folder.host("mine")});
  EXPECT_EQ(refused.code, 1);
  EXPECT_NE(refused.out.find("mine: holds index.html and is not an earlier output of quellar-tour"),
            std::string::npos)
      << refused.out;
  EXPECT_EQ(support::readText(folder.host("mine/index.html")), "my page");

  const std::string out = folder.host("tour");
  for (const char* events : {"1", "2"}) {
    testtools::Run r =
        run(tool("quellar-tour"), {"--display", "qvga", "--events", events, demo("qvga"), out});
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(eventPictures(out + "/en"), size_t(events[0] - '0')) << "an earlier tour is replaced whole";
  }
  folder.write("content/resources.dat", "");
  std::filesystem::create_symlink(demo("qvga") + "/data", folder.host("content/data"));
  testtools::Run linked = run(tool("quellar-tour"), {folder.host("content"), out});
  EXPECT_EQ(linked.code, 1);
  EXPECT_NE(linked.out.find("content/data/lang.ru: a link to "), std::string::npos) << linked.out;
  std::filesystem::remove_all(folder.host("content"));
  for (const char* bad : {"0", "x", "-1"})
    EXPECT_EQ(run(tool("quellar-tour"), {"--events", bad, demo("qvga"), out}).code, 2) << bad;
  size_t entries = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
    entries += !entry.path().empty();
  EXPECT_EQ(entries, 2u) << "a folder beside the output was left";
}

// The index is written as the tour goes, and an interrupt puts what was made so far in place.
TEST(TourTool, AnInterruptedTourKeepsWhatItMadeWithItsIndex) {
  support::TempFolder folder;
  const std::string out = folder.host("tour"), binary = tool("quellar-tour"), content = demo("qvga");
  char* argv[] = {const_cast<char*>(binary.c_str()), const_cast<char*>("--display=qvga"),
                  const_cast<char*>(content.c_str()), const_cast<char*>(out.c_str()), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t tour = -1;
  ASSERT_EQ(posix_spawn(&tour, argv[0], &actions, nullptr, argv, environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  auto indexBeside = [&] {
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
      if (entry.path().filename().string().starts_with(".tour.new-") &&
          std::filesystem::exists(entry.path() / "index.html"))
        return true;
    return false;
  };
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!indexBeside() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_TRUE(indexBeside()) << "no index while the tour goes";
  kill(tour, SIGINT);
  int status = 0;
  ASSERT_EQ(waitpid(tour, &status, 0), tour);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1);
  std::string sheet = support::readText(out + "/index.html");
  size_t images = 0;
  for (size_t at = sheet.find("<img "); at != std::string::npos; at = sheet.find("<img ", at + 1)) ++images;
  EXPECT_GT(images, 0u);
  EXPECT_LT(images, picturesOfTheDemo("qvga"));
  EXPECT_TRUE(std::filesystem::exists(out + "/.quellar-tour"));
}

// The lint's findings head the sheet, and a picture that is gone shows up as broken in the browser.
TEST(TourTool, TheContactSheetLoadsWholeInABrowser) {
  if (!testtools::installed("chromium"))
    GTEST_SKIP() << "chromium is not installed (scripts/setup.sh installs it)";
  support::TempFolder out;
  testtools::Run r = run(tool("quellar-tour"), {"--display", "qvga", demo("qvga"), out.path()});
  ASSERT_EQ(r.code, 0) << r.out;
  auto browse = [&](const std::vector<std::string>& what) {
    std::vector<std::string> args = {"--headless",
                                     "--disable-gpu",
                                     "--no-first-run",
                                     "--disable-background-networking",
                                     "--disable-component-update",
                                     "--disable-sync",
                                     "--user-data-dir=" + out.host("browser"),
                                     "--window-size=1200,900"};
    if (geteuid() == 0) args.push_back("--no-sandbox");
    args.insert(args.end(), what.begin(), what.end());
    args.push_back("file://" + out.host("index.html"));
    return run("chromium", args);
  };
  std::string pictures = std::to_string(picturesOfTheDemo("qvga"));
  testtools::Run dom = browse({"--dump-dom"});
  EXPECT_NE(dom.out.find(pictures + " pictures, 0 broken"), std::string::npos) << dom.out;
  testtools::Run shot = browse({"--screenshot=" + out.host("sheet.png")});
  plat::Picture sheet = picture(out.host("sheet.png"));
  EXPECT_EQ(sheet.width, 1200) << shot.out;

  std::filesystem::remove(out.host("en/map.png"));
  dom = browse({"--dump-dom"});
  EXPECT_NE(dom.out.find(pictures + " pictures, 1 broken"), std::string::npos) << dom.out;
}

}  // namespace
