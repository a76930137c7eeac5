// A tool's output folder: replaced only when empty or an earlier output of the same tool (by its
// manifest), and a file of anyone else's is named, never deleted.
#include "tools/common/output_folder.h"

#include <gtest/gtest.h>
#include <filesystem>

#include <fstream>
#include <functional>

#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
// The manifest's file name is this name after a dot, and the expected messages below spell it out,
// so a change here has to be made there too.
constexpr const char* kTool = "quellar-test";

// A finished output of the tool, made beside out and moved into its place.
bool publish(const std::string& out, const char* text) {
  std::string made = toolfile::folderBeside(out, "new");
  fs::create_directories(made + "/en");
  // The unnamed stream closes at the end of the statement, so the text is on disk before the
  // manifest is written.
  std::ofstream(made + "/index.html") << text;
  std::ofstream(made + "/en/page.html") << text;
  std::string message;
  // The order matters: the manifest has to be in the folder before it is moved into place. A
  // message counts as failure here because an install can succeed and still report files it kept.
  return toolfile::writeManifest(made, kTool) && toolfile::installFolder(made, out, kTool, message) &&
         message.empty();
}

TEST(OutputFolder, AnEarlierOutputIsReplacedAndAnythingElseRefusedByName) {
  support::TempFolder folder;
  const std::string out = folder.host("site");
  // An empty answer means that the folder may be replaced; otherwise the answer is the reason for
  // refusing.
  EXPECT_EQ(toolfile::whyNotReplaceable(out, kTool), "") << "a missing folder";
  fs::create_directories(out);
  EXPECT_EQ(toolfile::whyNotReplaceable(out, kTool), "") << "an empty folder";
  ASSERT_TRUE(publish(out, "one"));
  EXPECT_EQ(toolfile::whyNotReplaceable(out, kTool), "") << "an earlier output";
  ASSERT_TRUE(publish(out, "two"));
  EXPECT_EQ(support::readText(out + "/en/page.html"), "two");
  EXPECT_NE(toolfile::whyNotReplaceable(out, "quellar-other")
                .find(" and is not an earlier output of quellar-other; give a new or empty folder"),
            std::string::npos);

  // The cases share one output folder, so each undo must put back exactly what its make changed,
  // or the next case would be refused for the wrong file.
  const struct {
    const char* change;
    std::function<void()> make, undo;
    // The path relative to the output folder as the message shows it: a folder ends in a slash,
    // and a newline appears as \x0A so that the message stays on one line.
    std::string named;
  } cases[] = {
      {"a file added", [&] { std::ofstream(out + "/en/mine.txt") << "mine"; },
       [&] { fs::remove(out + "/en/mine.txt"); }, "en/mine.txt"},
      {"a folder added", [&] { fs::create_directories(out + "/drafts"); },
       [&] { fs::remove(out + "/drafts"); }, "drafts/"},
      {"a listed file become a link",
       [&] {
         // The name is still in the manifest, so a check by name alone would let the link pass.
         fs::remove(out + "/index.html");
         fs::create_symlink("/etc/passwd", out + "/index.html");
       },
       [&] {
         fs::remove(out + "/index.html");
         std::ofstream(out + "/index.html") << "two";
       },
       "index.html"},
      {"a control character in a name", [&] { std::ofstream(out + "/a\nb") << ""; },
       [&] { fs::remove(out + "/a\nb"); }, "a\\x0Ab"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.change);
    c.make();
    std::string why = toolfile::whyNotReplaceable(out, kTool);
    EXPECT_NE(why.find(out + ": holds " + c.named + ", which quellar-test did not write"), std::string::npos)
        << why;
    c.undo();
  }
  // Proves that the refusals came from the changes alone and that every undo worked.
  EXPECT_EQ(toolfile::whyNotReplaceable(out, kTool), "");

  // The manifest copied into a folder of other files does not make it an output of the tool.
  const std::string mine = folder.host("mine");
  fs::create_directories(mine);
  std::ofstream(mine + "/letter.txt") << "keep me";
  fs::copy_file(out + "/.quellar-test", mine + "/.quellar-test");
  EXPECT_NE(toolfile::whyNotReplaceable(mine, kTool).find("holds letter.txt"), std::string::npos);

  std::ofstream(folder.host("plain")) << "x";
  EXPECT_EQ(toolfile::whyNotReplaceable(folder.host("plain"), kTool),
            folder.host("plain") + ": exists and is not a folder");
}

TEST(OutputFolder, AFileAddedAfterTheCheckIsKeptBesideTheNewOutput) {
  support::TempFolder folder;
  const std::string out = folder.host("site");
  ASSERT_TRUE(publish(out, "one"));
  // Added after the manifest was written, so it is not listed there. Calling installFolder without
  // asking whyNotReplaceable first stands for a file that arrives between the two.
  std::ofstream(out + "/en/late.txt") << "late";
  std::string made = toolfile::folderBeside(out, "new");
  // Written without create_directories, unlike in publish, so this relies on folderBeside having
  // created the folder; a stream that cannot open its file would fail silently.
  std::ofstream(made + "/index.html") << "two";
  std::string message;
  ASSERT_TRUE(toolfile::writeManifest(made, kTool));
  ASSERT_TRUE(toolfile::installFolder(made, out, kTool, message));
  EXPECT_EQ(support::readText(out + "/index.html"), "two");
  ASSERT_NE(message.find("kept in "), std::string::npos) << message;
  // The 8 is the length of "kept in ". Everything after it is taken as the path, so the message
  // must end with the folder's name.
  std::string kept = message.substr(message.find("kept in ") + 8);
  EXPECT_EQ(support::readText(kept + "/en/late.txt"), "late");
  EXPECT_FALSE(fs::exists(kept + "/en/page.html")) << "what the tool wrote goes";
}

}  // namespace
