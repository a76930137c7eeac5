// The stored language in the registry file of the config folder: written on the first run, read back
// on the next, mended when out of range, and kept for the run when it cannot be written.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/app/program_run.h"
#include "tests/app/window_tree.h"

namespace apptest {
namespace {

constexpr const char* kHeader = "Windows Registry Editor Version 5.00\n\n";
constexpr const char* kKey = "[HKEY_LOCAL_MACHINE\\Software\\Calvorn\\Quellar]\n";

std::string storedValue(const ProgramSession& session) {
  std::string file = support::readText(session.registryFile());
  size_t at = file.find("\"Language\"=");
  return at == std::string::npos ? "" : file.substr(at, file.find('\n', at) - at);
}

// The language the main screen shows, by its history button's caption.
std::string shownLanguage(const ProgramSession& session) {
  ToolRun run = session.run("wait 5000\nwindows " + session.out("main.json") + "\n");
  EXPECT_EQ(run.code, 0) << run.output;
  std::string caption = WindowTree(session.out("main.json")).control(32781)["text"].text;
  return caption == "History" ? "en" : caption == "Geschichte" ? "ge" : caption == "История" ? "ru" : caption;
}

TEST(LanguageSetting, FirstRunStoresRussian) {
  ProgramSession session(kQvga);
  EXPECT_EQ(shownLanguage(session), "ru");
  EXPECT_NE(support::readText(session.registryFile()).find(kKey), std::string::npos);
  EXPECT_EQ(storedValue(session), "\"Language\"=dword:00000000");
}

struct Stored {
  const char* value;  // the value line as stored before the run; empty: none
  const char* shown;
  const char* after;
};

TEST(LanguageSetting, StoredValuesAndWhatTheyGive) {
  const Stored cases[] = {
      {"\"Language\"=dword:00000002", "ge", "\"Language\"=dword:00000002"},
      {"\"Language\"=dword:00000005", "en", "\"Language\"=dword:00000001"},
      {"\"Language\"=dword:ffffffff", "en", "\"Language\"=dword:00000001"},
      {"\"Language\"=hex:01,00,00,00", "en", "\"Language\"=dword:00000001"},        // another type, 4 bytes
      {"\"Language\"=hex:02,00,00,00,00,00", "ru", "\"Language\"=dword:00000000"},  // too long to read
      {"\"Other\"=dword:00000002", "ru", "\"Language\"=dword:00000000"},
  };
  for (const Stored& c : cases) {
    ProgramSession session(kQvga);
    std::ofstream(session.registryFile()) << kHeader << kKey << c.value << "\n";
    EXPECT_EQ(shownLanguage(session), c.shown) << c.value;
    EXPECT_EQ(storedValue(session), c.after) << c.value;
  }
}

TEST(LanguageSetting, ADamagedFileIsReadAsFarAsItParses) {
  ProgramSession session(kQvga);
  std::ofstream(session.registryFile())
      << kHeader << kKey << "\"Language\"=dword:00000002\n\"Broken=dwo\n[HKEY_LOC";
  EXPECT_EQ(shownLanguage(session), "ge");
}

TEST(LanguageSetting, ASwitchIsWrittenAndReadNextTime) {
  ProgramSession session(kQvga);
  ToolRun run = session.run(
      "wait 5000\nsoftkey right\nkey up\nkey up\nkey up\nkey up\nkey right\nkey down\n"
      "key down\nkey return\n");
  ASSERT_EQ(run.code, 0) << run.output;
  EXPECT_EQ(storedValue(session), "\"Language\"=dword:00000002");
  EXPECT_EQ(shownLanguage(session), "ge");
}

TEST(LanguageSetting, AConfigFolderThatCannotBeWrittenKeepsTheLanguageForTheRun) {
  ProgramSession session(kQvga);
  std::string blocked = session.out("a-file");
  std::ofstream(blocked) << "not a folder";
  session.useConfig(blocked + "/config");
  // English from the short menu's language submenu.
  ToolRun run = session.run(
      "wait 5000\nsoftkey right\nkey up\nkey up\nkey up\nkey up\nkey right\nkey down\n"
      "key return\nwindows " +
      session.out("after.json") + "\n");
  ASSERT_EQ(run.code, 0) << run.output;
  WindowTree after(session.out("after.json"));
  EXPECT_EQ(after.control(32781)["text"].text, "History");
  EXPECT_EQ(after.softKeyText(), "Menu");
  EXPECT_FALSE(std::filesystem::exists(blocked + "/config"));
}

}  // namespace
}  // namespace apptest
