// The dialogs in the program's own process, opened as a visitor opens them (taps, keys and the ok
// button on the device), with the program's state read while they are open: the borrowed controls,
// the text view's lines, the nesting, the owner's state and the guard against stray messages.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "app/app_state.h"
#include "app/commands.h"
#include "app/run_dialog.h"
#include "app/startup.h"
#include "app/text_page_dialog.h"
#include "content/event_catalog.h"
#include "controls/display_metrics.h"
#include "resources/executable_resources.h"
#include "tests/app/program_run.h"
#include "tests/support/device_fixture.h"

namespace apptest {
namespace {

// Day 18: an event with a time, one without, one at 09:05 at a place the catalogue does not know, and
// one with a long text; place 3 has no events.
const char* kEvents =
    "\xEF\xBB\xBF<Festival><PoiList>"
    "<Poi id=\"1\"><Position x=\"120\" y=\"100\"/><Name>Square</Name></Poi>"
    "<Poi id=\"2\"><Position x=\"200\" y=\"160\"/><Name>Harbour</Name></Poi>"
    "<Poi id=\"3\"><Position x=\"60\" y=\"200\"/><Name>Empty yard</Name></Poi>"
    "</PoiList><Events>"
    "<Event id=\"1\"><Date>18</Date><Time>10:00-10:45</Time><POI>1</POI><SmallInfo>Timed</SmallInfo>"
    "<FullInfo>Timed text.</FullInfo></Event>"
    "<Event id=\"2\"><Date>18</Date><POI>1</POI><SmallInfo>Untimed</SmallInfo>"
    "<FullInfo>Untimed text.</FullInfo></Event>"
    "<Event id=\"3\"><Date>18</Date><Time>09:05-10:30</Time><POI>9</POI><SmallInfo>Early</SmallInfo>"
    "<FullInfo>Early text.</FullInfo></Event>"
    "<Event id=\"4\"><Date>19</Date><Time>12:00-13:00</Time><POI>2</POI><SmallInfo>Long</SmallInfo>"
    "<FullInfo>LONGTEXT</FullInfo></Event>"
    "</Events></Festival>";

// Four hundred words, word0 to word399, with a line break instead of a space after each ninth one:
// word8, word17 and so on to word395. That makes 44 breaks and a last line of four words, long
// enough for the paging test, which needs more than three pages of lines.
std::string longText() {
  std::string text;
  for (int i = 0; i < 400; ++i) text += "word" + std::to_string(i) + (i % 9 == 8 ? "\r\n" : " ");
  return text;
}

// Joins the lines with nothing between them, so a comparison does not depend on where the text
// view wrapped the text.
std::u16string joined(const std::vector<std::u16string>& lines) {
  std::u16string all;
  for (const std::u16string& line : lines) all += line;
  return all;
}

class DialogTest : public ::testing::Test {
 protected:
  // The comma expression runs resources::install() before the device is constructed and passes on
  // only the profile. The body then ends whatever an earlier test left running in this process.
  DialogTest() : session_(kQvga), device_((resources::install(), device::Profile::Qvga), session_.content()) {
    endProgramInProcess();
  }
  // The program ends with each test, so that the next one starts as a new process would.
  ~DialogTest() override { endProgramInProcess(); }

