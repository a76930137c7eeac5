// The vector decoders of ASCII and two-byte UTF-8. A block is taken only when every byte in it is ASCII,
// a lead C2 to DF followed by a continuation, or a continuation after such a lead; anything else (three-
// and four-byte sequences, overlong or stray bytes) stays with the reader's own decoding, which then
// decides exactly as it would have alone. The functions carry their own target, so the rest of the
// build keeps its flags.
#include "xml/xml_utf8_blocks.h"

#if defined(__x86_64__) || defined(__i386__)

#include <immintrin.h>

#include <array>

namespace xml_detail {

namespace {

// For each set of 16-bit lanes of eight to keep (bit k for lane k), the byte shuffle that packs them to
// the front in order, and how many there are.
struct Packing {
  std::array<std::array<unsigned char, 16>, 256> shuffle;
  std::array<unsigned char, 256> count;
};

constexpr Packing kPacking = [] {
  Packing packing{};
  for (int mask = 0; mask < 256; ++mask) {
    int kept = 0;
    for (int lane = 0; lane < 8; ++lane) {
      if (!(mask >> lane & 1)) continue;
      packing.shuffle[mask][2 * kept] = static_cast<unsigned char>(2 * lane);
      packing.shuffle[mask][2 * kept + 1] = static_cast<unsigned char>(2 * lane + 1);
      ++kept;
    }
    for (int k = 2 * kept; k < 16; ++k) packing.shuffle[mask][k] = 0x80;  // zero
    packing.count[mask] = static_cast<unsigned char>(kept);
  }
  return packing;
}();

// Eight positions as 16-bit lanes: their bytes, the bytes after them, and all ones where a lead is. Writes
// the units of the kept positions (ASCII as is, a lead with its continuation) and answers how many.
[[gnu::target("ssse3"), gnu::always_inline]] inline size_t pack8(__m128i bytes, __m128i next, __m128i lead,
                                                                 unsigned keep, char16_t* out) {
  __m128i pair = _mm_or_si128(_mm_slli_epi16(_mm_and_si128(bytes, _mm_set1_epi16(0x1F)), 6),
                              _mm_and_si128(next, _mm_set1_epi16(0x3F)));
  __m128i units = _mm_or_si128(_mm_and_si128(lead, pair), _mm_andnot_si128(lead, bytes));
  __m128i shuffle = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kPacking.shuffle[keep].data()));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_shuffle_epi8(units, shuffle));
  return kPacking.count[keep];
}

// The units of a block of 16 bytes x, with the byte after each in next and all ones at its leads, of the
// positions set in keep (bit k for byte k); answers how many.
[[gnu::target("ssse3"), gnu::always_inline]] inline size_t pack16(__m128i x, __m128i next, __m128i lead,
                                                                  unsigned keep, char16_t* out) {
  const __m128i zero = _mm_setzero_si128();
  size_t n = pack8(_mm_unpacklo_epi8(x, zero), _mm_unpacklo_epi8(next, zero), _mm_unpacklo_epi8(lead, lead),
                   keep & 0xFF, out);
  return n + pack8(_mm_unpackhi_epi8(x, zero), _mm_unpackhi_epi8(next, zero), _mm_unpackhi_epi8(lead, lead),
                   keep >> 8, out + n);
}

