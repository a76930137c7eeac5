// quellar-web: writes the festival's static site (a folder per language) and its iCalendar files from
// a content folder, reading it through the program's own readers. Exit codes: 0 done, 1 bad input (the
// output folder is left as it was), 2 wrong usage.

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>

#include "content/image_cache.h"
#include "platform/device/limits.h"
#include "platform/system/paths.h"
#include "tools/common/command_line.h"
#include "tools/common/content_links.h"
#include "tools/common/output_folder.h"
#include "tools/web/site_pictures.h"
#include "tools/web/site_writer.h"

namespace {

namespace fs = std::filesystem;
constexpr int kOk = toolargs::kExitOk, kBadInput = toolargs::kExitBadInput;

constexpr toolargs::Tool kTool = {
    .name = "quellar-web",
    .synopsis = "CONTENT OUTPUT",
    .description =
        "Writes the festival's site from the content folder CONTENT (resources.dat, data.map, data/,\n"
        "festival.conf) to OUTPUT, replaced whole: one folder per language (ru, en, ge) with the\n"
        "pages, the calendars programme.ics, programme-DD.ics and event-ID.ics, and schedule.xml and\n"
        "schedule.json. festival.conf holds \"year = 2027\", \"timezone = Europe/Moscow\",\n"
        "\"name = ...\" (name.ru, name.en, name.ge), \"base_url = https://...\" and two\n"
        "\"map_point = X Y LATITUDE LONGITUDE\"; without it the year is that of the next festival and\n"
        "the time zone Europe/Moscow.",
    .minOperands = 2,
    .maxOperands = 2,
    .epilogue = "Exit status: 0 written, 1 bad input (OUTPUT is left as it was), 2 wrong usage."};

// The events files' latest change, in UTC: the calendars' DTSTAMP, the same for the same content.
std::string contentStamp(const std::string& folder) {
  // The lowest possible time, so that the first file whose time can be read replaces it.
  fs::file_time_type latest = fs::file_time_type::min();
  std::error_code ec;
  for (const web::LanguageCode& code : web::kLanguages) {
    auto time = fs::last_write_time(folder + "/data/events." + code.file, ec);
    // A file whose time cannot be read sets ec instead of throwing and is passed over.
    if (!ec && time > latest) latest = time;
  }
  // The file clock may count from another epoch than the system clock, so the time is converted
  // before it becomes a time_t.
  time_t seconds = std::chrono::system_clock::to_time_t(std::chrono::file_clock::to_sys(latest));
  tm utc{};
  gmtime_r(&seconds, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

// Fills the festival's pictures, marker and map. Failures here add warnings at most, so a content
// folder without pictures still gives a site.
void readPictures(const std::string& folder, web::Festival& festival, std::vector<web::Problem>& problems) {
  const std::string store = folder + "/resources.dat";
  ImageCache* cache = ImageCache::instance();
  cache->open(plat::devicePath(store).c_str());
  if (!cache->module())
    problems.push_back(web::warning(store, "cannot open the image store: the pages have no pictures"));
  for (int id : web::kSitePictures) {
    plat::Picture picture;
    // A picture the store lacks is left out of festival.pictures without a warning.
    if (web::storePicture(cache->module(), id, picture)) festival.pictures[id] = std::move(picture);
  }
  // Tried only with an open store; otherwise the warning above already covers the marker.
  if (cache->module() && !web::storePicture(cache->module(), web::kMarkerPicture, festival.marker))
    problems.push_back(web::warning(store, "no picture 123: the map's places are marked with dots"));
  // The cache must stay open until the last storePicture call; cache is not used after this.
  ImageCache::destroyInstance();
  const std::string map = folder + "/data.map";
  if (!web::mapPicture(map, festival.map))
    problems.push_back(web::warning(
        map, "missing, not a map file, or wider or taller than the program shows (" +
                 std::to_string(plat::kMaxBitmapSide) + " pixels): the map page lists the places only"));
}

// Works in three stages: check both folders, read all the content, then write the site beside
// OUTPUT and install it. OUTPUT's place is taken only in the last step, which is why the earlier
// returns leave it alone. output is a copy because trailing slashes are cut from it; a lone "/" is
// kept.
int publish(const std::string& folder, std::string output) {
  while (output.size() > 1 && output.back() == '/') output.pop_back();
  // Selects the overloads that do not throw; its value is not looked at in this function.
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) {
    std::fprintf(stderr, "quellar-web: %s: not a folder\n", plat::printablePath(folder).c_str());
    return kBadInput;
  }
  // Checked before any content is read. The links are all listed, so that they can be dealt with
  // in one go.
  if (std::vector<std::string> links = toolfile::linksLeaving(folder); !links.empty()) {
    for (const std::string& link : links) std::fprintf(stderr, "quellar-web: %s: not read\n", link.c_str());
    std::fprintf(stderr, "quellar-web: nothing written\n");
    return kBadInput;
  }
  // Asked before the slow reading and writing, so that an output folder that may not be replaced
  // is reported at once.
  if (std::string why = toolfile::whyNotReplaceable(output, kTool.name); !why.empty()) {
    std::fprintf(stderr, "quellar-web: %s\n", why.c_str());
    return kBadInput;
  }
  std::vector<web::Problem> problems;
  web::Festival festival;
  time_t now = std::time(nullptr);
  tm today{};
  localtime_r(&now, &today);
  // Set before festival.conf is read, so that the year is there when the file gives none. tm
  // counts years from 1900 and months from 0, hence the additions.
  festival.conf.year = web::nextFestivalYear(today.tm_year + 1900, today.tm_mon + 1, today.tm_mday);
  web::readFestivalConf(folder + "/festival.conf", festival.conf, problems);
  // Problems are gathered over the three languages and the pictures before any decision, so one
  // run shows them together.
  for (int lang = 0; lang < 3; ++lang) {
    std::printf("quellar-web: reading %s\n", web::kLanguages[lang].file);
    festival.languages[lang] = web::readFestivalContent(folder, lang, problems);
  }
  readPictures(folder, festival, problems);
  // hasErrors has to come before reportProblems, which empties the list.
  if (web::hasErrors(problems)) {
    web::reportProblems(kTool.name, problems);
    std::fprintf(stderr, "quellar-web: nothing written\n");
    return kBadInput;
  }
  // Only warnings are left at this point. Printing them now also clears the list, so the report
  // after writeSite does not repeat them.
  web::reportProblems(kTool.name, problems);
  // Must be set before writeSite, which receives it inside festival.
  festival.stamp = contentStamp(folder);
  std::printf("quellar-web: festival %d, time zone %s%s\n", festival.conf.year,
              festival.conf.timeZone.c_str(),
              festival.conf.fromFile ? "" : " (no festival.conf: the defaults)");
  if (festival.conf.baseUrl.empty())
    std::printf(
        "quellar-web: no base_url in festival.conf: no sitemap.xml, robots.txt, canonical links, "
        "Open Graph tags, or addresses in the schedule and the calendars\n");
  if (!festival.conf.geo.known())
    std::printf("quellar-web: no map_point pair in festival.conf: no geographic positions of the places\n");

  // The site is built in a separate folder, so an interrupted or failed run does not leave OUTPUT
  // half written. An empty name means there is no folder to write to, and writeSite is then not
  // called.
  const std::string made = toolfile::folderBeside(output, "new");
  bool written = !made.empty() && web::writeSite(made, festival, problems, [](const std::string& line) {
    std::printf("quellar-web: %s\n", line.c_str());
    // Shows progress at once even when standard output is buffered, as it is in a pipe.
    std::fflush(stdout);
  });
  web::reportProblems(kTool.name, problems);
  std::string message;
  // The order matters: the manifest has to be in the folder before it is installed, and each step
  // runs only if the one before succeeded.
  if (!written || !toolfile::writeManifest(made, kTool.name) ||
      !toolfile::installFolder(made, output, kTool.name, message)) {
    // Removes the partial site. The error code keeps a failed removal from throwing before the
    // message below is printed.
    if (!made.empty()) fs::remove_all(made, ec);
    std::fprintf(stderr, "quellar-web: %s: cannot write the site%s\n", plat::printablePath(output).c_str(),
                 message.empty() ? "" : (": " + message).c_str());
    return kBadInput;
  }
  // installFolder can leave a message on success too; it is passed on, and the exit code stays 0.
  if (!message.empty()) std::fprintf(stderr, "quellar-web: %s\n", message.c_str());
  std::printf("quellar-web: %s: written; open %s/index.html\n", plat::printablePath(output).c_str(),
              plat::printablePath(output).c_str());
  return kOk;
}

}  // namespace

int main(int argc, char** argv) {
  toolargs::Arguments args;
  // A code from parse ends the run with that status; without one the two operands are used.
  if (auto code = toolargs::parse(kTool, argc, argv, args)) return *code;
  return publish(args.operands[0], args.operands[1]);
}