  // Binary mode keeps byte-order marks, NULs and line ends exactly as given. The stream is a
  // temporary, so the file is flushed and closed when the statement ends and the program can read
  // it at once.
  void writeContent(const std::string& name, const std::string& bytes) {
    std::ofstream(std::filesystem::path(session_.content()) / "data" / name, std::ios::binary) << bytes;
  }
  // Replaces the Russian event file only, so tests that use it stay in the starting language. They
  // call it before start(), so that the program starts with these events in place.
  void useTestEvents() {
    std::string events = kEvents;
    events.replace(events.find("LONGTEXT"), 8, longText());
    writeContent("events.ru", events);
  }
  // The program started and past its start screen.
  void start() {
    // Input on device_ is queued first and played by run(), so the wait passes only inside the
    // run() call below it. The tests use the same pattern: queue taps and checks, then run.
    ASSERT_TRUE(initInstance(nullptr, SW_SHOW));
    device_.wait(5000);
    ASSERT_TRUE(device_.run());
    ASSERT_EQ(AppState::currentScreen, ScreenId::Main);
  }
  // Sent, not posted: the screen or language has changed when this returns. Commands that open a
  // dialog are posted by the tests instead, so that the dialog opens while run() is playing the
  // queued steps.
  static void command(UINT id) { SendMessage(AppState::mainWindow, WM_COMMAND, id, 0); }
  // In screen coordinates, which is what the device's taps take. If the call fails the rectangle
  // stays all zeros.
  static RECT windowRect(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    return r;
  }
  // A tap on the text of the day list's row (the first visible row is 0).
  void tapDayRow(int row) {
    // The offsets are in pixels, so a row must be higher than 50 for the tap to stay inside it.
    // Row 1, for example, is hit at one itemHeight plus 50 below the list's top.
    RECT list = windowRect(AppState::dayList.window);
    device_.tap(list.left + 30, list.top + row * AppState::dayList.itemHeight + 50);
  }
  // A dialog borrows the one text view by becoming its parent, so the parent is the open page, and
  // null means that no page has it. placeDialog() finds its dialog in the same way through the
  // event list.
  static HWND textPageDialog() { return GetParent(AppState::textView.window); }
  static HWND placeDialog() { return GetParent(AppState::placeEventList.window); }
  // The borrowed text view is back: hidden, empty and without a parent.
  static void expectTextViewReturned() {
    // These are all non-fatal checks, so one run reports everything that was left behind. The last
    // one matters for the steps that follow: a main window left disabled would take no more taps.
    EXPECT_EQ(GetParent(AppState::textView.window), nullptr);
    EXPECT_FALSE(IsWindowVisible(AppState::textView.window));
    EXPECT_EQ(AppState::textView.lineCount(), 0);
    EXPECT_EQ(runningDialogs(), 0);
    EXPECT_TRUE(IsWindowEnabled(AppState::mainWindow));
  }

