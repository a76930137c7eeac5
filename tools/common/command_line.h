// The organisers' tools' command line, the same for every tool: "--name VALUE" or "--name=VALUE"
// options and operands; --help to standard output and --version, both exiting 0; wrong usage names the
// bad argument on standard error and exits 2. A tool describes itself in one Tool record and reads its
// options from the Arguments it gets back.
//
//   constexpr toolargs::Option kOptions[] = {{"--display", "PROFILE", "the screen (default vga)"}};
//   constexpr toolargs::Tool kTool = {"quellar-x", "[OPTION]... DIR", "Does x to DIR.", kOptions, 1, 1};
//   toolargs::Arguments args;
//   if (auto code = toolargs::parse(kTool, argc, argv, args)) return *code;
#pragma once

#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace toolargs {

// Exit codes of every tool.
constexpr int kExitOk = 0;
constexpr int kExitBadInput = 1;
constexpr int kExitUsage = 2;

struct Option {
  const char* name;   // "--display"
  const char* value;  // the value's name in the help ("PROFILE"); nullptr for a flag
  const char* help;   // one line
};

struct Tool {
  const char* name;         // "quellar-lint"
  const char* synopsis;     // what follows the name on the usage line; more lines after '\n'
  const char* description;  // a paragraph after the usage line
  std::span<const Option> options = {};
  size_t minOperands = 0;
  size_t maxOperands = 0;
  const char* epilogue = "";  // more paragraphs after the options ("Exit status: ...")
};

struct Arguments {
  std::map<std::string, std::string> values;  // by option name; a flag's value is empty
  std::vector<std::string> operands;

  bool has(const std::string& name) const { return values.count(name) != 0; }
  std::string value(const std::string& name, const std::string& fallback = "") const;
};

// Reads argv. Empty when the tool is to run; otherwise the code to exit with, after --help or
// --version was answered or a usage error reported.
std::optional<int> parse(const Tool& tool, int argc, char** argv, Arguments& out);

// Reports a usage problem found after parsing (a bad option value): the message naming the argument,
// then the usage line, on standard error. Answers kExitUsage.
int usageError(const Tool& tool, const std::string& problem);

// The whole --help text.
std::string helpText(const Tool& tool);

}  // namespace toolargs
