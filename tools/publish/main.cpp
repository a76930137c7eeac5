// quellar-publish: lints a content folder and, when it has no errors, makes it the live content of a
// kiosk in one atomic swap, keeping the version before for --rollback. Exit codes: 0 published, 1 bad
// input (lint errors, a target that is not a link), 2 wrong usage.
#include <cstdio>
#include <filesystem>
#include <string>

#include "tools/common/command_line.h"
#include "tools/lint/content_lint.h"
#include "tools/publish/content_publisher.h"

namespace {

// Used in both modes when TARGET is omitted, so a bare --rollback acts on the same link that a
// publish with SOURCE alone replaces.
constexpr char kDefaultLive[] = "/var/lib/quellar/content";

constexpr toolargs::Option kOptions[] = {
    {"--display", "PROFILE", "the screen the content is linted for (default kiosk)"},
    {"--rollback", nullptr, "make the previous version live again (TARGET only)"},
    {"--signal", "PIDFILE", "afterwards send SIGHUP to the process whose id PIDFILE holds"},
    {"--verbose", nullptr, "name every file as it is copied"}};

// minOperands is 0 because --rollback may stand alone, so parse lets a publish without SOURCE
// through and main has to refuse it itself.
constexpr toolargs::Tool kTool = {
    .name = "quellar-publish",
    .synopsis = "[OPTION]... SOURCE [TARGET]\n--rollback [TARGET]",
    .description =
        "Lints the content folder SOURCE and, when it has no errors, copies it into a new version beside\n"
        "TARGET (default /var/lib/quellar/content), then makes TARGET, a symbolic link, point at it in one\n"
        "atomic rename. A failed or interrupted publish leaves TARGET as it was. The version before stays\n"
        "for --rollback; older ones are removed. A kiosk told with --signal restarts on the new content\n"
        "at its next return to the start screen.",
    .options = kOptions,
    .minOperands = 0,
    .maxOperands = 2,
    .epilogue = "Exit status: 0 published, 1 bad input (lint errors, TARGET not a link), 2 wrong usage."};

// Returns the exit code as well as printing the reason, so a caller can end with "return
// failed(error)".
int failed(const std::string& error) {
  std::fprintf(stderr, "quellar-publish: %s\n", error.c_str());
  return toolargs::kExitBadInput;
}

// The lint's errors, printed; warnings are printed and let through.
bool lintClean(const std::string& source, const std::string& display, const lint::DisplayProfile& profile) {
  lint::Findings findings = lint::lintContent(source, display, profile);
  for (const lint::Finding& f : findings.all())
    std::fprintf(stderr, "%s\n", lint::formatText(f, source).c_str());
  // Only errors decide: three warnings and no errors give true, while a single error gives false
  // and main stops before anything is copied.
  size_t errors = findings.count(lint::Severity::Error);
  if (errors)
    std::fprintf(stderr, "quellar-publish: %s: %zu errors; nothing published\n", source.c_str(), errors);
  return errors == 0;
}

// Runs last in both modes, when the link already points at its new folder. A failed signal
// therefore gives the bad-input code while the change of content stays in place.
int tellKiosk(const toolargs::Arguments& args) {
  if (!args.has("--signal")) return toolargs::kExitOk;
  std::string error;
  if (!publish::signalKiosk(args.value("--signal"), error)) return failed(error);
  std::printf("quellar-publish: the kiosk restarts on it at its next return to the start\n");
  return toolargs::kExitOk;
}

}  // namespace

int main(int argc, char** argv) {
  toolargs::Arguments args;
  // A result from parse is an exit code that ends the run here. The test is whether there is one,
  // not its value, so a code of 0 ends the run too.
  if (auto code = toolargs::parse(kTool, argc, argv, args)) return *code;
  std::string version, error;
  // Handled before SOURCE is looked for, because the first operand means TARGET here and SOURCE in
  // a publish. Two operands get past kTool's limit, so the second one is refused here.
  if (args.has("--rollback")) {
    if (args.operands.size() > 1) return toolargs::usageError(kTool, "--rollback takes TARGET alone");
    if (!publish::rollback(args.operands.empty() ? kDefaultLive : args.operands[0], version, error))
      return failed(error);
    std::printf("quellar-publish: %s is live again\n", version.c_str());
    return tellKiosk(args);
  }
  if (args.operands.empty()) return toolargs::usageError(kTool, "missing operand SOURCE");
  const std::string source = args.operands[0];
  const std::string live = args.operands.size() > 1 ? args.operands[1] : kDefaultLive;
  const std::string display = args.value("--display", "kiosk");
  lint::DisplayProfile profile;
  // A profile that cannot be read counts as wrong usage, whereas a SOURCE that is no folder counts
  // as bad input.
  if (!lint::parseDisplay(display, profile, error)) return toolargs::usageError(kTool, error);
  std::error_code ec;
  // The error_code overload does not throw, so a path that is missing or cannot be examined ends
  // in the same message as a plain file.
  if (!std::filesystem::is_directory(source, ec)) return failed(source + ": not a folder");
  if (!lintClean(source, display, profile)) return toolargs::kExitBadInput;
  // Stays empty without --verbose and is passed on all the same, so publishContent has to accept
  // an empty function.
  publish::Progress progress;
  if (args.has("--verbose"))
    progress = [](const std::string& file) {
      std::printf("quellar-publish: copying %s\n", file.c_str());
      // Output to a pipe or file is buffered in blocks; without the flush the names would show up
      // long after their files were copied.
      std::fflush(stdout);
    };
  if (!publish::publishContent(source, live, progress, version, error)) return failed(error);
  std::printf("quellar-publish: %s is live: %s\n", live.c_str(), version.c_str());
  return tellKiosk(args);
}
