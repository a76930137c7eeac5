// quellar-posters: writes the festival's posters as A4 PDF from a content folder: one per place with
// its events by day in the three languages and a QR code to its page on the site, and one for the
// festival with a QR code to the site. The posters are made in a folder beside OUTPUT and moved into its
// place when all are written. Exit codes: 0 done, 1 bad input or a poster not written (OUTPUT is left
// as it was), 2 wrong usage.
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/system/paths.h"
#include "tools/common/command_line.h"
#include "tools/common/content_links.h"
#include "tools/common/output_folder.h"
#include "tools/posters/poster_writer.h"

namespace {

namespace fs = std::filesystem;
constexpr int kOk = toolargs::kExitOk, kBadInput = toolargs::kExitBadInput;

constexpr toolargs::Tool kTool = {
    .name = "quellar-posters",
    .synopsis = "CONTENT OUTPUT",
    .description =
        "Writes the festival's posters, A4 PDF, from the content folder CONTENT (data/, festival.conf) to\n"
        "OUTPUT, replaced whole: poster-festival.pdf and poster-place-ID.pdf for every place. OUTPUT must\n"
        "be new, empty or an earlier run's posters. The QR codes lead to the site at festival.conf's\n"
        "base_url; without it the posters have none.",
    .minOperands = 2,
    .maxOperands = 2,
    .epilogue =
        "Exit status: 0 written, 1 bad input or a poster not written (OUTPUT is left as it was), 2 wrong\n"
        "usage."};

// The festival.conf and the three languages; false on errors (two places of one id among them).
bool readContent(const std::string& folder, posters::PosterContent& content) {
  std::vector<web::Problem> problems;
  time_t now = std::time(nullptr);
  tm today{};
  localtime_r(&now, &today);
  content.conf.year = web::nextFestivalYear(today.tm_year + 1900, today.tm_mon + 1, today.tm_mday);
  web::readFestivalConf(folder + "/festival.conf", content.conf, problems);
  for (int lang = 0; lang < 3; ++lang)
    content.languages[lang] = web::readFestivalContent(folder, lang, problems);
  bool bad = web::hasErrors(problems);
  web::reportProblems(kTool.name, problems);
  return !bad;
}

bool write(const std::string& path, bool written) {
  if (written) return true;
  std::fprintf(stderr, "quellar-posters: %s: cannot write the poster\n", plat::printablePath(path).c_str());
  return false;
}

// Every poster into the folder made; false when one could not be written.
bool writePosters(const std::string& made, const posters::PosterContent& content) {
  bool ok = write(made + "/poster-festival.pdf",
                  posters::writeFestivalPoster(made + "/poster-festival.pdf", content));
  for (const Place& place : content.languages[0].places) {
    const std::string path = made + "/poster-place-" + std::to_string(place.id) + ".pdf";
    ok = write(path, posters::writePlacePoster(path, content, place.id)) && ok;
  }
  return ok;
}

int makePosters(const std::string& folder, std::string output) {
  while (output.size() > 1 && output.back() == '/') output.pop_back();
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) {
    std::fprintf(stderr, "quellar-posters: %s: not a folder\n", plat::printablePath(folder).c_str());
    return kBadInput;
  }
  if (std::vector<std::string> links = toolfile::linksLeaving(folder); !links.empty()) {
    for (const std::string& link : links)
      std::fprintf(stderr, "quellar-posters: %s: not read\n", link.c_str());
    std::fprintf(stderr, "quellar-posters: nothing written\n");
    return kBadInput;
  }
  if (std::string why = toolfile::whyNotReplaceable(output, kTool.name); !why.empty()) {
    std::fprintf(stderr, "quellar-posters: %s\n", why.c_str());
    return kBadInput;
  }
  posters::PosterContent content;
  if (!readContent(folder, content)) {
    std::fprintf(stderr, "quellar-posters: nothing written\n");
    return kBadInput;
  }
  if (content.conf.baseUrl.empty())
    std::printf("quellar-posters: no base_url in festival.conf: the posters have no QR codes\n");

  const std::string made = toolfile::folderBeside(output, "new");
  std::string message;
  if (made.empty() || !writePosters(made, content) || !toolfile::writeManifest(made, kTool.name) ||
      !toolfile::installFolder(made, output, kTool.name, message)) {
    if (!made.empty()) fs::remove_all(made, ec);
    std::fprintf(stderr, "quellar-posters: %s: cannot write the posters%s\n",
                 plat::printablePath(output).c_str(), message.empty() ? "" : (": " + message).c_str());
    return kBadInput;
  }
  if (!message.empty()) std::fprintf(stderr, "quellar-posters: %s\n", message.c_str());
  std::printf("quellar-posters: %s: %zu place posters and the festival's\n",
              plat::printablePath(output).c_str(), content.languages[0].places.size());
  return kOk;
}

}  // namespace

int main(int argc, char** argv) {
  toolargs::Arguments args;
  if (auto code = toolargs::parse(kTool, argc, argv, args)) return *code;
  int code = makePosters(args.operands[0], args.operands[1]);
  // Cairo and fontconfig keep font caches for the whole process; give them back before leaving.
  cairo_debug_reset_static_data();
  FcFini();
  return code;
}
