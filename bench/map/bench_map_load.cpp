// The map picture at a large festival's size, 4000 x 3000 (36 MB), loaded into the map view's
// surface. In the same run the floor: reading the same bytes from the file into memory.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "map/map_picture.h"
#include "platform/system/paths.h"

namespace {

constexpr int kWidth = 4000, kHeight = 3000;

// The file is the width and the height, four bytes each, then three bytes per pixel without row
// padding: 8 + 4000 * 3000 * 3 = 36,000,008 bytes. device is built from path, so path must stay
// declared before it.
struct MapFile {
  std::string path = "/tmp/quellar-bench-map-" + std::to_string(::getpid()) + ".map";
  std::u16string device = plat::devicePath(path);
  size_t size = 8 + size_t(kWidth) * kHeight * 3;

  MapFile() {
    std::vector<uint8_t> bytes(size);
    // Lowest byte first: 4000 is 0x0FA0 and becomes A0 0F 00 00, 3000 is 0x0BB8 and becomes B8 0B
    // 00 00.
    for (int i = 0; i < 4; ++i)
      bytes[i] = uint8_t(kWidth >> (8 * i)), bytes[4 + i] = uint8_t(kHeight >> (8 * i));
    for (size_t i = 8; i < size; ++i) bytes[i] = uint8_t(i * 7);
    // The stream is a temporary, closed at the end of this statement, so the bytes are flushed
    // before a benchmark opens the file.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(size));
  }
  ~MapFile() { std::remove(path.c_str()); }
};

MapFile& mapFile() {
  // Built on the first call, before that benchmark's timed loop, then shared by both; the file is
  // removed at process exit.
  static MapFile m;
  return m;
}

void BM_LoadMapPicture(benchmark::State& state) {
  MapFile& m = mapFile();
  OffscreenSurface picture;
  for (auto _ : state) {
    POINT offset{0, 0};
    if (!loadMapPicture(m.device.c_str(), picture, offset)) state.SkipWithError("the map did not load");
    benchmark::DoNotOptimize(picture.pixels());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(m.size));
}
BENCHMARK(BM_LoadMapPicture)->Unit(benchmark::kMillisecond);

void BM_FloorReadTheMapBytes(benchmark::State& state) {
  MapFile& m = mapFile();
  std::vector<uint8_t> buffer(m.size);
  for (auto _ : state) {
    int fd = open(m.path.c_str(), O_RDONLY);
    size_t done = 0;
    // read may return fewer bytes than asked, so each call goes on from done; end of file or an
    // error stops the loop.
    while (done < m.size) {
      ssize_t n = read(fd, buffer.data() + done, m.size - done);
      if (n <= 0) break;
      done += size_t(n);
    }
    close(fd);
    benchmark::DoNotOptimize(buffer.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(m.size));
}
BENCHMARK(BM_FloorReadTheMapBytes)->Unit(benchmark::kMillisecond);

}  // namespace
