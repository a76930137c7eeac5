// quellar-tour: runs the program headless through every screen and dialog in every language on a content
// folder and writes a picture of each, with one contact sheet (index.html) that puts the lint findings on
// top. Exit codes: 0 done (whatever the lint found), 1 the tour could not be made, 2 wrong usage.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/common/command_line.h"
#include "tools/lint/content_lint.h"
#include "tools/tour/contact_sheet.h"
#include "tools/tour/program_tour.h"

namespace {

constexpr int kDone = toolargs::kExitOk, kFailed = toolargs::kExitBadInput;

constexpr toolargs::Option kOptions[] = {
    {"--display", "PROFILE", "qvga, vga, wvga, kiosk or WxH@DPI: the screen (default vga)"}};

constexpr toolargs::Tool kTool = {
    .name = "quellar-tour",
    .synopsis = "[OPTION]... DIR OUT",
    .description =
        "Runs the program on the content folder DIR through every screen and dialog in every language and\n"
        "writes the pictures and a contact sheet, OUT/index.html, with the lint findings on top.",
    .options = kOptions,
    .minOperands = 2,
    .maxOperands = 2,
    .epilogue =
        "Exit status: 0 the tour is made (whatever the lint found), 1 it could not be made, 2 wrong usage."};

// "tour: 12/33 screens", rewritten in place on a terminal.
void showProgress(size_t done, size_t all) {
  bool terminal = isatty(STDERR_FILENO);
  if (terminal || done == all)
    std::fprintf(stderr, "%stour: %zu/%zu screens", terminal ? "\r" : "", done, all);
  if (done == all) std::fputc('\n', stderr);
}

}  // namespace

int main(int argc, char** argv) {
  toolargs::Arguments args;
  if (auto code = toolargs::parse(kTool, argc, argv, args)) return *code;
  const std::string display = args.value("--display", "vga");
  const std::vector<std::string>& folders = args.operands;
  lint::DisplayProfile profile;
  std::string error;
  if (!lint::parseDisplay(display, profile, error)) return toolargs::usageError(kTool, error);
  std::error_code ec;
  if (!std::filesystem::is_directory(folders[0], ec)) {
    std::fprintf(stderr, "quellar-tour: %s: not a folder\n", folders[0].c_str());
    return kFailed;
  }
  std::filesystem::create_directories(folders[1], ec);
  if (ec) {
    std::fprintf(stderr, "quellar-tour: %s: cannot make the folder\n", folders[1].c_str());
    return kFailed;
  }

  lint::Findings findings = lint::lintContent(folders[0], display, profile);
  std::vector<tour::Shot> shots;
  bool toured = tour::runTour({folders[0], folders[1], display}, showProgress, shots, error);
  if (!toured) std::fprintf(stderr, "\nquellar-tour: %s\n", error.c_str());
  if (!tour::writeContactSheet(folders[1], {folders[0], profile.name()}, findings, shots)) {
    std::fprintf(stderr, "quellar-tour: %s: cannot write the contact sheet\n", folders[1].c_str());
    return kFailed;
  }
  std::printf("quellar-tour: %s/index.html: %zu pictures, lint: %zu errors, %zu warnings\n",
              folders[1].c_str(), shots.size(), findings.count(lint::Severity::Error),
              findings.count(lint::Severity::Warning));
  return toured ? kDone : kFailed;
}
