// quellar-posters: writes the festival's posters as A4 PDF from a content folder: one per place with
// its events by day in the three languages and a QR code to its page on the site, and one for the
// festival with a QR code to the site. Exit codes: 0 done, 1 bad input or a file not written, 2 wrong
// usage.
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tools/posters/poster_writer.h"

namespace {

namespace fs = std::filesystem;
constexpr int kOk = 0, kBadInput = 1, kUsage = 2;
constexpr size_t kMaxMessages = 50;

int usage(FILE* to, int code) {
  std::fputs(
      "usage: quellar-posters CONTENT OUTPUT\n"
      "CONTENT is a content folder (data/, festival.conf); OUTPUT is the folder the posters are written\n"
      "to (made when missing): poster-festival.pdf and poster-place-ID.pdf for every place, A4.\n"
      "The QR codes lead to the site at festival.conf's base_url; without it the posters have none.\n",
      to);
  return code;
}

void report(std::vector<web::Problem>& problems) {
  std::fflush(stdout);
  for (size_t i = 0; i < problems.size() && i < kMaxMessages; ++i)
    std::fprintf(stderr, "quellar-posters: %s\n", web::formatProblem(problems[i]).c_str());
  if (problems.size() > kMaxMessages)
    std::fprintf(stderr, "quellar-posters: %zu more problems\n", problems.size() - kMaxMessages);
  problems.clear();
}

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
  report(problems);
  return !bad;
}

bool write(const std::string& path, bool written) {
  if (written) return true;
  std::fprintf(stderr, "quellar-posters: %s: cannot write the poster\n", path.c_str());
  return false;
}

int makePosters(const std::string& folder, std::string output) {
  while (output.size() > 1 && output.back() == '/') output.pop_back();
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) {
    std::fprintf(stderr, "quellar-posters: %s: not a folder\n", folder.c_str());
    return kBadInput;
  }
  posters::PosterContent content;
  if (!readContent(folder, content)) {
    std::fprintf(stderr, "quellar-posters: nothing written\n");
    return kBadInput;
  }
  fs::create_directories(output, ec);
  if (!fs::is_directory(output, ec)) {
    std::fprintf(stderr, "quellar-posters: %s: cannot make the folder\n", output.c_str());
    return kBadInput;
  }
  if (content.conf.baseUrl.empty())
    std::printf("quellar-posters: no base_url in festival.conf: the posters have no QR codes\n");
  bool ok = write(output + "/poster-festival.pdf",
                  posters::writeFestivalPoster(output + "/poster-festival.pdf", content));
  std::set<int32_t> done;
  for (const Place& place : content.languages[0].places) {
    if (!done.insert(place.id).second) continue;
    const std::string path = output + "/poster-place-" + std::to_string(place.id) + ".pdf";
    ok = write(path, posters::writePlacePoster(path, content, place.id)) && ok;
  }
  std::printf("quellar-posters: %s: %zu place posters and the festival's%s\n", output.c_str(), done.size(),
              ok ? "" : " (not all written)");
  return ok ? kOk : kBadInput;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) return usage(stdout, kOk);
  if (args.size() != 2 || args[0].starts_with("-") || args[1].starts_with("-")) return usage(stderr, kUsage);
  int code = makePosters(args[0], args[1]);
  // Cairo and fontconfig keep font caches for the whole process; give them back before leaving.
  cairo_debug_reset_static_data();
  FcFini();
  return code;
}