  // Must stay declared before device_: members are constructed in this order, and the device is
  // given the content folder of the session. Destruction runs the other way, so the folder's owner
  // outlives the device.
  ProgramSession session_;
  support::Device device_;
};

struct HistoryCase {
  UINT language;
  // Counted from 1, while historyPageButtons is indexed from 0.
  int page;
  const char16_t* text;
};

TEST_F(DialogTest, EachHistoryPageShowsItsFileOfTheCurrentLanguage) {
  start();
  command(IDM_HISTORY);
  // The texts are those the fixture content writes, built from the page number and the language
  // code. The German case repeats page 2, so only the language can account for its different text.
  const HistoryCase cases[] = {{IDM_LANG_RUS, 1, u"History page 1 in ru."},
                               {IDM_LANG_RUS, 2, u"History page 2 in ru."},
                               {IDM_LANG_RUS, 3, u"History page 3 in ru."},
                               {IDM_LANG_GER, 2, u"History page 2 in ge."}};
  for (const HistoryCase& c : cases) {
    command(c.language);
    // Looked up after the language switch, in case the switch lays the buttons out anew.
    RECT button = windowRect(AppState::historyPageButtons[c.page - 1].window);
    device_.tap((button.left + button.right) / 2, (button.top + button.bottom) / 2);
    // The step runs inside run() below, within the same turn of the loop, so capturing the case by
    // reference is sound. A failed ASSERT leaves only this lambda; the queued ok still closes the
    // dialog.
    device_.then([&] {
      HWND dialog = textPageDialog();
      ASSERT_NE(dialog, nullptr) << c.page;
      EXPECT_EQ(joined(AppState::textView.lines), c.text) << "no byte-order mark shows";
      EXPECT_TRUE(IsWindowVisible(AppState::textView.window));
      EXPECT_FALSE(IsWindowEnabled(AppState::mainWindow)) << "the owner is disabled";
      EXPECT_EQ(GetWindow(dialog, GW_OWNER), AppState::mainWindow);
    });
    device_.ok();
    ASSERT_TRUE(device_.run());
    expectTextViewReturned();
    EXPECT_EQ(AppState::currentScreen, ScreenId::History);
  }
}

TEST_F(DialogTest, AHistoryPageIsReadAnewAtEveryOpening) {
  start();
  command(IDM_HISTORY);
  for (const char* text : {"First text.", "Second text."}) {
    std::string utf16;
    // Each ASCII character gets a zero high byte, which makes it UTF-16 little endian: the 11
    // characters of "First text." become 22 bytes. There is no byte-order mark, so this also
    // covers a file without one.
    for (const char* c = text; *c; ++c) utf16 += std::string{*c, '\0'};
    // Overwrites the file while the program is running. A page kept from the first opening would
    // show "First text." again on the second turn and fail.
    writeContent("history1.ru", utf16);
    PostMessage(AppState::mainWindow, WM_COMMAND, IDM_HISTORY_PAGE1, 0);
    device_.then([&] {
      std::string expected(text);
      EXPECT_EQ(joined(AppState::textView.lines), std::u16string(expected.begin(), expected.end()));
    });
    device_.ok();
    ASSERT_TRUE(device_.run());
  }
}

struct BadPage {
  const char* what;
  std::string bytes;  // of history1.ru
  bool write;
  int lines;  // at least this many; 0: exactly none
};

// Whatever the history file holds, the page opens (empty or partial), pages and closes.
TEST_F(DialogTest, BadHistoryFilesOpenAnEmptyOrPartialPage) {
  std::string big = "\xFF\xFE";
  // Grows to 1,048,576 bytes, two for each character, with a line break after every twelfth word.
  // That is about 76,000 words and over 6,000 breaks, far above the 1000 lines expected below, so
  // the reader may stop early and still pass.
  for (int i = 0; big.size() < (1u << 20); ++i)
    for (char c : "word" + std::to_string(i % 50) + (i % 12 == 11 ? "\r\n" : " "))
      big += std::string{c, '\0'};
  std::string noise;
  // A fixed pattern, so a failure can be repeated. As 251 is prime, the values run through 0 to
  // 250 in mixed order (0, 138, 25 and so on), which includes zero bytes and the high bytes of
  // surrogates. The odd count of 5001 leaves the last byte without a partner.
  for (int i = 0; i < 5001; ++i) noise += char((i * 7919) % 251);
  // The odd-length bytes need an explicit length because they contain a NUL. The literal is split
  // after \xFE because a hex escape would otherwise take in the A that follows.
  const BadPage cases[] = {
      {"missing", "", false, 0},
      {"empty", "", true, 0},
      {"odd number of bytes",
       std::string("\xFF\xFE"
                   "A\0B",
                   5),
       true, 1},
      {"UTF-8, not UTF-16", "\xD0\x9F\xD1\x80\xD0\xB8 text", true, 1},
      {"noise with surrogates and NULs", noise, true, 1},
      {"1 MB", big, true, 1000},
  };
  start();
  command(IDM_HISTORY);
  for (const BadPage& c : cases) {
    // The fixture has written this file already, so it has to go first or the "missing" case would
    // show the fixture's text. Removing a file that does not exist is no error.
    std::filesystem::remove(std::filesystem::path(session_.content()) / "data" / "history1.ru");
    if (c.write) writeContent("history1.ru", c.bytes);
    PostMessage(AppState::mainWindow, WM_COMMAND, IDM_HISTORY_PAGE1, 0);
    device_.then([&] {
      ASSERT_NE(textPageDialog(), nullptr) << c.what;
      if (c.lines == 0)
        EXPECT_EQ(AppState::textView.lineCount(), 0) << c.what;
      else
        EXPECT_GE(AppState::textView.lineCount(), c.lines) << c.what;
    });
    // Three page-downs, pressed on the empty pages too, where there is nothing to move to.
    for (int i = 0; i < 3; ++i) device_.key(VK_DOWN);
    device_.ok();
    ASSERT_TRUE(device_.run()) << c.what;
    expectTextViewReturned();
  }
}

struct FirstLine {
  int row;  // in the day list of 18 June
  const char16_t* line;
};

TEST_F(DialogTest, AnEventPageStartsWithItsDateLineThenAnEmptyLine) {
  useTestEvents();
  start();
  command(IDM_PROGRAM);
  // Rows follow the order of the file, not the time: the 09:05 event comes last, as row 2. The
  // event without a time keeps the space after the month.
  for (FirstLine c : {FirstLine{0, u"18 июня 10:00-10:45\r"}, FirstLine{1, u"18 июня \r"},
                      FirstLine{2, u"18 июня 09:05-10:30\r"}}) {
    // Scrolls the list so that the third event can be tapped: after the key it is the second
    // visible row, hence row 1 in the tap below.
    if (c.row == 2) device_.key(VK_DOWN);
    tapDayRow(c.row == 2 ? 1 : c.row);
    device_.then([&] {
      ASSERT_NE(textPageDialog(), nullptr) << c.row;
      ASSERT_GE(AppState::textView.lineCount(), 3);
      // A line keeps its \r but not the \n. The text "18 июня 10:00-10:45\r\n\r\nTimed text."
      // therefore gives the date with \r, a lone \r and then the long text, which is why at least
      // three lines are required.
      EXPECT_EQ(AppState::textView.lines[0], c.line);
      EXPECT_EQ(AppState::textView.lines[1], u"\r");
    });
    device_.ok();
    ASSERT_TRUE(device_.run());
    expectTextViewReturned();
    EXPECT_EQ(AppState::currentScreen, ScreenId::Program);
  }
}

TEST_F(DialogTest, ALongTextPagesWithTheArrowKeysAndScrollsWithADrag) {
  useTestEvents();
  start();
  command(IDM_PROGRAM);
  // The second day, 19 June, whose single event carries the long text, so it is row 0.
  command(IDM_DAY1 + 1);
  tapDayRow(0);
  // Declared outside the steps because the first one fills them, once the dialog is open, and the
  // later ones read them during the same run().
  RECT view{};
  int pageLines = 0;
  device_.then([&] {
    ASSERT_NE(textPageDialog(), nullptr);
    view = windowRect(AppState::textView.window);
    pageLines = AppState::textView.visibleLines();
    // With more than three pages, two page-downs end on a full page and are not cut short by the
    // end of the text.
    ASSERT_GT(AppState::textView.lineCount(), 3 * pageLines);
    EXPECT_EQ(AppState::textView.topLine, 0);
  });
  device_.key(VK_DOWN);
  device_.key(VK_DOWN);
  device_.then([&] { EXPECT_EQ(AppState::textView.topLine, 2 * pageLines); });
  device_.key(VK_UP);
  device_.then([&] {
    EXPECT_EQ(AppState::textView.topLine, pageLines);
    // Down by three lines' height: three lines further on.
    int x = (view.left + view.right) / 2, y = view.top + 10;
    // Queued from inside a running step; the check that follows relies on its being played before
    // the next step. The two extra pixels put the distance just over three lines and well short of
    // a fourth.
    device_.drag(x, y, x, y + 3 * AppState::textView.lineHeight + 2);
  });
  device_.then([&] {
    EXPECT_EQ(AppState::textView.topLine, pageLines + 3);
    // The two messages are handled in the order posted. Valid lines end at lineCount() - 1, so the
    // second asks for one too many, and topLine must still hold the 5 of the first.
    PostMessage(textPageDialog(), WM_SETTOPROW, 5, 0);
    PostMessage(textPageDialog(), WM_SETTOPROW, WPARAM(AppState::textView.lineCount()), 0);
  });
  device_.then([&] { EXPECT_EQ(AppState::textView.topLine, 5) << "a line past the text is ignored"; });
  device_.ok();
  ASSERT_TRUE(device_.run());
  expectTextViewReturned();
}

TEST_F(DialogTest, APlaceListsItsEventsAndAnEventPageOpensOverIt) {
  useTestEvents();
  start();
  command(IDM_MAP);
  const Place* square = EventCatalog::instance()->findPlace(1);
  ASSERT_NE(square, nullptr);
  AppState::mapView.centreOn(square->x, square->y);
  // Read back after centring, so the tap is right wherever the view came to rest. The values are
  // compared again at the end, to show that opening and closing the dialogs did not move the map.
  int offsetX = AppState::mapView.offsetX(), offsetY = AppState::mapView.offsetY();
  RECT map = windowRect(AppState::mapView.window);
  device_.tap(map.left + square->x - offsetX, map.top + square->y - offsetY);
  HWND place = nullptr;
  device_.then([&] {
    place = placeDialog();
    ASSERT_NE(place, nullptr);
    EXPECT_EQ(AppState::placeName, u"Square");
    // Events 1 and 2 name place 1; event 3 names the unknown place 9 and event 4 names place 2.
    EXPECT_EQ(AppState::placeEventIds, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(GetParent(AppState::placeCloseButton.window), place);
    RECT close = windowRect(AppState::placeCloseButton.window);
    EXPECT_EQ(close.left, AppState::screenWidth - 30);
    RECT list = windowRect(AppState::placeEventList.window);
    device_.tap(list.left + 30, list.top + AppState::placeEventList.itemHeight + 50);  // the second event
  });
  device_.then([&] {
    HWND page = textPageDialog();
    ASSERT_NE(page, nullptr);
    EXPECT_NE(page, place);
    EXPECT_EQ(GetWindow(page, GW_OWNER), place) << "the event page is owned by the place dialog";
    EXPECT_FALSE(IsWindowEnabled(place));
    EXPECT_EQ(runningDialogs(), 2);
    EXPECT_EQ(AppState::textView.lines[0], u"18 июня \r");
    // Event 1 has a time and the open page's event 2 has none, so a stray message that got through
    // would change the first line or raise the dialog count to 3.
    PostMessage(place, WM_SHOWEVENT, 1, 0);  // stray: no second page
  });
  // Gives the posted message time to be handled; without it the next checks could pass merely
  // because nothing had happened yet.
  device_.wait(10);
  device_.then([&] {
    EXPECT_EQ(runningDialogs(), 2);
    EXPECT_EQ(AppState::textView.lines[0], u"18 июня \r");
  });
  device_.ok();
  device_.then([&] {
    EXPECT_EQ(placeDialog(), place) << "closing the page returns to the place dialog";
    EXPECT_TRUE(IsWindowEnabled(place));
    EXPECT_EQ(runningDialogs(), 1);
  });
  device_.ok();
  ASSERT_TRUE(device_.run());
  expectTextViewReturned();
  EXPECT_EQ(GetParent(AppState::placeEventList.window), nullptr);
  EXPECT_FALSE(IsWindowVisible(AppState::placeEventList.window));
  EXPECT_EQ(GetParent(AppState::placeCloseButton.window), nullptr);
  EXPECT_EQ(AppState::currentScreen, ScreenId::Map);
  EXPECT_EQ(AppState::mapView.offsetX(), offsetX);
  EXPECT_EQ(AppState::mapView.offsetY(), offsetY);
}

struct PlaceCase {
  WPARAM placeId;
  const char16_t* title;
};

TEST_F(DialogTest, APlaceWithoutEventsOrUnknownHasAnEmptyList) {
  useTestEvents();
  start();
  command(IDM_MAP);
  for (PlaceCase c : {PlaceCase{3, u"Empty yard"}, PlaceCase{77, u"Strange place"}}) {
    PostMessage(AppState::mainWindow, WM_SHOWPLACE, c.placeId, 0);
    device_.then([&] {
      ASSERT_NE(placeDialog(), nullptr);
      EXPECT_EQ(AppState::placeName, c.title);
      EXPECT_TRUE(AppState::placeEventIds.empty());
      EXPECT_EQ(AppState::placeEventList.itemCount, 0);
      RECT list = windowRect(AppState::placeEventList.window);
      device_.tap(list.left + 30, list.top + 50);  // no row: nothing opens
    });
    // A step of its own, so that the tap queued in the step before has been played. The one dialog
    // counted is the place dialog itself.
    device_.then([] { EXPECT_EQ(runningDialogs(), 1); });
    device_.ok();
    ASSERT_TRUE(device_.run());
    EXPECT_EQ(runningDialogs(), 0);
  }
}

TEST_F(DialogTest, AnEventWhosePlaceIsUnknownOpensItsPageButNoMap) {
  useTestEvents();
  start();
  command(IDM_PROGRAM);
  // Event 3 names place 9, which the list of places lacks. The message is sent, so the screen can
  // be checked on the next line.
  SendMessage(AppState::mainWindow, WM_SHOWEVENTPLACE, 3, 0);
  EXPECT_EQ(AppState::currentScreen, ScreenId::Program);
  PostMessage(AppState::mainWindow, WM_SHOWEVENT, 3, 0);
  device_.then([] { EXPECT_EQ(AppState::textView.lines.at(0), u"18 июня 09:05-10:30\r"); });
  // Already in the queue behind the first message when run() starts. No ok is queued, so the page
  // of event 3 is closed by the end of the input.
  PostMessage(AppState::mainWindow, WM_SHOWEVENT, 999, 0);
  ASSERT_TRUE(device_.run());
  expectTextViewReturned();
}

// While a dialog runs, a stray language command, key or dialog message posted to the main window
// changes nothing: the dialog never shows the old language over a screen of the new one.
TEST_F(DialogTest, StrayMessagesToTheMainWindowWaitForNoDialog) {
  start();
  command(IDM_PROGRAM);
  PostMessage(AppState::mainWindow, WM_COMMAND, IDM_ABOUT, 0);
  // Posted from inside the dialog's run, so the messages reach the main window while it is
  // disabled. Event 101 and place 1 both exist in the fixture content, so a missing entry cannot
  // be why no second dialog opens.
  device_.then([] {
    HWND main = AppState::mainWindow;
    ASSERT_EQ(runningDialogs(), 1);
    PostMessage(main, WM_COMMAND, IDM_LANG_ENG, 0);
    PostMessage(main, WM_COMMAND, IDM_MAP, 0);
    PostMessage(main, WM_KEYUP, VK_RIGHT, 0);
    PostMessage(main, WM_SHOWEVENT, 101, 0);
    PostMessage(main, WM_SHOWPLACE, 1, 0);
  });
  device_.wait(10);
  device_.then([] {
    EXPECT_EQ(AppState::language, 0);
    EXPECT_EQ(AppState::currentScreen, ScreenId::Program);
    EXPECT_EQ(AppState::currentDay, 0);
    EXPECT_EQ(runningDialogs(), 1) << "no second dialog";
  });
  device_.ok();
  ASSERT_TRUE(device_.run());
  EXPECT_EQ(runningDialogs(), 0);
  command(IDM_LANG_ENG);
  EXPECT_EQ(AppState::language, 1) << "with the dialog closed the switch works";
}

// Dialogs still open when the input ends are closed innermost first, and the main window after them.
TEST_F(DialogTest, OpenDialogsCloseInnermostFirstWhenTheInputEnds) {
  useTestEvents();
  start();
  command(IDM_MAP);
  PostMessage(AppState::mainWindow, WM_SHOWPLACE, 1, 0);
  // Posted to the place dialog and not to the main window, so the event page is nested over it and
  // two dialogs are open when the input runs out.
  device_.then([] { PostMessage(GetParent(AppState::placeEventList.window), WM_SHOWEVENT, 1, 0); });
  device_.then([] { EXPECT_EQ(runningDialogs(), 2); });
  ASSERT_TRUE(device_.run());
  EXPECT_EQ(runningDialogs(), 0);
  EXPECT_TRUE(IsWindow(AppState::mainWindow));
  expectTextViewReturned();
  EXPECT_EQ(GetParent(AppState::placeEventList.window), nullptr);
}

// ---- Bad history files -------------------------------------------------------------------------

struct HistoryFile {
  const char* what;
  std::string bytes;
  std::u16string text;  // read back; missing: the file is not written
  bool write = true;
};

TEST(HistoryFileTest, BadFilesGiveAnEmptyOrPartialText) {
  // Bytes pair up low byte first, so "ab" (61 62) is the single character 6261. A lone last byte
  // counts as a character with a zero high byte, as the B does. The byte-order mark is still in
  // the text read here, though the dialog does not show it.
  const HistoryFile cases[] = {
      {"missing", "", u"", false},
      {"empty", "", u""},
      {"one byte", "A", u"A"},
      {"odd number of bytes",
       std::string("\xFF\xFE"
                   "A\0B",
                   5),
       u"\uFEFFAB"},
      {"not UTF-16 (UTF-8)", "ab", u"\u6261"},
      {"a NUL inside", std::string("A\0\0\0B\0", 6), std::u16string(u"A\0B", 3)},
  };
  support::TempFolder folder;
  for (const HistoryFile& c : cases) {
    std::string path = folder / c.what;
    if (c.write) folder.write(c.what, c.bytes);
    // Widens byte by byte, which is right for ASCII paths only.
    std::u16string device(path.begin(), path.end());
    EXPECT_EQ(readHistoryPage(device.c_str()), c.text) << c.what;
  }
}

TEST(HistoryFileTest, AFileLongerThanTheLimitShowsItsBeginning) {
  support::TempFolder folder;
  // Six bytes over the limit, all the same: each pair 61 61 reads as U+6161, and the result must
  // stop at half the limit in characters.
  std::string bytes(kHistoryFileLimit + 6, 'a');
  std::string path = folder.write("huge", bytes);
  std::u16string device(path.begin(), path.end());
  std::u16string text = readHistoryPage(device.c_str());
  EXPECT_EQ(text.size(), kHistoryFileLimit / 2);
  EXPECT_EQ(text.front(), u'\u6161');
}

struct EventLine {
  Event event;
  std::u16string text;
};

// Always on day 19. The hours and minutes are set even without hasTime, so a case can show that
// they are then ignored.
Event event(bool hasTime, int sh, int sm, int eh, int em, const char16_t* full) {
  Event e;
  e.day = 19;
  e.hasTime = hasTime;
  e.startHour = sh, e.startMinute = sm, e.endHour = eh, e.endMinute = em;
  e.fullInfo = full;
  return e;
}

TEST(EventPageTextTest, TheDateLineThenAnEmptyLineThenTheLongText) {
  // Hours and minutes are padded to two digits, 9 and 5 giving 09:05. The third case has the same
  // times but hasTime false, and only the space after the month remains.
  const EventLine cases[] = {
      {event(true, 9, 5, 10, 30, u"Text."), u"19 June 09:05-10:30\r\n\r\nText."},
      {event(true, 18, 0, 23, 45, u"T"), u"19 June 18:00-23:45\r\n\r\nT"},
      {event(false, 9, 5, 10, 30, u"Text."), u"19 June \r\n\r\nText."},
      {event(false, 0, 0, 0, 0, u""), u"19 June \r\n\r\n"},
  };
  for (const EventLine& c : cases) EXPECT_EQ(eventPageText(c.event, u"June"), c.text);
  // The date line holds at most 199 characters; a longer month word is cut there.
  std::u16string month(300, u'm');
  // "19 " takes 3 of the 199 characters and leaves 196 for the month. The space after the month
  // and one of the two line breaks fall to the cut, so a single \r\n stands before the X.
  std::u16string text = eventPageText(event(false, 0, 0, 0, 0, u"X"), month.c_str());
  EXPECT_EQ(text, u"19 " + month.substr(0, 196) + u"\r\nX");
}

}  // namespace
}  // namespace apptest
