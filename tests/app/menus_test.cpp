// The menu soft key's two pop-up menus and the language switch, through the input script: the short
// menu on Main, the full one elsewhere, the check mark moving and every caption changing.
#include <gtest/gtest.h>

#include "tests/app/program_run.h"
#include "tests/app/window_tree.h"

namespace apptest {
namespace {

using Texts = std::vector<std::string>;

// Opens the full menu's language submenu (its fifth item, four up from the bottom).
constexpr const char* kOpenLanguages = "softkey right\nkey up\nkey up\nkey up\nkey up\nkey right\n";

// One run records both menus. Each tree is written while its pop-up is open, and the escape closes
// the short menu before the tap opens the history screen.
TEST(Menus, ShortOnMainFullElsewhere) {
  ProgramSession session(kQvga);
  ToolRun run =
      session.run("wait 5000\nsoftkey right\nwindows " + session.out("short.json") +
                  "\nkey escape\ntap 120 130\nsoftkey right\nwindows " + session.out("full.json") + "\n");
  ASSERT_EQ(run.code, 0) << run.output;
  EXPECT_EQ(WindowTree(session.out("short.json")).menuItems(),
            (Texts{"Язык", "Контакты", "О программе", "Выход"}));
  WindowTree full(session.out("full.json"));
  EXPECT_EQ(full.screen(), "history");
  EXPECT_EQ(full.menuItems(),
            (Texts{"История", "Программа", "Карта", "-", "Язык", "Контакты", "О программе", "Выход"}));
}

// One language choice and what the window trees must show after it.
struct Switch {
  const char* keys;  // in the open language submenu, from its first item
  Texts languages;   // the submenu afterwards, the checked item marked
  Texts fullMenu;
  const char* softKey;
  const char* historyPage1;  // the first history page button's caption
};

TEST(Menus, ALanguageSwitchMovesTheCheckAndChangesEveryCaption) {
  // The rows run in one program, so each starts from the language the row before left: Russian,
  // then English, German and Russian again. No row picks the language already set, so the check
  // mark has to move each time.
  const Switch switches[] = {
      {"key down\nkey return",
       {"Русский", "*English", "Deutsch"},
       {"History", "Programme", "Map", "-", "Language", "Contacts", "About", "Exit"},
       "Menu",
       "Founding"},
      {"key down\nkey down\nkey return",
       {"Русский", "English", "*Deutsch"},
       {"Geschichte", "Programm", "Karte", "-", "Sprache", "Kontakte", "Über", "Beenden"},
       "Menü",
       "Gründung"},
      {"key return",
       {"*Русский", "English", "Deutsch"},
       {"История", "Программа", "Карта", "-", "Язык", "Контакты", "О программе", "Выход"},
       "Меню",
       "Основание"},
  };
  ProgramSession session(kQvga);
  // The history screen has the full menu, and its page buttons show whether captions change on a
  // screen that is already open.
  std::string script = "wait 5000\ntap 120 130\n";
  for (size_t i = 0; i < std::size(switches); ++i) {
    std::string n = std::to_string(i);
    // Each row writes two trees: one after the choice, with the menu closed, and one with the
    // language submenu open again. The two escapes leave submenu and menu, so that the next row
    // starts with neither open.
    script += std::string(kOpenLanguages) + switches[i].keys + "\nwindows " +
              session.out("after" + n + ".json") + "\n" + kOpenLanguages + "windows " +
              session.out("menu" + n + ".json") + "\nkey escape\nkey escape\n";
  }
  ToolRun run = session.run(script);
  ASSERT_EQ(run.code, 0) << run.output;
  for (size_t i = 0; i < std::size(switches); ++i) {
    std::string n = std::to_string(i);
    WindowTree after(session.out("after" + n + ".json")), menu(session.out("menu" + n + ".json"));
    EXPECT_EQ(after.screen(), "history") << "the screen stays";
    EXPECT_EQ(after.softKeyText(), switches[i].softKey);
    EXPECT_EQ(after.control(33001)["text"].text, switches[i].historyPage1);
    EXPECT_EQ(menu.menuItems(), switches[i].fullMenu);
    EXPECT_EQ(menu.menuItems(true), switches[i].languages);
  }
}

TEST(Menus, DayAndMainCaptionsFollowTheLanguage) {
  ProgramSession session(kQvga);
  // The program stays on Main, where the short menu has four items: four ups from the bottom reach
  // the first, the language item. One down in the submenu then goes from Russian to English.
  ToolRun run =
      session.run("wait 5000\nwindows " + session.out("ru.json") +
                  "\nsoftkey right\nkey up\nkey up\nkey up\nkey up\nkey right\nkey down\nkey return\n"
                  "windows " +
                  session.out("en.json") + "\n");
  ASSERT_EQ(run.code, 0) << run.output;
  WindowTree ru(session.out("ru.json")), en(session.out("en.json"));
  EXPECT_EQ(ru.control(32781)["text"].text, "История");
  // The day buttons are not shown on Main, yet the tree holds them, so hidden captions are checked
  // too.
  EXPECT_EQ(ru.control(33010)["text"].text, "18июня");
  EXPECT_EQ(en.screen(), "main");
  EXPECT_EQ(en.control(32781)["text"].text, "History");
  EXPECT_EQ(en.control(32780)["text"].text, "Programme");
  EXPECT_EQ(en.control(32779)["text"].text, "Map");
  // Day and month are joined without a space: i = 3 reads control 33013 and expects "21June".
  for (int i = 0; i < 4; ++i) EXPECT_EQ(en.control(33010 + i)["text"].text, std::to_string(18 + i) + "June");
}

}  // namespace
}  // namespace apptest
