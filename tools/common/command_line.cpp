// The tools' shared command line: options from each tool's table, the help and version answers, and
// usage errors that name the argument.
#include "tools/common/command_line.h"

#include <algorithm>
#include <cstdio>

#include "quellar_version.h"

namespace toolargs {

namespace {

// Reads argv against a tool's option table and answers help, version and mistakes itself, so a
// tool goes on only when parse() returns no exit code. parse() passes over the arguments once;
// readOption() stores each option, may advance the shared index to take a value, and hands back a
// problem as text for usageError() to print. Help and version are answered after the whole pass,
// so a bad option anywhere before "--" wins over them, while they win over a wrong number of
// operands.
constexpr Option kCommon[] = {{"--help", nullptr, "show this help and exit"},
                              {"--version", nullptr, "show the version and exit"}};

const Option* findOption(const Tool& tool, const std::string& name) {
  // The tool's table comes first, so its entry wins over a common one of the same name.
  for (const Option& o : tool.options)
    if (name == o.name) return &o;
  for (const Option& o : kCommon)
    if (name == o.name) return &o;
  return nullptr;
}

std::string usageLine(const Tool& tool) {
  std::string line = std::string("Usage: ") + tool.name + " ";
  // Each line break in the synopsis starts an alternative form with the tool's name repeated.
  for (const char* s = tool.synopsis; *s; ++s) {
    line += *s;
    if (*s == '\n') line += std::string("  or:  ") + tool.name + " ";
  }
  return line + "\n";
}

std::string optionLine(const Option& o) {
  std::string left = std::string("  ") + o.name + (o.value ? std::string(" ") + o.value : "");
  // Help texts start at column 26, or two blanks after a longer left part.
  left.resize(std::max<size_t>(left.size() + 2, 26), ' ');
  return left + o.help + "\n";
}

// Reads one "--name[=value]" argument, taking the value from the next argument when it needs one.
bool readOption(const Tool& tool, int argc, char** argv, int& i, Arguments& out, std::string& problem) {
  std::string arg = argv[i], value;
  // Only the first "=" splits, so "--x=a=b" has the value "a=b".
  size_t eq = arg.find('=');
  bool inline_ = eq != std::string::npos;
  if (inline_) {
    value = arg.substr(eq + 1);
    arg = arg.substr(0, eq);
  }
  const Option* option = findOption(tool, arg == "-h" ? "--help" : arg);
  if (!option) return problem = "unknown option '" + arg + "'", false;
  if (!option->value) {
    if (inline_) return problem = "option '" + arg + "' takes no value", false;
    // Stored even without a value, so value() does not return the fallback.
    out.values[option->name] = "";
    return true;
  }
  if (!inline_) {
    if (i + 1 >= argc) return problem = "option '" + arg + "' needs a value (" + option->value + ")", false;
    // The next argument is taken whatever it looks like, even "--".
    value = argv[++i];
  }
  out.values[option->name] = value;
  return true;
}

}  // namespace

std::string Arguments::value(const std::string& name, const std::string& fallback) const {
  auto it = values.find(name);
  return it == values.end() ? fallback : it->second;
}

std::string helpText(const Tool& tool) {
  std::string text = usageLine(tool) + tool.description + "\n\nOptions:\n";
  for (const Option& o : tool.options) text += optionLine(o);
  for (const Option& o : kCommon) text += optionLine(o);
  if (*tool.epilogue) text += std::string("\n") + tool.epilogue + "\n";
  return text;
}

int usageError(const Tool& tool, const std::string& problem) {
  std::fprintf(stderr, "%s: %s\n%sTry '%s --help' for more information.\n", tool.name, problem.c_str(),
               usageLine(tool).c_str(), tool.name);
  return kExitUsage;
}

std::optional<int> parse(const Tool& tool, int argc, char** argv, Arguments& out) {
  out = Arguments();
  bool options = true;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (options && arg == "--") {
      options = false;
      continue;
    }
    // A lone "-" is an operand.
    if (options && arg.size() > 1 && arg[0] == '-') {
      std::string problem;
      if (!readOption(tool, argc, argv, i, out, problem)) return usageError(tool, problem);
      continue;
    }
    out.operands.push_back(arg);
  }
  if (out.has("--help")) {
    std::fputs(helpText(tool).c_str(), stdout);
    return kExitOk;
  }
  if (out.has("--version")) {
    std::printf("%s (Quellar) %s\n", tool.name, QUELLAR_VERSION);
    return kExitOk;
  }
  if (out.operands.size() < tool.minOperands)
    return usageError(tool, out.operands.empty() ? std::string("missing operand")
                                                 : "missing operand after '" + out.operands.back() + "'");
  // Names the first surplus operand: with a maximum of 2, the one at index 2.
  if (out.operands.size() > tool.maxOperands)
    return usageError(tool, "unexpected argument '" + out.operands[tool.maxOperands] + "'");
  return std::nullopt;
}

}  // namespace toolargs
