// Picture decoding when a picture's memory cannot be had: failure with a reason, never an exception.
// This test binary's operator new refuses large requests while a test asks it to; its operator delete
// gives the memory back to malloc.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/formats/picture_decode.h"
#include "tests/support/picture_files.h"

namespace {
std::atomic<size_t> refuseAbove{~size_t{0}};
}  // namespace

void* operator new(size_t size) {
  if (size > refuseAbove.load()) throw std::bad_alloc();
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
// Out of line, so that the compiler pairs no free with a new it has inlined.
__attribute__((noinline)) void operator delete(void* p) noexcept {
  std::free(p);
}
__attribute__((noinline)) void operator delete(void* p, size_t) noexcept {
  std::free(p);
}

namespace {

TEST(ImageDecodeOutOfMemory, EveryFormatAnswersFailure) {
  const int side = 1024;  // 3 MB of picture, refused below
  plat::Picture picture = testpics::pattern(side, side);
  std::vector<uint8_t> bgra(size_t(side) * side * 4, 0x80);
  std::vector<uint8_t> indices(size_t(side) * side, 1);
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  const Case cases[] = {
      {"PNG", testpics::png(picture)},
      {"PNG with alpha", testpics::png(picture, PNG_FORMAT_BGRA, &bgra)},
      {"GIF", testpics::gif(side, side, {1, 2, 3, 4, 5, 6}, indices)},
      {"JPEG", testpics::jpeg(picture)},
      {"BMP", testpics::bmp(picture, 24)},
  };
  for (const Case& c : cases) {
    plat::Picture out;
    std::string error;
    refuseAbove = size_t{1} << 20;
    bool ok = plat::decodePicture(c.bytes, out, error);
    refuseAbove = ~size_t{0};
    EXPECT_FALSE(ok) << c.name;
    EXPECT_NE(error.find("out of memory"), std::string::npos) << c.name << ": " << error;
    EXPECT_TRUE(out.pixels.empty()) << c.name;
    // With the memory there, the same file decodes.
    EXPECT_TRUE(plat::decodePicture(c.bytes, out, error)) << c.name << ": " << error;
  }
}

}  // namespace
