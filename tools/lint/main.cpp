// quellar-lint: checks a content folder before it goes to a device, and reports every problem as
// "file:line:col: error|warning: message" (or JSON lines). Exit codes: 0 clean, 1 problems, 2 wrong usage.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/system/paths.h"
#include "tools/common/command_line.h"
#include "tools/lint/content_lint.h"

namespace {

// The default named in this help text is given again where main reads --display, so the two must
// change together.
constexpr toolargs::Option kOptions[] = {
    {"--display", "PROFILE", "qvga, vga, wvga, kiosk, totem or WxH@DPI: the screen (default vga)"},
    {"--format", "FORMAT", "text (file:line:col: message) or json (JSON lines)"}};

// Exactly one operand is asked for; main relies on that when it takes operands[0] without looking
// at the count.
constexpr toolargs::Tool kTool = {
    .name = "quellar-lint",
    .synopsis = "[OPTION]... DIR",
    .description =
        "Checks the content folder DIR (resources.dat, data.map, data/) for the screen it is made for\n"
        "and reports every problem as file:line:col: error|warning: message.",
    .options = kOptions,
    .minOperands = 1,
    .maxOperands = 1,
    .epilogue = "Exit status: 0 clean, 1 problems found or DIR unreadable, 2 wrong usage."};

// Only 1 takes the singular, so the summary reads "0 errors, 1 warning".
std::string counted(size_t n, const std::string& what) {
  return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
}

}  // namespace

int main(int argc, char** argv) {
  toolargs::Arguments args;
  // A value here is an exit code that ends the run at once; otherwise args is filled and the work
  // goes on.
  if (auto code = toolargs::parse(kTool, argc, argv, args)) return *code;
  const std::string folder = args.operands[0], display = args.value("--display", "vga");
  const std::string format = args.value("--format", "text");
  if (format != "text" && format != "json")
    return toolargs::usageError(kTool, "--format: expected text or json, not '" + format + "'");
  lint::DisplayProfile profile;
  std::string problem;
  // The options are checked before the folder is looked at, so a wrong profile is reported as
  // wrong usage even when DIR does not exist either.
  if (!lint::parseDisplay(display, profile, problem)) return toolargs::usageError(kTool, problem);
  std::error_code ec;
  // With an error code passed in, a folder that cannot be examined gives false instead of
  // throwing, and ends in the same message as a plain file.
  if (!std::filesystem::is_directory(folder, ec)) {
    std::fprintf(stderr, "quellar-lint: %s: not a folder\n", plat::printablePath(folder).c_str());
    return toolargs::kExitBadInput;
  }
  const bool json = format == "json";
  // The whole check finishes before the first finding is printed.
  lint::Findings findings = lint::lintContent(folder, display, profile);
  for (const lint::Finding& f : findings.all()) {
    std::string line = json ? lint::formatJson(f, folder) : lint::formatText(f, folder);
    std::puts(line.c_str());
  }
  std::fflush(stdout);  // the findings before the summary, also when both go to one terminal
  // The summary goes to stderr, which leaves stdout with one line per finding; with JSON it is
  // left out altogether.
  if (!json)
    std::fprintf(stderr, "quellar-lint: %s for %s: %s, %s\n", plat::printablePath(folder).c_str(),
                 profile.name().c_str(), counted(findings.count(lint::Severity::Error), "error").c_str(),
                 counted(findings.count(lint::Severity::Warning), "warning").c_str());
  // Warnings count as problems too: a run with no errors and one warning still answers
  // kExitBadInput.
  return findings.empty() ? toolargs::kExitOk : toolargs::kExitBadInput;
}
