// The map header check the device and the map tool share: every refusal, and the size limit's edge.
#include "platform/formats/map_header.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<uint8_t> header(uint32_t width, uint32_t height) {
  std::vector<uint8_t> b;
  for (uint32_t v : {width, height})
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
  return b;
}

TEST(MapHeader, RefusesWhatCannotBeAMap) {
  const uint64_t widest = kMaxMapPixelBytes / 3;  // one row of this many pixels is the most allowed
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    uint64_t size;  // the file's size; the bytes are its start
    MapHeaderError error;
  } cases[] = {
      {"empty", {}, 0, MapHeaderError::Short},
      {"seven bytes", {1, 0, 0, 0, 1, 0, 0}, 7, MapHeaderError::Short},
      {"zero width", header(0, 1), 11, MapHeaderError::NotPositive},
      {"negative height", header(1, 0xFFFFFFFF), 11, MapHeaderError::NotPositive},
      {"largest sides", header(0x7FFFFFFF, 0x7FFFFFFF), 1 << 20, MapHeaderError::TooLarge},
      {"one pixel over the limit", header(uint32_t(widest + 1), 1), 8 + 3 * (widest + 1),
       MapHeaderError::TooLarge},
      {"at the limit, one byte short", header(uint32_t(widest), 1), 8 + 3 * widest - 1,
       MapHeaderError::Truncated},
      {"at the limit", header(uint32_t(widest), 1), 8 + 3 * widest, MapHeaderError::None},
      {"2x3", header(2, 3), 8 + 18, MapHeaderError::None},
      {"2x3 and a byte more", header(2, 3), 8 + 18 + 1, MapHeaderError::Overlong},
      {"1x1 in a file of 2 GiB", header(1, 1), uint64_t(2) << 30, MapHeaderError::Overlong},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MapHeader h = readMapHeader(c.bytes.data(), c.size);
    EXPECT_EQ(h.error, c.error);
    if (c.error == MapHeaderError::None) {
      EXPECT_EQ(h.pixelBytes, c.size - kMapHeaderBytes);
    }
  }
}

}  // namespace
