// What a headless run spends on its outputs: a PNG snapshot of a vga screen and the window-tree JSON
// of a busy screen.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

#include "platform/headless/png_snapshot.h"
#include "platform/headless/window_dump.h"

namespace {

void BM_PngSnapshotVga(benchmark::State& state) {
  const int width = 480, height = 640;
  std::vector<uint8_t> memory(static_cast<size_t>(width) * height * 3);
  // i / 3 is the pixel's index, so its three bytes get the same grey, column XOR row. Byte 1446 is
  // pixel 482, column 2 of row 1, and gets 3.
  for (size_t i = 0; i < memory.size(); ++i)
    memory[i] = static_cast<uint8_t>((i / 3 % width) ^ (i / 3 / width));
  // Only a pointer to the pixels is passed, with 1440 bytes per row, so memory has to outlive the
  // loop.
  plat::FramePixels pixels{memory.data(), width, height, width * 3};
  std::string path = (std::filesystem::temp_directory_path() / "bench_snapshot.png").string();
  std::string error;
  for (auto _ : state)
    if (!plat::writePng(path, pixels, error)) state.SkipWithError(error.c_str());
  std::filesystem::remove(path);
}
BENCHMARK(BM_PngSnapshotVga)->Unit(benchmark::kMillisecond);

void BM_WindowTreeJson(benchmark::State& state) {
  plat::DeviceDescription d;
  d.width = 480;
  d.height = 640;
  d.dpi = 192;
  plat::WindowDescription main{1, u"QUELLAR", u"Quellar", 0, true, true, {0, 52, 480, 588}, {}};
  // The handles start at 2 because the main window has 1, so each window's is different; the count
  // comes from Arg, 30 or 300, to show how the cost grows with the tree.
  for (int i = 0; i < state.range(0); ++i)
    main.children.push_back(
        {static_cast<uintptr_t>(i + 2), u"CUSTOM", u"Фестиваль", i, true, true, {0, i, 480, i + 20}, {}});
  d.windows.push_back(std::move(main));
  for (auto _ : state) benchmark::DoNotOptimize(plat::windowTreeJson(d));
}
BENCHMARK(BM_WindowTreeJson)->Arg(30)->Arg(300)->Unit(benchmark::kMicrosecond);

}  // namespace
