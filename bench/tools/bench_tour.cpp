// A full tour of the demo festival at each profile, as an organiser runs quellar-tour, beside its floor
// in the same run: writing as many screen-sized PNG pictures as the tour writes (every screen and dialog
// of three languages), which no tour can avoid.
#include <benchmark/benchmark.h>
#include <png.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"

namespace {

struct Profile {
  const char* name;
  int width, height;
};
constexpr Profile kProfiles[] = {
    {"qvga", 240, 320}, {"vga", 480, 640}, {"wvga", 480, 800}, {"kiosk", 800, 480}};

// Tours the demo of the profile into out; false when the tour fails.
bool tour(const Profile& p, const std::string& out) {
  std::string bin = QUELLAR_BINARY_DIR;
  std::string command = "'" + bin + "/tools/quellar-tour' --display " + p.name + " '" + bin + "/demo/" +
                        p.name + "' '" + out + "' >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

void BM_TourOfTheDemo(benchmark::State& state) {
  const Profile& p = kProfiles[state.range(0)];
  support::TempFolder out;
  for (auto _ : state) {
    if (!tour(p, out.path())) state.SkipWithError("the tour failed");
  }
  state.SetLabel(p.name);
}

// How many pictures a tour of the demo at the profile writes; 0 when it fails.
int tourPictures(const Profile& p) {
  support::TempFolder out;
  if (!tour(p, out.path())) return 0;
  int n = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(out.path()))
    n += entry.path().extension() == ".png";
  return n;
}

// The floor: as many PNG files of the screen's size as the tour writes, with a screen-like picture (flat
// areas and some text-like detail), written as the tour's snapshots are.
void BM_WritingTheTourPictures(benchmark::State& state) {
  const Profile& p = kProfiles[state.range(0)];
  int pictures = tourPictures(p);
  if (pictures == 0) state.SkipWithError("the tour failed");
  support::TempFolder out;
  std::vector<uint8_t> pixels(size_t(p.width) * p.height * 3);
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      uint8_t* px = &pixels[(size_t(y) * p.width + x) * 3];
      bool ink = (y / 12) % 3 == 1 && (x * 7 + y * 3) % 11 < 4;
      px[0] = ink ? 30 : uint8_t(200 - y / 8), px[1] = ink ? 30 : 220,
      px[2] = ink ? 30 : uint8_t(230 - x / 8);
    }
  for (auto _ : state) {
    for (int i = 0; i < pictures; ++i) {
      png_image image{};
      image.version = PNG_IMAGE_VERSION;
      image.width = p.width;
      image.height = p.height;
      image.format = PNG_FORMAT_BGR;
      std::string file = out.host(std::to_string(i) + ".png");
      if (!png_image_write_to_file(&image, file.c_str(), 0, pixels.data(), 0, nullptr))
        state.SkipWithError("cannot write");
    }
  }
  state.SetLabel(std::string(p.name) + ", " + std::to_string(pictures) + " pictures");
}

BENCHMARK(BM_TourOfTheDemo)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WritingTheTourPictures)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
