// The floor of a tour, for bench/report: the pictures a tour wrote, decoded up front, then written again
// one after another on one thread with the snapshot writer the tour uses. Prints the wall time of the
// writing alone, in seconds.
//   quellar-floor-write-pictures TOUR_FOLDER OUT_FOLDER
#include <png.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/headless/png_snapshot.h"

namespace {

struct Picture {
  std::vector<uint8_t> pixels;  // blue-green-red, as the frame buffer holds them
  int width = 0, height = 0;
};

bool decode(const std::string& file, Picture& picture) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, file.c_str())) return false;
  image.format = PNG_FORMAT_BGR;
  picture.width = int(image.width);
  picture.height = int(image.height);
  picture.pixels.resize(PNG_IMAGE_SIZE(image));
  return png_image_finish_read(&image, nullptr, picture.pixels.data(), 0, nullptr) != 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: quellar-floor-write-pictures TOUR_FOLDER OUT_FOLDER\n");
    return 2;
  }
  std::vector<Picture> pictures;
  std::error_code error;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(argv[1], error)) {
    if (entry.path().extension() != ".png") continue;
    pictures.emplace_back();
    if (!decode(entry.path().string(), pictures.back())) {
      std::fprintf(stderr, "quellar-floor-write-pictures: cannot read %s\n", entry.path().c_str());
      return 1;
    }
  }
  if (error || pictures.empty()) {
    std::fprintf(stderr, "quellar-floor-write-pictures: no pictures in %s\n", argv[1]);
    return 1;
  }
  auto started = std::chrono::steady_clock::now();
  for (size_t i = 0; i < pictures.size(); ++i) {
    const Picture& p = pictures[i];
    plat::FramePixels frame{p.pixels.data(), p.width, p.height, ptrdiff_t(p.width) * 3};
    std::string message;
    if (!plat::writePng(std::string(argv[2]) + "/" + std::to_string(i) + ".png", frame, message)) {
      std::fprintf(stderr, "quellar-floor-write-pictures: %s\n", message.c_str());
      return 1;
    }
  }
  std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
  std::printf("%.6f %zu\n", took.count(), pictures.size());
  return 0;
}
