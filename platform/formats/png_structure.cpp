// A PNG file's structure checked without decoding it: signature, header, chunk lengths, names and
// checksums.
#include <libdeflate.h>

#include <array>
#include <cstring>

#include "platform/formats/picture_formats.h"

namespace plat {
namespace {

// Walks the chunks of a PNG held in memory without decompressing anything. walkPng demands the
// signature and a valid IHDR first, fills the caller's header before the first visit, then passes
// PLTE, IDAT and the ancillary chunks to the visitor; it succeeds only on reaching IEND.
// soundPngSize uses it to check that image data exists and that a palette comes in time, and
// writes the size only for a file it accepts.
constexpr std::array<uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
constexpr size_t kHeaderLength = 13;
// Fuzzing builds leave the checksums unchecked, so that changed bytes reach the decoding behind them.
#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
constexpr bool kChecksums = false;
#else
constexpr bool kChecksums = true;
#endif

uint32_t be32(const uint8_t* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// Chunk names are four ASCII letters.
bool nameValid(const uint8_t* name) {
  for (int i = 0; i < 4; ++i)
    if (!((name[i] >= 'A' && name[i] <= 'Z') || (name[i] >= 'a' && name[i] <= 'z'))) return false;
  return true;
}

// Colour type and bit depth as the format allows them, compression and filter method 0, interlace 0 or 1.
bool headerValid(const PngHeader& h) {
  bool depthFits = false;
  // A type not listed, such as 1 or 5, leaves depthFits false.
  switch (h.colourType) {
    case 0:
      depthFits = h.depth == 1 || h.depth == 2 || h.depth == 4 || h.depth == 8 || h.depth == 16;
      break;
    case 3:
      depthFits = h.depth == 1 || h.depth == 2 || h.depth == 4 || h.depth == 8;
      break;
    case 2:
    case 4:
    case 6:
      depthFits = h.depth == 8 || h.depth == 16;
      break;
  }
  return depthFits && h.compression == 0 && h.filter == 0 && h.interlace <= 1 &&
         sizeAllowed(h.width, h.height);
}

PngHeader headerOf(const uint8_t* fields) {
  return PngHeader{be32(fields), be32(fields + 4), fields[8], fields[9], fields[10], fields[11], fields[12]};
}

}  // namespace

bool isPngChunk(const uint8_t* name, const char* expected) {
  return std::memcmp(name, expected, 4) == 0;
}

bool walkPng(std::span<const uint8_t> bytes, PngHeader& header, const PngChunkVisitor& visit) {
  if (bytes.size() < kSignature.size() || std::memcmp(bytes.data(), kSignature.data(), kSignature.size()))
    return false;
  bool first = true;
  // 12 bytes are the least a chunk takes: length, name and checksum. Running out before IEND ends
  // in false.
  for (size_t at = kSignature.size(); bytes.size() - at >= 12;) {
    const uint8_t* chunk = bytes.data() + at;
    uint32_t length = be32(chunk);
    const uint8_t* name = chunk + 4;
    // The loop condition keeps this subtraction from wrapping. With 20 bytes left, a length of 8
    // fits and 9 is refused.
    if (length > 0x7FFFFFFFu || bytes.size() - at - 12 < length || !nameValid(name)) return false;
    // Bit 0x20 marks a lower-case letter: 'I' (0x49) is critical, 't' (0x74) is not.
    bool critical = (name[0] & 0x20) == 0;
    // The checksum covers name and data, hence length + 4. Ancillary chunks go unchecked.
    if (kChecksums && critical && libdeflate_crc32(0, name, length + 4) != be32(name + 4 + length))
      return false;
    at += 12 + size_t(length);
    std::span<const uint8_t> data(name + 4, length);
    if (first) {
      if (!isPngChunk(name, "IHDR") || length != kHeaderLength) return false;
      header = headerOf(data.data());
      if (!headerValid(header)) return false;
      first = false;
      continue;
    }
    if (isPngChunk(name, "IEND")) return true;
    bool known = isPngChunk(name, "PLTE") || isPngChunk(name, "IDAT");
    // A second IHDR is refused here too, being critical but not in known.
    if ((critical && !known) || !visit(name, data)) return false;
  }
  return false;
}

bool soundPngSize(std::span<const uint8_t> bytes, int& width, int& height) {
  PngHeader header;
  bool palette = false, data = false, ordered = true;
  bool whole = walkPng(bytes, header, [&](const uint8_t* name, std::span<const uint8_t>) {
    if (isPngChunk(name, "PLTE")) palette = !data;
    if (!isPngChunk(name, "IDAT")) return true;
    // The header is already filled when this runs. For colour type 3, an IDAT with no earlier PLTE
    // clears ordered for good.
    ordered = ordered && (header.colourType != 3 || palette);
    data = true;
    return true;
  });
  if (!whole || !data || !ordered) return false;
  width = int(header.width);
  height = int(header.height);
  return true;
}

}  // namespace plat
