// Every program keeps the same command-line conventions: --help on standard output with exit code 0,
// listing its options; --version with the project's version; wrong usage names the argument and exits
// with 2; bad input exits with 1 and names the file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quellar_version.h"
#include "tests/tools/tool_run.h"

namespace {

using testtools::quote;

struct Program {
  std::string path;
  std::vector<std::string> options;   // each must be listed by --help
  std::vector<std::string> badInput;  // arguments naming /nonexistent
};

std::vector<Program> programs() {
  const std::string out = testing::TempDir() + "/conventions-out";
  return {
      {std::string(QUELLAR_BINARY_DIR) + "/app/quellar",
       {"--display", "--content", "--zoom", "--fullscreen", "--headless", "--config"},
       {"--headless", "--content", "/nonexistent"}},
      {testtools::tool("quellar-lint"), {"--display", "--format"}, {"/nonexistent"}},
      {testtools::tool("quellar-tour"), {"--display", "--events"}, {"/nonexistent", out}},
      {testtools::tool("quellar-web"), {}, {"/nonexistent", out}},
      {testtools::tool("quellar-posters"), {}, {"/nonexistent", out}},
      {testtools::tool("quellar-pack"), {"--machine", "--list"}, {"--list", "/nonexistent"}},
      {testtools::tool("quellar-map"), {}, {"/nonexistent", out + ".png"}},
      {testtools::tool("quellar-publish"), {"--rollback", "--display"}, {"/nonexistent", out + "-live"}},
  };
}

// Standard output alone, and the exit code.
testtools::Run standardOutput(const std::string& program, const std::vector<std::string>& args) {
  std::string command = quote(program);
  for (const std::string& a : args) command += " " + quote(a);
  return testtools::run("sh", {"-c", command + " 2>/dev/null"});
}

std::string nameOf(const std::string& path) {
  return path.substr(path.rfind('/') + 1);
}

TEST(CommandLine, EveryProgramKeepsTheConventions) {
  for (const Program& p : programs()) {
    const std::string name = nameOf(p.path);
    SCOPED_TRACE(name);
    testtools::Run help = standardOutput(p.path, {"--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_EQ(help.out.rfind("Usage: " + name + " ", 0), 0u) << help.out;
    for (const std::string& option : p.options) EXPECT_NE(help.out.find("  " + option), std::string::npos);
    EXPECT_NE(help.out.find("--version"), std::string::npos);

    testtools::Run version = standardOutput(p.path, {"--version"});
    EXPECT_EQ(version.code, 0);
    EXPECT_EQ(version.out, name + " (Quellar) " + QUELLAR_VERSION + "\n");

    testtools::Run wrong = testtools::run(p.path, {"--no-such-option"});
    EXPECT_EQ(wrong.code, 2);
    EXPECT_NE(wrong.out.find("--no-such-option"), std::string::npos) << wrong.out;

    testtools::Run bad = testtools::run(p.path, p.badInput);
    EXPECT_EQ(bad.code, 1) << bad.out;
    EXPECT_NE(bad.out.find("/nonexistent"), std::string::npos) << bad.out;
  }
}

}  // namespace
