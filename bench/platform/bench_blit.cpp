// Block copies: a whole 800x480 frame with BitBlt and a 15x15 sprite with TransparentImage, each beside
// a plain memcpy of the same bytes as the floor.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "platform/gdi/gdi_objects.h"

namespace {

constexpr int kFrameWidth = 800, kFrameHeight = 480, kSprite = 15;

// A 24-bit bitmap selected into a memory context of its own for as long as the object lives, so
// the benchmarks can draw from and to dc directly.
struct Picture {
  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  HGDIOBJ previous = nullptr;
  BYTE* bits = nullptr;

  Picture(int width, int height) {
    BITMAPINFO info{};
    // A positive height makes the rows run bottom-up in bits; 3780 pixels per metre is about 96
    // dots per inch.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, height, 1, 24, BI_RGB, 0, 3780, 3780, 0, 0};
    void* memory = nullptr;
    bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &memory, nullptr, 0);
    bits = static_cast<BYTE*>(memory);
    dc = CreateCompatibleDC(nullptr);
    previous = SelectObject(dc, bitmap);
  }
  ~Picture() {
    // The bitmap has to leave the context before it is deleted, since GDI does not delete a bitmap
    // that is still selected.
    SelectObject(dc, previous);
    DeleteDC(dc);
    DeleteObject(bitmap);
  }
};

size_t frameBytes() {
  // A row is 800 * 3 = 2400 bytes, already a multiple of four, so the bitmap's rows carry no
  // padding and the frame is exactly 1,152,000 bytes.
  return size_t(kFrameWidth) * 3 * kFrameHeight;
}

void BM_MemcpyFrame(benchmark::State& state) {
  std::vector<uint8_t> from(frameBytes(), 0x5A), to(frameBytes());
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size());
    // These two calls keep the compiler from dropping a copy whose result nobody reads.
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(frameBytes()));
}
BENCHMARK(BM_MemcpyFrame);

void BM_BitBltFrameBetweenBitmaps(benchmark::State& state) {
  Picture from(kFrameWidth, kFrameHeight), to(kFrameWidth, kFrameHeight);
  for (auto _ : state) {
    BitBlt(to.dc, 0, 0, kFrameWidth, kFrameHeight, from.dc, 0, 0, SRCCOPY);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(frameBytes()));
}
BENCHMARK(BM_BitBltFrameBetweenBitmaps);

// The main window's paint: the composed screen copied to the window's context on the frame buffer.
void BM_BitBltFrameToScreen(benchmark::State& state) {
  // The frame buffer takes the frame's size before the window's context is made, so the region
  // below covers all of it.
  plat::screen().resize(kFrameWidth, kFrameHeight, 192, 192);
  Picture from(kFrameWidth, kFrameHeight);
  HDC window =
      plat::createWindowDC(nullptr, POINT{0, 0}, plat::Region(RECT{0, 0, kFrameWidth, kFrameHeight}), true);
  for (auto _ : state) {
    BitBlt(window, 0, 0, kFrameWidth, kFrameHeight, from.dc, 0, 0, SRCCOPY);
    // Emptied after each copy, so every pass starts with the same empty record; the clearing is
    // part of the measured time.
    plat::screen().dirty.clear();
    benchmark::ClobberMemory();
  }
  plat::destroyWindowDC(window);
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(frameBytes()));
}
BENCHMARK(BM_BitBltFrameToScreen);

void BM_MemcpySprite(benchmark::State& state) {
  // 675 bytes of bare pixels; in a bitmap each 45-byte row would be padded to 48.
  std::vector<uint8_t> from(kSprite * kSprite * 3, 0x5A), to(from.size());
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size());
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_MemcpySprite);

// A marker: a disc on a magenta key, about a quarter of its pixels transparent.
void BM_TransparentImageSprite(benchmark::State& state) {
  Picture sprite(kSprite, kSprite), target(200, 200);
  const int c = kSprite / 2;
  for (int y = 0; y < kSprite; ++y)
    for (int x = 0; x < kSprite; ++x) {
      // With c = 7 a pixel is red up to a squared distance of 49: (0, 7) gives 49 and is red, the
      // corner (0, 0) gives 98 and gets the key colour.
      SetPixel(sprite.dc, x, y,
               (x - c) * (x - c) + (y - c) * (y - c) <= c * c ? RGB(200, 30, 30) : RGB(255, 0, 255));
    }
  for (auto _ : state) {
    // Source and target sizes are equal, so nothing is stretched. The key must be the very colour
    // painted above, or the corners would be copied too.
    TransparentImage(target.dc, 93, 93, kSprite, kSprite, sprite.dc, 0, 0, kSprite, kSprite,
                     RGB(255, 0, 255));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_TransparentImageSprite);

}  // namespace
