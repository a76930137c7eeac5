// The floor of the web edition, for bench/report: the pictures of a site, read up front (the PNGs from a
// site the web tool wrote, the map from the content folder as the tool reads it), then written again one
// after another on one thread with the tool's own writers. Prints the wall time of the writing alone, in
// seconds, and the number of pictures.
//   quellar-floor-write-site-pictures SITE_FOLDER CONTENT_FOLDER OUT_FOLDER
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/web/responsive_picture.h"
#include "tools/web/site_pictures.h"

namespace {

struct Png {
  std::string file;
  plat::Picture picture;
};

std::vector<uint8_t> readBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The site's PNGs, keyed magenta where they are transparent, as the store holds them.
bool readPngs(const std::string& site, std::vector<Png>& out) {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(site + "/pictures", error)) {
    if (entry.path().extension() != ".png") continue;
    out.push_back({entry.path().filename().string(), {}});
    std::string message;
    if (!plat::decodePicture(readBytes(entry.path()), out.back().picture, message)) return false;
  }
  return !error && !out.empty();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: quellar-floor-write-site-pictures SITE_FOLDER CONTENT_FOLDER OUT_FOLDER\n");
    return 2;
  }
  const std::string out = argv[3];
  std::vector<Png> pngs;
  plat::Picture map;
  if (!readPngs(argv[1], pngs) || !web::mapPicture(std::string(argv[2]) + "/data.map", map)) {
    std::fprintf(stderr, "quellar-floor-write-site-pictures: cannot read the pictures of %s and %s\n",
                 argv[1], argv[2]);
    return 1;
  }
  const std::vector<web::PictureCopy> copies = web::responsiveCopies("map", map.width);
  auto started = std::chrono::steady_clock::now();
  bool written = true;
  for (const Png& png : pngs) written = web::writePng(out + "/" + png.file, png.picture, true) && written;
  for (const web::PictureCopy& copy : copies) {
    const plat::Picture& picture = copy.width == map.width ? map : web::scaledPicture(map, copy.width);
    written = web::writeJpeg(out + "/" + copy.file, picture, web::kJpegQuality) && written;
  }
  std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
  if (!written) {
    std::fprintf(stderr, "quellar-floor-write-site-pictures: cannot write into %s\n", out.c_str());
    return 1;
  }
  std::printf("%.6f %zu\n", took.count(), pngs.size() + copies.size());
  return 0;
}
