// quellar-lint: checks a content folder before it goes to a device, and reports every problem as
// "file:line:col: error|warning: message" (or JSON lines). Exit codes: 0 clean, 1 problems, 2 wrong usage.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/lint/content_lint.h"

namespace {

constexpr int kClean = 0, kProblems = 1, kUsage = 2;

constexpr char kUsageText[] =
    "usage: quellar-lint [--display qvga|vga|wvga|kiosk|totem|WxH@DPI] [--format text|json] DIR\n"
    "Checks the content folder DIR (resources.dat, data.map, data/) for the screen it is made for\n"
    "(default vga) and reports every problem as file:line:col: error|warning: message.\n";

int usage(const std::string& problem) {
  if (!problem.empty()) std::fprintf(stderr, "quellar-lint: %s\n", problem.c_str());
  std::fputs(kUsageText, stderr);
  return kUsage;
}

struct Arguments {
  std::string folder;
  std::string display = "vga";
  bool json = false;
};

// Options as "--name value" or "--name=value"; false with the problem.
bool parseArguments(const std::vector<std::string>& args, Arguments& out, std::string& problem) {
  for (size_t i = 0; i < args.size(); ++i) {
    std::string arg = args[i], value;
    size_t eq = arg.find('=');
    if (arg.starts_with("--") && eq != std::string::npos) {
      value = arg.substr(eq + 1);
      arg = arg.substr(0, eq);
    } else if ((arg == "--display" || arg == "--format") && i + 1 < args.size()) {
      value = args[++i];
    }
    if (arg == "--display") {
      out.display = value;
    } else if (arg == "--format") {
      if (value != "text" && value != "json") return problem = "--format: expected text or json", false;
      out.json = value == "json";
    } else if (arg.starts_with("-") || !out.folder.empty()) {
      return problem = "unexpected argument '" + args[i] + "'", false;
    } else {
      out.folder = arg;
    }
  }
  if (out.folder.empty()) return problem = "no content folder given", false;
  return true;
}

std::string counted(size_t n, const std::string& what) {
  return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    std::fputs(kUsageText, stdout);
    return kClean;
  }
  Arguments arguments;
  std::string problem;
  lint::DisplayProfile profile;
  if (!parseArguments(args, arguments, problem) || !lint::parseDisplay(arguments.display, profile, problem))
    return usage(problem);
  std::error_code ec;
  if (!std::filesystem::is_directory(arguments.folder, ec))
    return usage(arguments.folder + " is not a folder");
  lint::Findings findings = lint::lintContent(arguments.folder, arguments.display, profile);
  for (const lint::Finding& f : findings.all()) {
    std::string line =
        arguments.json ? lint::formatJson(f, arguments.folder) : lint::formatText(f, arguments.folder);
    std::puts(line.c_str());
  }
  std::fflush(stdout);  // the findings before the summary, also when both go to one terminal
  if (!arguments.json)
    std::fprintf(stderr, "quellar-lint: %s for %s: %s, %s\n", arguments.folder.c_str(),
                 profile.name().c_str(), counted(findings.count(lint::Severity::Error), "error").c_str(),
                 counted(findings.count(lint::Severity::Warning), "warning").c_str());
  return findings.empty() ? kClean : kProblems;
}
