// Decoding runs of ASCII and two-byte UTF-8 (Cyrillic, Greek, accented Latin) to UTF-16 a block of 16 or
// 32 bytes at a time with the machine's vector unit, chosen at run time. Private to the reader.
#pragma once

#include <cstddef>

namespace xml_detail {

// Decodes the whole blocks at the front of [s, s + n) that hold only ASCII (without "&" when stopAtAmp)
// and well-formed two-byte sequences, and stops at the first block that holds anything else; a sequence
// cut by a block's end waits for the next block. Answers the bytes read, always up to a character's
// start, and puts the units written into *written. May write up to 16 units beyond those, never beyond
// n units from out.
using Utf8Blocks = size_t (*)(const unsigned char* s, size_t n, char16_t* out, bool stopAtAmp,
                              size_t* written);

enum class Utf8Simd { Ssse3, Avx2 };

// The decoder of that kind; null where the machine lacks it.
Utf8Blocks utf8Blocks(Utf8Simd kind);

// The fastest decoder the machine has, or null; chosen once.
inline Utf8Blocks fastestUtf8Blocks() {
  static const Utf8Blocks fastest =
      utf8Blocks(Utf8Simd::Avx2) ? utf8Blocks(Utf8Simd::Avx2) : utf8Blocks(Utf8Simd::Ssse3);
  return fastest;
}

}  // namespace xml_detail
