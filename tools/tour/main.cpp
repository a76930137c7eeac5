// quellar-tour: runs the program headless through every screen and dialog in every language on a content
// folder and writes a picture of each, with one contact sheet (index.html) that puts the lint findings on
// top. Exit codes: 0 done (whatever the lint found), 1 the tour could not be made, 2 wrong usage.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/lint/content_lint.h"
#include "tools/tour/contact_sheet.h"
#include "tools/tour/program_tour.h"

namespace {

constexpr int kDone = 0, kFailed = 1, kUsage = 2;

constexpr char kUsageText[] =
    "usage: quellar-tour [--display qvga|vga|wvga|kiosk|totem|WxH@DPI] DIR OUT\n"
    "Runs the program on the content folder DIR through every screen and dialog in every language and\n"
    "writes the pictures and a contact sheet, OUT/index.html, with the lint findings on top (default\n"
    "display vga).\n";

int usage(const std::string& problem) {
  if (!problem.empty()) std::fprintf(stderr, "quellar-tour: %s\n", problem.c_str());
  std::fputs(kUsageText, stderr);
  return kUsage;
}

// "tour: 12/33 screens", rewritten in place on a terminal.
void showProgress(size_t done, size_t all) {
  bool terminal = isatty(STDERR_FILENO);
  if (terminal || done == all)
    std::fprintf(stderr, "%stour: %zu/%zu screens", terminal ? "\r" : "", done, all);
  if (done == all) std::fputc('\n', stderr);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    std::fputs(kUsageText, stdout);
    return kDone;
  }
  std::string display = "vga";
  std::vector<std::string> folders;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--display" && i + 1 < args.size()) {
      display = args[++i];
    } else if (args[i].starts_with("--display=")) {
      display = args[i].substr(10);
    } else if (args[i].starts_with("-")) {
      return usage("unexpected argument '" + args[i] + "'");
    } else {
      folders.push_back(args[i]);
    }
  }
  if (folders.size() != 2) return usage("expected a content folder and an output folder");
  lint::DisplayProfile profile;
  std::string error;
  if (!lint::parseDisplay(display, profile, error)) return usage(error);
  std::error_code ec;
  if (!std::filesystem::is_directory(folders[0], ec)) return usage(folders[0] + " is not a folder");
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
