// quellar-tour: runs the program headless through every screen and dialog in every language on a content
// folder and writes a picture of each, with one contact sheet (index.html) that puts the lint findings on
// top. The tour is made in a folder beside OUT and moved into its place when done; its index is written
// as it goes, and an interrupt moves what was made so far into place. Exit codes: 0 done (whatever the
// lint found), 1 the tour could not be made or was cut short, 2 wrong usage.
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/system/paths.h"
#include "tools/common/command_line.h"
#include "tools/common/content_links.h"
#include "tools/common/output_folder.h"
#include "tools/lint/content_lint.h"
#include "tools/tour/contact_sheet.h"
#include "tools/tour/program_tour.h"

namespace {

constexpr int kDone = toolargs::kExitOk, kFailed = toolargs::kExitBadInput;
constexpr auto kIndexEvery = std::chrono::seconds(2);

constexpr toolargs::Option kOptions[] = {
    {"--display", "PROFILE", "qvga, vga, wvga, kiosk, totem or WxH@DPI: the screen (default vga)"},
    {"--events", "N", "picture N of the event pages a language, spread over the days (default all)"}};

volatile std::sig_atomic_t interrupted = 0;

// The first interrupt ends the tour after the current picture; a second one ends the process at once.
void onInterrupt(int signal) {
  if (interrupted) {
    std::signal(signal, SIG_DFL);
    std::raise(signal);
  }
  interrupted = 1;
}

constexpr toolargs::Tool kTool = {
    .name = "quellar-tour",
    .synopsis = "[OPTION]... DIR OUT",
    .description =
        "Runs the program on the content folder DIR through every screen and dialog in every language and\n"
        "writes the pictures and a contact sheet, OUT/index.html, with the lint findings on top.\n"
        "OUT must be new, empty or an earlier tour; it is replaced whole.",
    .options = kOptions,
    .minOperands = 2,
    .maxOperands = 2,
    .epilogue =
        "Exit status: 0 the tour is made (whatever the lint found), 1 it could not be made or was cut\n"
        "short, 2 wrong usage."};

// "tour: 12/33 screens", rewritten in place on a terminal.
void showProgress(size_t done, size_t all) {
  bool terminal = isatty(STDERR_FILENO);
  if (terminal || done == all || done % 100 == 0)
    std::fprintf(stderr, "%stour: %zu/%zu screens%s", terminal ? "\r" : "", done, all, terminal ? "" : "\n");
  if (terminal && done == all) std::fputc('\n', stderr);
}

// The tour being made beside its output folder, with its index kept up to date.
class TourOutput {
 public:
  TourOutput(std::string out, std::string made, tour::SheetHeading heading, const lint::Findings& findings)
      : out_(std::move(out)), made_(std::move(made)), heading_(std::move(heading)), findings_(findings) {}

  const std::string& made() const { return made_; }

  // The index of the shots so far, at most every few seconds unless now.
  bool writeIndex(const std::vector<tour::Shot>& shots, bool now) {
    auto time = std::chrono::steady_clock::now();
    if (!now && time - lastIndex_ < kIndexEvery) return true;
    lastIndex_ = time;
    return tour::writeContactSheet(made_, heading_, findings_, shots);
  }

  // The index, the manifest, and the tour moved into the output's place.
  bool finish(const std::vector<tour::Shot>& shots) {
    std::string message;
    if (!writeIndex(shots, true) || !toolfile::writeManifest(made_, kTool.name)) {
      std::fprintf(stderr, "quellar-tour: %s: cannot write the contact sheet\n",
                   plat::printablePath(made_).c_str());
      return false;
    }
    if (!toolfile::installFolder(made_, out_, kTool.name, message)) {
      std::fprintf(stderr, "quellar-tour: %s: %s; the tour is in %s\n", plat::printablePath(out_).c_str(),
                   message.c_str(), plat::printablePath(made_).c_str());
      return false;
    }
    if (!message.empty()) std::fprintf(stderr, "quellar-tour: %s\n", message.c_str());
    return true;
  }

 private:
  std::string out_;
  std::string made_;
  tour::SheetHeading heading_;
  const lint::Findings& findings_;
  std::chrono::steady_clock::time_point lastIndex_{};
};

}  // namespace

int main(int argc, char** argv) {
  toolargs::Arguments args;
  if (auto code = toolargs::parse(kTool, argc, argv, args)) return *code;
  const std::string display = args.value("--display", "vga");
  size_t events = 0;
  if (args.has("--events")) {
    const std::string value = args.value("--events");
    auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), events);
    if (ec != std::errc() || end != value.data() + value.size() || events == 0)
      return toolargs::usageError(kTool, "--events: expected a whole number above 0, not '" + value + "'");
  }
  lint::DisplayProfile profile;
  std::string error;
  if (!lint::parseDisplay(display, profile, error)) return toolargs::usageError(kTool, error);
  const std::string& content = args.operands[0];
  std::string out = args.operands[1];
  while (out.size() > 1 && out.back() == '/') out.pop_back();
  std::error_code ec;
  if (!std::filesystem::is_directory(content, ec)) {
    std::fprintf(stderr, "quellar-tour: %s: not a folder\n", plat::printablePath(content).c_str());
    return kFailed;
  }
  if (std::vector<std::string> links = toolfile::linksLeaving(content); !links.empty()) {
    for (const std::string& link : links) std::fprintf(stderr, "quellar-tour: %s: not read\n", link.c_str());
    return kFailed;
  }
  if (std::string why = toolfile::whyNotReplaceable(out, kTool.name); !why.empty()) {
    std::fprintf(stderr, "quellar-tour: %s\n", why.c_str());
    return kFailed;
  }
  const std::string made = toolfile::folderBeside(out, "new");
  if (made.empty()) {
    std::fprintf(stderr, "quellar-tour: %s: cannot make a folder beside it\n",
                 plat::printablePath(out).c_str());
    return kFailed;
  }
  std::printf("quellar-tour: making the tour in %s; it becomes %s when done\n",
              plat::printablePath(made).c_str(), plat::printablePath(out).c_str());
  std::fflush(stdout);

  for (int signal : {SIGINT, SIGTERM, SIGHUP})
    std::signal(signal, onInterrupt);  // during the lint too: the tour then ends at its first picture
  lint::Findings findings = lint::lintContent(content, display, profile);
  TourOutput output(out, made, {content, profile.name()}, findings);
  std::vector<tour::Shot> shots;
  auto progress = [&](size_t done, size_t all) {
    showProgress(done, all);
    if (interrupted) {
      std::fprintf(stderr, "\nquellar-tour: interrupted after %zu of %zu screens\n", done, all);
      bool finished = output.finish(shots);
      if (finished)
        std::printf("quellar-tour: %s/index.html: %zu pictures (cut short)\n",
                    plat::printablePath(out).c_str(), done);
      std::fflush(stdout);
      std::_Exit(kFailed);  // from inside the program's run: nothing more of it is wanted
    }
    output.writeIndex(shots, false);
  };
  bool toured = tour::runTour({content, made, display, events}, progress, shots, error);
  if (!toured) std::fprintf(stderr, "\nquellar-tour: %s\n", error.c_str());
  if (!output.finish(shots)) return kFailed;
  std::printf("quellar-tour: %s/index.html: %zu pictures, lint: %zu errors, %zu warnings\n",
              plat::printablePath(out).c_str(), shots.size(), findings.count(lint::Severity::Error),
              findings.count(lint::Severity::Warning));
  return toured ? kDone : kFailed;
}
