// The image store at start-up size: a module of 30 PNG pictures (screen backgrounds, button faces,
// markers) opened and every picture loaded as a bitmap, as the program's start does. In the same run,
// two floors on the same data: reading the file's bytes, and decoding the same PNGs with libpng
// directly into plain memory.
#include <benchmark/benchmark.h>
#include <png.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "platform/system/paths.h"
#include "platform/win_gdi.h"
#include "platform/win_module.h"
#include "tools/pack/pe_writer.h"

namespace {

std::vector<uint8_t> encodePng(int w, int h, int seed) {
  std::vector<uint8_t> pixels(size_t(w) * h * 3);
  uint32_t noise = 2463534242u + seed;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      noise ^= noise << 13, noise ^= noise >> 17, noise ^= noise << 5;
      uint8_t* p = &pixels[(size_t(y) * w + x) * 3];
      p[0] = uint8_t(x * 255 / w), p[1] = uint8_t(y * 255 / h),
      p[2] = uint8_t((x + y + seed) / 3 + (noise & 7));
      if ((x / 16 + y / 16) % 5 == 0) p[0] = 0xFF, p[1] = 0, p[2] = 0xFF;  // transparent areas
    }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = w;
  image.height = h;
  image.format = PNG_FORMAT_BGR;
  png_alloc_size_t size = 0;
  png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr);
  std::vector<uint8_t> out(size);
  png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, nullptr);
  out.resize(size);
  return out;
}

struct Store {
  std::vector<pack::Resource> pictures;
  std::string path;
  std::u16string device;

  Store() {
    // A vga handheld's set: 8 full-screen backgrounds, 16 button faces, 6 small pictures.
    for (int i = 0; i < 30; ++i) {
      int w = i < 8 ? 480 : i < 24 ? 200 : 32, h = i < 8 ? 640 : i < 24 ? 90 : 32;
      pictures.push_back({uint16_t(102 + i), encodePng(w, h, i)});
    }
    path = "/tmp/quellar-bench-store-" + std::to_string(::getpid()) + ".dat";
    std::vector<uint8_t> bytes = pack::writeResourceModule(pictures);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    device = plat::devicePath(path);
  }
  ~Store() { std::remove(path.c_str()); }
};

Store& store() {
  static Store s;
  return s;
}

// Each picture is loaded and drawn once: a loaded picture is decoded when it is first drawn.
void BM_OpenStoreAndLoad30Pictures(benchmark::State& state) {
  Store& s = store();
  HDC memory = CreateCompatibleDC(nullptr);
  for (auto _ : state) {
    HMODULE module = LoadLibrary(s.device.c_str());
    for (const pack::Resource& r : s.pictures) {
      HBITMAP bitmap = SHLoadImageResource(module, r.id);
      HGDIOBJ previous = bitmap ? SelectObject(memory, bitmap) : nullptr;
      if (!previous || GetPixel(memory, 0, 0) == CLR_INVALID) state.SkipWithError("a picture did not load");
      SelectObject(memory, previous);
      DeleteObject(bitmap);
    }
    FreeLibrary(module);
  }
  DeleteDC(memory);
}
BENCHMARK(BM_OpenStoreAndLoad30Pictures)->Unit(benchmark::kMillisecond);

void BM_FloorReadTheStoreBytes(benchmark::State& state) {
  Store& s = store();
  std::vector<char> buffer;
  for (auto _ : state) {
    std::ifstream in(s.path, std::ios::binary | std::ios::ate);
    buffer.resize(size_t(in.tellg()));
    in.seekg(0);
    in.read(buffer.data(), std::streamsize(buffer.size()));
    benchmark::DoNotOptimize(buffer.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(buffer.size()));
}
BENCHMARK(BM_FloorReadTheStoreBytes)->Unit(benchmark::kMillisecond);

void BM_FloorLibpngDecodesThe30Pictures(benchmark::State& state) {
  Store& s = store();
  std::vector<uint8_t> out;
  for (auto _ : state) {
    for (const pack::Resource& r : s.pictures) {
      png_image image{};
      image.version = PNG_IMAGE_VERSION;
      png_image_begin_read_from_memory(&image, r.bytes.data(), r.bytes.size());
      image.format = PNG_FORMAT_BGR;
      out.resize(PNG_IMAGE_SIZE(image));
      png_image_finish_read(&image, nullptr, out.data(), 0, nullptr);
      benchmark::DoNotOptimize(out.data());
    }
  }
}
BENCHMARK(BM_FloorLibpngDecodesThe30Pictures)->Unit(benchmark::kMillisecond);

}  // namespace
