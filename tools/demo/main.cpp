// quellar-demo: builds the demo festival's content for a display profile: the pictures of the image
// store and the map picture, the history pages as UTF-16, and the events files at the map's scale.
// Exit codes: 0 done, 1 bad input, 2 wrong usage.
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tools/common/replace_file.h"
#include "tools/demo/demo_text.h"
#include "tools/demo/pictures.h"
#include "tools/demo/profile.h"

namespace {

constexpr int kOk = 0, kBadInput = 1, kUsage = 2;

int usage() {
  std::fputs(
      "usage: quellar-demo pictures PROFILE TITLES EVENTS FOLDER\n"
      "       quellar-demo map PROFILE EVENTS MAP.png\n"
      "       quellar-demo history INPUT.txt OUTPUT\n"
      "       quellar-demo events PROFILE INPUT OUTPUT\n"
      "PROFILE is qvga, vga, wvga, kiosk or totem. pictures writes <id>.png for every picture into FOLDER, "
      "map\n"
      "the map picture at the profile's density, both with the places of the events file EVENTS;\n"
      "history writes a UTF-8 page as UTF-16 with a byte-order mark; events scales the places to the\n"
      "profile's map.\n",
      stderr);
  return kUsage;
}

// The message goes in as a %s argument, so a percent sign in a path prints as it stands. Like
// usage(), it returns the exit code, which lets a caller report and leave in one return statement.
int fail(const std::string& message) {
  std::fprintf(stderr, "quellar-demo: %s\n", message.c_str());
  return kBadInput;
}

// The result rests on the state of the input stream. A file that cannot be opened gives false; an
// empty one gives true with an empty text, because copying no characters marks the string stream
// as failed and not the file.
bool readFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  out = text.str();
  return static_cast<bool>(in);
}

bool writeFile(const std::string& path, const std::string& bytes) {
  return toolfile::replaceFile(path, [&](const std::string& temporary) {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    // The flush belongs to the result: small texts may still sit in the stream's buffer after
    // write, and a full disk would show up only when the destructor, which reports nothing,
    // empties it.
    return out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())) && out.flush();
  });
}

int pictures(const demo::Profile& profile, const std::string& titlesFile, const std::string& eventsFile,
             const std::string& folder) {
  std::string error;
  std::vector<demo::Titles> titles;
  std::vector<demo::MapPlace> places;
  // Both inputs are read before the folder is made, so a bad titles or events file leaves no empty
  // folder behind.
  if (!demo::readTitles(titlesFile, titles, error) || !demo::readPlaces(eventsFile, places, error))
    return fail(error);
  std::error_code ec;
  // The error code overload keeps a failure from throwing; a folder that could not be made then
  // shows as the first picture that cannot be saved.
  std::filesystem::create_directories(folder, ec);
  return demo::writePictures(profile, titles, places, folder, error) ? kOk : fail(error);
}

int map(const demo::Profile& profile, const std::string& eventsFile, const std::string& mapFile) {
  std::string error;
  std::vector<demo::MapPlace> places;
  if (!demo::readPlaces(eventsFile, places, error)) return fail(error);
  return demo::writeMapPicture(profile, places, mapFile, error) ? kOk : fail(error);
}

int history(const std::string& input, const std::string& output) {
  std::string text, error;
  if (!readFile(input, text)) return fail(input + ": cannot read the file");
  std::string page = demo::historyPage(text, error);
  // An empty page stands for failure here; a page with its byte-order mark holds at least two
  // bytes.
  if (page.empty()) return fail(input + ": " + error);
  return writeFile(output, page) ? kOk : fail(output + ": cannot write the file");
}

int events(const demo::Profile& profile, const std::string& input, const std::string& output) {
  std::string text;
  if (!readFile(input, text)) return fail(input + ": cannot read the file");
  std::string scaled = demo::scalePositions(text, profile.dpi);
  return writeFile(output, scaled) ? kOk : fail(output + ": cannot write the file");
}

int run(const std::vector<std::string>& args) {
  // history takes no profile, so it must be matched before args[1] is looked up as one. The counts
  // include the command word.
  if (args.size() == 3 && args[0] == "history") return history(args[1], args[2]);
  if (args.size() < 2) return usage();
  const demo::Profile* profile = demo::findProfile(args[1]);
  // An unknown profile name counts as wrong usage, exit code 2, even when the command and its
  // files are right.
  if (!profile) return usage();
  if (args.size() == 5 && args[0] == "pictures") return pictures(*profile, args[2], args[3], args[4]);
  if (args.size() == 4 && args[0] == "map") return map(*profile, args[2], args[3]);
  if (args.size() == 4 && args[0] == "events") return events(*profile, args[2], args[3]);
  return usage();
}

}  // namespace

int main(int argc, char** argv) {
  // All drawing ends inside run, so its pictures are destroyed before the caches go.
  int code = run(std::vector<std::string>(argv + 1, argv + argc));
  // Cairo and fontconfig keep font caches for the whole process; give them back before leaving.
  cairo_debug_reset_static_data();
  // Fontconfig comes after cairo, whose cached fonts can still hold fontconfig patterns until the
  // reset.
  FcFini();
  return code;
}
