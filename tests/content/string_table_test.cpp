// StringTable: entries from the language file's layouts, the backslash-n rule, exact keys, reloads.
#include "content/string_table.h"

#include <gtest/gtest.h>

#include "tests/content/content_files.h"

namespace {

class StringTableTest : public ::testing::Test {
 protected:
  void TearDown() override { StringTable::destroyInstance(); }
  StringTable& load(const std::string& xml) {
    StringTable& table = *StringTable::instance();
    table.load(writeContentFile("lang", xml).c_str());
    return table;
  }
  static std::u16string at(StringTable& table, const char16_t* key) { return table.lookup(key); }
};

TEST_F(StringTableTest, ReadsEntriesAndAppliesTheLineBreakRule) {
  StringTable& table = load(
      "<lang>\n"
      "  <menu>  Menu  </menu>\n"
      "  <Menu>capital</Menu>\n"
      "  <about>one\\ntwo\\nthree</about>\n"
      "  <empty/>\n"
      "  <twice>first</twice><twice>second</twice>\n"
      "  <company>A &amp; B<sub>ignored</sub> tail</company>\n"
      "  <june>&#1080;&#1102;&#1085;&#1103;</june>\n"
      "</lang>");
  EXPECT_EQ(at(table, u"menu"), u"Menu");
  EXPECT_EQ(at(table, u"Menu"), u"capital");
  EXPECT_EQ(at(table, u"about"), u"one\r\ntwo\r\nthree");
  EXPECT_EQ(at(table, u"empty"), u"");
  EXPECT_EQ(at(table, u"twice"), u"second");
  EXPECT_EQ(at(table, u"company"), u"A & B");
  EXPECT_EQ(at(table, u"june"), u"\u0438\u044E\u043D\u044F");
  const char16_t* missing = u"btn_map";
  EXPECT_EQ(table.lookup(missing), missing);  // the very string passed
  EXPECT_EQ(table.lookup(u"MENU"), std::u16string(u"MENU"));
}

TEST_F(StringTableTest, FollowsTheTopNodeRule) {
  const struct {
    const char* xml;
    const char16_t* key;
    const char16_t* value;
  } cases[] = {
      {"<?xml version='1.0'?><menu>M</menu><exit>X</exit>", u"exit", u"X"},
      {"<menu>M</menu><exit>X</exit>", u"menu", u"M"},
      // A declaration and one outer element: the declaration is the top node, so the outer element is
      // the only entry and the program's keys answer themselves.
      {"<?xml version='1.0'?><lang><menu>M</menu></lang>", u"menu", u"menu"},
      {"<?xml version='1.0'?><lang><menu>M</menu></lang>", u"lang", u""},
      // A single entry alone is the top node itself, without children.
      {"<menu>M</menu>", u"menu", u"menu"},
      {"<lang><menu>AT&T</menu></lang>", u"menu", u"menu"},
      {"<lang><menu>M</menu>", u"menu", u"M"},  // missing end tag: still read
  };
  for (const auto& c : cases) {
    EXPECT_EQ(at(load(c.xml), c.key), c.value) << c.xml;
  }
}

TEST_F(StringTableTest, ReloadReplacesEverything) {
  load("<l><menu>Menü</menu><exit>Beenden</exit></l>");
  StringTable& table = load("<l><menu>Меню</menu></l>");
  EXPECT_EQ(at(table, u"exit"), u"exit");
  table.load(u"\\no\\such\\dir\\lang.ru");
  EXPECT_EQ(at(table, u"menu"), u"menu");
  StringTable::destroyInstance();
  StringTable::destroyInstance();
  EXPECT_EQ(at(*StringTable::instance(), u"menu"), u"menu");
}

}  // namespace
