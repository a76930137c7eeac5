// The vector decoders of UTF-8 against the reader's own decoding: on runs that start, end or break at
// the edges of 16- and 32-byte blocks, both must read and write the same, to an "&" and without one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "xml/xml_encodings.h"

namespace {

using xml_detail::Converted;
using xml_detail::Utf8Blocks;
using xml_detail::Utf8Simd;
using xml_detail::Utf8Units;

// ASCII, then two-byte letters (an ASCII letter for an odd byte left), to length bytes in all.
std::string twoByteRun(size_t ascii, size_t length) {
  std::string out(ascii, 'a');
  while (out.size() + 2 <= length) out += "ж";
  if (out.size() < length) out += 'b';
  return out;
}

// The run with bytes put at a position.
std::string with(std::string run, size_t at, const std::string& bytes) {
  return run.insert(at, bytes);
}

struct Case {
  const char* what;
  std::string bytes;
};

std::vector<Case> cases() {
  std::vector<Case> out;
  for (size_t length : {15, 16, 17, 31, 32, 33, 48, 65})
    for (size_t ascii : {0, 1, 2, 15, 16})
      if (ascii <= length) out.push_back({"run", twoByteRun(ascii, length)});
  for (size_t at : {14, 15, 16, 30, 31, 32}) {
    std::string run = twoByteRun(at % 2, 40);
    out.push_back({"lead cut at a block's end", run.substr(0, at) + "\xD0"});
    out.push_back({"lead then ASCII at a block's edge", with(run, at, "\xD0z")});
    out.push_back({"lead then lead", with(run, at, "\xD0\xD0\xB6")});
    out.push_back({"stray continuation", with(run, at, "\x80")});
    out.push_back({"overlong C0", with(run, at, "\xC0\x80")});
    out.push_back({"overlong C1", with(run, at, "\xC1\xBF")});
    out.push_back({"byte FF", with(run, at, "\xFF")});
    out.push_back({"three-byte", with(run, at, "€")});
    out.push_back({"surrogate as three bytes", with(run, at, "\xED\xA0\x80")});
    out.push_back({"four-byte", with(run, at, "😀")});
    out.push_back({"four-byte cut", with(run, at, "\xF0\x9F\x98")});
    out.push_back({"entity", with(run, at, "&amp;")});
    out.push_back({"zero", with(run, at, std::string(1, '\0'))});
  }
  return out;
}

struct Decoded {
  Converted converted;
  std::u16string units;
};

template <bool kStopAtAmp>
Decoded decode(const std::string& bytes, Utf8Blocks blocks) {
  std::vector<char16_t> out(bytes.size() + 1);
  Converted c = Utf8Units::run<kStopAtAmp>(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                                           out.data(), blocks);
  return {c, std::u16string(out.data(), c.written)};
}

template <bool kStopAtAmp>
void expectSameAsScalar(const Case& c, Utf8Blocks blocks) {
  Decoded scalar = decode<kStopAtAmp>(c.bytes, nullptr);
  Decoded vector = decode<kStopAtAmp>(c.bytes, blocks);
  EXPECT_EQ(vector.converted.read, scalar.converted.read) << c.what << ", " << c.bytes.size() << " bytes";
  EXPECT_EQ(vector.units, scalar.units) << c.what << ", " << c.bytes.size() << " bytes";
}

TEST(Utf8Blocks, EachDecoderDecodesAsTheScalarPath) {
  for (Utf8Simd kind : {Utf8Simd::Ssse3, Utf8Simd::Avx2}) {
    Utf8Blocks blocks = xml_detail::utf8Blocks(kind);
    if (!blocks) continue;  // the machine lacks it
    for (const Case& c : cases()) {
      expectSameAsScalar<false>(c, blocks);
      expectSameAsScalar<true>(c, blocks);
    }
  }
}

TEST(Utf8Blocks, TakesWholeBlocksAndLeavesACutLead) {
  for (Utf8Simd kind : {Utf8Simd::Ssse3, Utf8Simd::Avx2}) {
    Utf8Blocks blocks = xml_detail::utf8Blocks(kind);
    if (!blocks) continue;
    std::string run = twoByteRun(1, 33);  // its last lead at byte 31, its last whole block ends at 32
    std::vector<char16_t> out(run.size());
    size_t written = 0;
    size_t read =
        blocks(reinterpret_cast<const unsigned char*>(run.data()), run.size(), out.data(), false, &written);
    EXPECT_EQ(read, 31u);
    EXPECT_EQ(written, 16u);
    EXPECT_EQ(out[1], u'ж');
  }
}

}  // namespace
