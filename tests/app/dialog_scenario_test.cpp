// The dialogs through the input script on the headless display, as a visitor opens and closes them:
// the window tree while they are open and the pixels before, during and after.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/app/program_run.h"
#include "tests/app/snapshot.h"
#include "tests/app/window_tree.h"

namespace apptest {
namespace {

// Qvga: the main screen's history, programme and map buttons, and the history page buttons.
constexpr const char* kOpenHistory = "wait 5000\ntap 120 116\n";
// The wait outlasts the start screen, so the tap lands on the main screen.
constexpr const char* kOpenProgramme = "wait 5000\ntap 120 190\n";
// Indexed by page number; the tests tap these heights at x 120, the middle of the screen.
constexpr int kPageButtonY[3] = {78, 140, 202};
// The soft key's full menu: down to the contacts item, one more to the about item.
constexpr const char* kMenuContacts =
    "softkey right\nkey down\nkey down\nkey down\nkey down\nkey down\nkey return\n";
constexpr const char* kMenuAbout =
    "softkey right\nkey down\nkey down\nkey down\nkey down\nkey down\nkey down\nkey return\n";

// The shown top-level dialogs of the tree, bottom to top.
std::vector<const Json*> dialogs(const WindowTree& tree) {
  // The pointers lead into the tree's own values, so the tree must outlive them. Where a test
  // passes a temporary tree, it reads just the count.
  std::vector<const Json*> found;
  for (const Json& w : tree.root()["windows"].items)
    if (w["class"].text == "Dialog" && w["shown"].boolean) found.push_back(&w);
  return found;
}

// The child of a window with that id, or a null value.
const Json& child(const Json& window, int id) {
  // Static, so the reference returned for a missing child stays valid; callers can tell it by
  // isNull.
  static const Json none;
  for (const Json& c : window["children"].items)
    if (c["id"].integer() == id) return c;
  return none;
}

// Ends with a line break, so steps can be joined into a script by plain addition.
std::string tapAt(int x, int y) {
  return "tap " + std::to_string(x) + " " + std::to_string(y) + "\n";
}

std::string tapOn(const Rect& r) {
  return tapAt(r.centreX(), r.centreY());
}

// The three pages are opened in one run, so each starts from the screen the previous ok left
// behind, and the checks follow once the script has ended.
TEST(HistoryPageDialog, EachPageOpensOverTheScreenAndOkLeavesItAsItWas) {
  ProgramSession session(kQvga);
  std::string script = std::string(kOpenHistory) + "snapshot " + session.out("history.png") + "\n";
  for (int page = 0; page < 3; ++page) {
    std::string n = std::to_string(page);
    script += tapAt(120, kPageButtonY[page]) + "windows " + session.out("page" + n + ".json") +
              "\nsnapshot " + session.out("page" + n + ".png") + "\nok\nwindows " +
              session.out("back" + n + ".json") + "\nsnapshot " + session.out("back" + n + ".png") + "\n";
  }
  ToolRun run = session.run(script);
  // Stops here on failure, since the dumps and pictures read below may then not have been written.
  ASSERT_EQ(run.code, 0) << run.output;
  Snapshot history = readSnapshot(session.out("history.png"));
  std::vector<std::vector<uint8_t>> texts;
  for (int page = 0; page < 3; ++page) {
    std::string n = std::to_string(page);
    WindowTree open(session.out("page" + n + ".json")), back(session.out("back" + n + ".json"));
    std::vector<const Json*> shown = dialogs(open);
    // Fatal, because the next lines read the first entry.
    ASSERT_EQ(shown.size(), 1u) << page;
    const Json& view = child(*shown[0], 21);
    EXPECT_TRUE(view["shown"].boolean) << "the text view is lent to the dialog";
    EXPECT_EQ(rectOf((*shown[0])["rect"]), (Rect{0, 26, 240, 294})) << "full screen between the bars";
    EXPECT_TRUE(open.okShown());
    EXPECT_EQ(open.root()["menubar"]["right"]["state"].text, "hidden") << "an empty menu bar";
    // Only the text view's area is kept, so the comparison after the loop is about the page's text
    // and not the frame around it.
    texts.push_back(readSnapshot(session.out("page" + n + ".png")).part(rectOf(view["rect"])));
    EXPECT_TRUE(dialogs(back).empty());
    EXPECT_EQ(back.screen(), "history");
    EXPECT_EQ(readSnapshot(session.out("back" + n + ".png")).rgb, history.rgb) << "the screen as it was";
  }
  // Neighbouring pages must differ, which shows that the buttons do not all open the same text.
  EXPECT_NE(texts[0], texts[1]);
  EXPECT_NE(texts[1], texts[2]);
}

TEST(HistoryPageDialog, ALongPagePagesWithTheArrowKeysAndScrollsWithADrag) {
  ProgramSession session(kQvga);
  // The UTF-16 little-endian byte order mark; below, each ASCII character is followed by a zero
  // byte to match.
  std::string text = "\xFF\xFE";
  // Three numbered pieces share a line, so 600 of them make 200 lines, and the numbers make any
  // two parts of the text look different.
  for (int i = 0; i < 600; ++i)
    for (char c : "line " + std::to_string(i) + (i % 3 == 2 ? "\r\n" : " ")) text += std::string{c, '\0'};
  // Replaces the first page's text in the session's content before the program starts. Binary mode
  // keeps the line ends and zero bytes as written.
  std::ofstream(std::filesystem::path(session.content()) / "data" / "history1.ru", std::ios::binary) << text;
  auto shot = [&](const std::string& name) { return "snapshot " + session.out(name) + "\n"; };
  // Two moves and their opposites: up.png has to match top.png before the drags mean anything, as
  // they start from where key up left the text.
  ToolRun run = session.run(std::string(kOpenHistory) + tapAt(120, kPageButtonY[0]) + "windows " +
                            session.out("page.json") + "\n" + shot("top.png") + "key down\n" +
                            shot("down.png") + "key up\n" + shot("up.png") + "drag 120 60 120 160\n" +
                            shot("dragged.png") + "drag 120 160 120 60\n" + shot("back.png"));
  ASSERT_EQ(run.code, 0) << run.output;
  WindowTree open(session.out("page.json"));
  std::vector<const Json*> shown = dialogs(open);
  ASSERT_EQ(shown.size(), 1u);
  // The view's place comes from the dump made before scrolling and is used to cut the same area
  // out of all five pictures.
  Rect view = rectOf(child(*shown[0], 21)["rect"]);
  auto part = [&](const char* name) { return readSnapshot(session.out(name)).part(view); };
  EXPECT_NE(part("top.png"), part("down.png")) << "down pages on";
  EXPECT_EQ(part("top.png"), part("up.png")) << "up pages back to the top";
  EXPECT_NE(part("top.png"), part("dragged.png")) << "a drag down scrolls on";
  EXPECT_EQ(part("top.png"), part("back.png")) << "the same drag up scrolls back";
}

// The frozen copy of the screen shows around the page's picture, pixel for pixel.
void expectFrozen(const Snapshot& before, const Snapshot& dialog) {
  // Picture 102 of the fixture is 200 pixels square, centred in the client area (0, 26)-(240, 294).
  for (Rect frozen : {Rect{0, 26, 240, 60}, Rect{0, 26, 20, 294}, Rect{220, 26, 240, 294}})
    EXPECT_EQ(before.part(frozen), dialog.part(frozen)) << frozen.left << "," << frozen.top;
  // The client area is 240 by 268, so the margins are (240 - 200) / 2 = 20 and (268 - 200) / 2 =
  // 34, and the top is 26 + 34 = 60.
  Rect picture{20, 60, 220, 260};
  // Without this, the strips above would also match if no dialog had opened at all.
  EXPECT_NE(before.part(picture), dialog.part(picture));
}

TEST(ContactsAboutDialog, OverTheFrozenScreenClosedByItsButtonAndByOk) {
  ProgramSession session(kQvga);
  auto shot = [&](const std::string& name) { return "snapshot " + session.out(name) + "\n"; };
  // The reference picture is taken after the key press, so closing a dialog must bring back the
  // screen in that state.
  std::string script = std::string(kOpenProgramme) + "key right\n" + shot("before.png") + kMenuContacts +
                       "windows " + session.out("contacts.json") + "\n" + shot("contacts.png");
  // A first run only to learn where the close button lies; the second run repeats the same steps
  // and then taps it.
  ToolRun first = session.run(script);
  ASSERT_EQ(first.code, 0) << first.output;
  WindowTree open(session.out("contacts.json"));
  std::vector<const Json*> shown = dialogs(open);
  ASSERT_EQ(shown.size(), 1u);
  const Json& close = child(*shown[0], 1);
  EXPECT_TRUE(close["shown"].boolean) << "the close button is lent to the dialog";
  // The dump gives screen coordinates: the dialog's client area starts at (0, 26), so y 50 becomes
  // 76.
  EXPECT_EQ(rectOf(close["rect"]), (Rect{190, 76, 214, 100})) << "(190, 50) in the dialog";
  // Contacts is closed by its button and about by ok, so both ways out are compared with the same
  // earlier picture. The tap goes to the middle of the button, (202, 88).
  ToolRun run =
      session.run(script + tapOn(rectOf(close["rect"])) + "windows " + session.out("closed.json") + "\n" +
                  shot("closed.png") + kMenuAbout + shot("about.png") + "ok\n" + shot("after.png"));
  ASSERT_EQ(run.code, 0) << run.output;
  Snapshot before = readSnapshot(session.out("before.png"));
  Snapshot contacts = readSnapshot(session.out("contacts.png")),
           about = readSnapshot(session.out("about.png"));
  expectFrozen(before, contacts);
  expectFrozen(before, about);
  Rect text{20, 90, 220, 260};
  EXPECT_NE(contacts.part(text), about.part(text)) << "two pages";
  WindowTree closed(session.out("closed.json"));
  EXPECT_TRUE(dialogs(closed).empty());
  EXPECT_EQ(closed.screen(), "program");
  EXPECT_EQ(readSnapshot(session.out("closed.png")).rgb, before.rgb);
  EXPECT_EQ(readSnapshot(session.out("after.png")).rgb, before.rgb);
}

// Programme, the map link of the third event (at the castle, which the map then centres), the castle's
// place dialog, the page of its first event, and back twice to the map as it was.
TEST(PlaceDialog, APlaceItsEventsPageAndBackTwiceToTheSameMap) {
  ProgramSession session(kQvga);
  auto shot = [&](const std::string& name) { return "snapshot " + session.out(name) + "\n"; };
  auto tree = [&](const std::string& name) { return "windows " + session.out(name) + "\n"; };
  // The second tap is the middle of the client area, x 240 / 2 = 120 and y (26 + 294) / 2 = 160,
  // where the map has just centred the castle.
  std::string toPlace = std::string(kOpenProgramme) + "key down\n" + tapAt(190, 218) + tree("map.json") +
                        shot("map.png") + tapAt(120, 160) + tree("place.json") + shot("place.png");
  // Key up undoes key down before the event is tapped, so the list is back at its first row and
  // again.png can be compared with place.png. The tap at (222, 53) is meant for the close button,
  // and the final ok leaves the map.
  ToolRun run =
      session.run(toPlace + "key down\n" + shot("down.png") + "key up\n" + shot("up.png") + tapAt(45, 116) +
                  tree("page.json") + "ok\n" + tree("again.json") + shot("again.png") + tapAt(222, 53) +
                  tree("back.json") + shot("back.png") + "ok\n" + tree("programme.json"));
  ASSERT_EQ(run.code, 0) << run.output;
  EXPECT_EQ(WindowTree(session.out("map.json")).screen(), "map");
  WindowTree place(session.out("place.json")), page(session.out("page.json"));
  std::vector<const Json*> placeDialogs = dialogs(place);
  ASSERT_EQ(placeDialogs.size(), 1u);
  const Json& list = child(*placeDialogs[0], 2);
  EXPECT_TRUE(list["shown"].boolean) << "the events list is lent to the dialog";
  EXPECT_EQ(rectOf(list["rect"]), (Rect{15, 66, 225, 276}));
  EXPECT_EQ(rectOf(child(*placeDialogs[0], 1)["rect"]).left, 210) << "the close button at W - 30";
  Rect listRect = rectOf(list["rect"]);
  Snapshot placeShot = readSnapshot(session.out("place.png"));
  EXPECT_NE(readSnapshot(session.out("down.png")).part(listRect), placeShot.part(listRect)) << "down scrolls";
  EXPECT_EQ(readSnapshot(session.out("up.png")).rgb, placeShot.rgb) << "up scrolls back";
  std::vector<const Json*> pages = dialogs(page);
  // The list runs bottom to top: entry 0 is the place dialog, entry 1 the event page above it.
  ASSERT_EQ(pages.size(), 2u) << "the event page over the place dialog";
  EXPECT_TRUE(child(*pages[1], 21)["shown"].boolean);
  // Asks only whether the list is still a child of the lower dialog, not whether it is shown.
  EXPECT_FALSE(child(*pages[0], 2).isNull()) << "the list stays with the place dialog";
  EXPECT_EQ(dialogs(WindowTree(session.out("again.json"))).size(), 1u);
  // The whole screen is compared, so a list scrolled to another row or a leftover of the event
  // page would show.
  EXPECT_EQ(readSnapshot(session.out("again.png")).rgb, readSnapshot(session.out("place.png")).rgb)
      << "the place dialog as it was, the list at the same row";
  WindowTree back(session.out("back.json"));
  EXPECT_TRUE(dialogs(back).empty());
  EXPECT_EQ(back.screen(), "map");
  EXPECT_EQ(readSnapshot(session.out("back.png")).rgb, readSnapshot(session.out("map.png")).rgb)
      << "the map at the same offset";
  EXPECT_EQ(WindowTree(session.out("programme.json")).screen(), "program") << "ok still leads back";
}

// The script ends without an ok, leaving the program to shut down with the place dialog and the
// event page still open.
TEST(PlaceDialog, OpenDialogsAtTheEndOfTheScriptAreClosedBeforeTheMainWindow) {
  ProgramSession session(kQvga);
  ToolRun run = session.run(std::string(kOpenProgramme) + "key down\n" + tapAt(190, 218) + tapAt(120, 160) +
                            tapAt(45, 116) + "windows " + session.out("open.json") + "\n");
  EXPECT_EQ(run.code, 0) << run.output;
  // Any message printed during the shutdown fails the test, even when the exit code is 0.
  EXPECT_EQ(run.output, "");
  // Confirms that both dialogs were really open at the end; otherwise the clean exit would prove
  // nothing about closing them.
  EXPECT_EQ(dialogs(WindowTree(session.out("open.json"))).size(), 2u);
}

}  // namespace
}  // namespace apptest