// As signed bytes: continuations 80 to BF are below -64, leads C2 to DF from -62 to -33, ASCII not
// negative.
[[gnu::target("ssse3"), gnu::always_inline]] inline size_t blocks16(const unsigned char* s, size_t n,
                                                                    char16_t* out, bool stopAtAmp,
                                                                    size_t* written) {
  size_t i = 0, o = 0;
  for (; n - i >= 16;) {
    __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    __m128i cont = _mm_cmpgt_epi8(_mm_set1_epi8(-64), x);
    __m128i lead =
        _mm_and_si128(_mm_cmpgt_epi8(x, _mm_set1_epi8(-63)), _mm_cmpgt_epi8(_mm_set1_epi8(-32), x));
    __m128i known = _mm_or_si128(_mm_or_si128(_mm_cmpgt_epi8(x, _mm_set1_epi8(-1)), cont), lead);
    __m128i good = _mm_and_si128(known, _mm_cmpeq_epi8(cont, _mm_slli_si128(lead, 1)));
    if (stopAtAmp) good = _mm_andnot_si128(_mm_cmpeq_epi8(x, _mm_set1_epi8('&')), good);
    if (_mm_movemask_epi8(good) != 0xFFFF) break;
    unsigned leads = static_cast<unsigned>(_mm_movemask_epi8(lead));
    // The units start at leads and ASCII; a lead in the last byte waits for the next block.
    unsigned keep = ~(static_cast<unsigned>(_mm_movemask_epi8(cont)) | (leads & 0x8000)) & 0xFFFF;
    o += pack16(x, _mm_srli_si128(x, 1), lead, keep, out + o);
    i += 16 - (leads >> 15);
  }
  *written = o;
  return i;
}

[[gnu::target("ssse3")]] size_t blocksSsse3(const unsigned char* s, size_t n, char16_t* out, bool stopAtAmp,
                                            size_t* written) {
  return blocks16(s, n, out, stopAtAmp, written);
}

[[gnu::target("avx2")]] size_t blocksAvx2(const unsigned char* s, size_t n, char16_t* out, bool stopAtAmp,
                                          size_t* written) {
  size_t i = 0, o = 0;
  for (; n - i >= 32;) {
    __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
    __m256i cont = _mm256_cmpgt_epi8(_mm256_set1_epi8(-64), x);
    __m256i lead = _mm256_and_si256(_mm256_cmpgt_epi8(x, _mm256_set1_epi8(-63)),
                                    _mm256_cmpgt_epi8(_mm256_set1_epi8(-32), x));
    __m256i known = _mm256_or_si256(_mm256_or_si256(_mm256_cmpgt_epi8(x, _mm256_set1_epi8(-1)), cont), lead);
    // Each byte's predecessor and successor across the two halves.
    __m256i leadBefore = _mm256_alignr_epi8(lead, _mm256_permute2x128_si256(lead, lead, 0x08), 15);
    __m256i next = _mm256_alignr_epi8(_mm256_permute2x128_si256(x, x, 0x81), x, 1);
    __m256i good = _mm256_and_si256(known, _mm256_cmpeq_epi8(cont, leadBefore));
    if (stopAtAmp) good = _mm256_andnot_si256(_mm256_cmpeq_epi8(x, _mm256_set1_epi8('&')), good);
    if (static_cast<unsigned>(_mm256_movemask_epi8(good)) != 0xFFFFFFFFu) break;
    unsigned leads = static_cast<unsigned>(_mm256_movemask_epi8(lead));
    unsigned keep = ~(static_cast<unsigned>(_mm256_movemask_epi8(cont)) | (leads & 0x80000000u));
    o += pack16(_mm256_castsi256_si128(x), _mm256_castsi256_si128(next), _mm256_castsi256_si128(lead),
                keep & 0xFFFF, out + o);
    o += pack16(_mm256_extracti128_si256(x, 1), _mm256_extracti128_si256(next, 1),
                _mm256_extracti128_si256(lead, 1), keep >> 16, out + o);
    i += 32 - (leads >> 31);
  }
  // The rest, and the good half of a block refused, 16 bytes at a time.
  size_t more = 0;
  i += blocks16(s + i, n - i, out + o, stopAtAmp, &more);
  *written = o + more;
  return i;
}

}  // namespace

Utf8Blocks utf8Blocks(Utf8Simd kind) {
  __builtin_cpu_init();
  if (kind == Utf8Simd::Avx2) return __builtin_cpu_supports("avx2") ? blocksAvx2 : nullptr;
  return __builtin_cpu_supports("ssse3") ? blocksSsse3 : nullptr;
}

}  // namespace xml_detail

#else

namespace xml_detail {

Utf8Blocks utf8Blocks(Utf8Simd) {
  return nullptr;
}

}  // namespace xml_detail

#endif
