// Code pages and case folding: UTF-8 with its ill-formed sequences, the Windows-1251 table, the size
// rules of both conversions, and the case-insensitive comparisons.
#include <gtest/gtest.h>
#include <iconv.h>
#include <locale.h>
#include <wctype.h>

#include <string>

#include "platform/formats/code_page.h"
#include "platform/win_system.h"

namespace {

// Asks for the size first: with no buffer the call returns how many UTF-16 units are needed, and
// the second call must write exactly that many. A result of 0 means failure, so the second call is
// skipped and the caller gets an empty string. The byte count is passed, so no NUL is appended to
// the result.
std::u16string toWide(UINT codePage, const std::string& bytes, DWORD flags = 0) {
  int needed = MultiByteToWideChar(codePage, flags, bytes.data(), int(bytes.size()), nullptr, 0);
  std::u16string out(needed, u'\0');
  if (needed) {
    EXPECT_EQ(MultiByteToWideChar(codePage, flags, bytes.data(), int(bytes.size()), out.data(), needed),
              needed);
  }
  return out;
}

// Same two calls as toWide, in the other direction. The last two arguments stay null because
// CP_UTF8 refuses a default character and a used flag, as CountsAndBufferSizes checks.
std::string toUtf8(const std::u16string& text, DWORD flags = 0) {
  int needed =
      WideCharToMultiByte(CP_UTF8, flags, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
  std::string out(needed, '\0');
  if (needed) {
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, flags, text.data(), int(text.size()), out.data(), needed, nullptr,
                                  nullptr),
              needed);
  }
  return out;
}

// Each case is converted leniently, where bad bytes turn into U+FFFD, and then strictly, where
// they must make the call fail. The number of U+FFFD matters too. F0 9F 98 is the beginning of a
// valid sequence and gives one; in E0 80 80 the first 80 may not follow E0, so all three bytes are
// replaced one by one.
TEST(CodePage, Utf8ToWide) {
  struct Case {
    std::string bytes;
    std::u16string wide;
    bool valid;
  } cases[] = {
      {"Quellar", u"Quellar", true},
      {"\xD0\x81\xD1\x91", u"Ёё", true},
      {"\xE2\x82\xAC", u"€", true},
      {"\xF0\x9F\x98\x80", u"\xD83D\xDE00", true},               // 4 bytes: a surrogate pair
      {"\xF4\x8F\xBF\xBF", u"\xDBFF\xDFFF", true},               // U+10FFFF
      {"\x80", u"\xFFFD", false},                                // lone continuation
      {"\xC0\x80", u"\xFFFD\xFFFD", false},                      // overlong NUL
      {"\xE0\x80\x80", u"\xFFFD\xFFFD\xFFFD", false},            // overlong
      {"\xED\xA0\x80", u"\xFFFD\xFFFD\xFFFD", false},            // a surrogate
      {"\xF4\x90\x80\x80", u"\xFFFD\xFFFD\xFFFD\xFFFD", false},  // above U+10FFFF
      {"a\xE2\x82"
       "b",
       u"a\xFFFD"
       "b",
       false},  // a cut sequence is one replacement
      {"\xF0\x9F\x98", u"\xFFFD", false},
      {"\xFF\xFE", u"\xFFFD\xFFFD", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(toWide(CP_UTF8, c.bytes), c.wide) << c.bytes;
    // Clears the error left by an earlier case, so the code checked below must come from this
    // strict call.
    SetLastError(0);
    int strict =
        MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, c.bytes.data(), int(c.bytes.size()), nullptr, 0);
    EXPECT_EQ(strict != 0, c.valid) << c.bytes;
    if (!c.valid) {
      EXPECT_EQ(GetLastError(), DWORD(ERROR_NO_UNICODE_TRANSLATION));
    }
  }
}

TEST(CodePage, CountsAndBufferSizes) {
  WCHAR out[8];
  // The filler shows which units a call wrote: after three counted characters the fourth must
  // still be '#'.
  std::fill(std::begin(out), std::end(out), u'#');
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "abc", -1, nullptr, 0), 4);  // the NUL counts
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "abc", -1, out, 8), 4);
  EXPECT_EQ(std::u16string(out, 4), std::u16string(u"abc\0", 4));
  std::fill(std::begin(out), std::end(out), u'#');
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "abc", 3, out, 8), 3);
  EXPECT_EQ(out[3], u'#');  // counted text gets no NUL

  SetLastError(0);
  // With -1 the text needs 4 units, three letters and the NUL, so a buffer of 3 is one short. The
  // call must fail, not cut the text.
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "abc", -1, out, 3), 0);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "\xF0\x9F\x98\x80", 4, out, 1), 0);  // half a pair does not fit
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));

  char bytes[8];
  // Ё and ж take two bytes each and the NUL one, which makes 5. A buffer of 4 would hold both
  // letters but not the NUL, and is refused.
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"Ёж", -1, nullptr, 0, nullptr, nullptr), 5);
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"Ёж", -1, bytes, 4, nullptr, nullptr), 0);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"Ёж", -1, bytes, 5, nullptr, nullptr), 5);
  EXPECT_STREQ(bytes, "\xD0\x81\xD0\xB6");

  // Each row breaks one rule and keeps its other arguments acceptable, so the error can be traced
  // to that rule. A count is either -1 for text ending in NUL or positive; 0 and -2 are refused.
  struct Bad {
    UINT codePage;
    DWORD flags;
    const char* text;
    int count;
    int outSize;
    DWORD error;
  } bad[] = {
      {CP_UTF8, 0, nullptr, -1, 0, ERROR_INVALID_PARAMETER},
      {CP_UTF8, 0, "a", 0, 0, ERROR_INVALID_PARAMETER},
      {CP_UTF8, 0, "a", -2, 0, ERROR_INVALID_PARAMETER},
      {CP_UTF8, 0, "a", 1, -1, ERROR_INVALID_PARAMETER},
      {1252, 0, "a", 1, 0, ERROR_INVALID_PARAMETER},
      {CP_UTF8, 0x100, "a", 1, 0, ERROR_INVALID_FLAGS},
  };
  for (const Bad& c : bad) {
    SetLastError(0);
    EXPECT_EQ(MultiByteToWideChar(c.codePage, c.flags, c.text, c.count, nullptr, c.outSize), 0);
    EXPECT_EQ(GetLastError(), c.error);
  }
  BOOL used = FALSE;
  EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"a", 1, nullptr, 0, nullptr, nullptr), 0);  // UTF-8 only
  // UTF-8 can encode every character, so there is nothing to substitute: passing a default
  // character or a used flag fails the call even for plain "a".
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"a", 1, nullptr, 0, "?", nullptr), 0);
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"a", 1, nullptr, 0, nullptr, &used), 0);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
}

TEST(CodePage, WideToUtf8) {
  // Some literals are split before "a" because a hex escape swallows all hex digits after it, and
  // "a" is one. EF BF BD is U+FFFD in UTF-8: a lone surrogate becomes that, and the letter after
  // it is kept.
  struct Case {
    std::u16string wide;
    std::string bytes;
    bool valid;
  } cases[] = {
      {u"Quellar", "Quellar", true},
      {u"\u00E9\u0416\u20AC", "\xC3\xA9\xD0\x96\xE2\x82\xAC", true},
      {u"\xD83D\xDE00", "\xF0\x9F\x98\x80", true},
      {u"\xD83D"
       "a",
       "\xEF\xBF\xBD"
       "a",
       false},                               // high surrogate alone
      {u"\xDE00", "\xEF\xBF\xBD", false},    // low surrogate alone
      {u"a\xD83D", "a\xEF\xBF\xBD", false},  // high surrogate at the end
  };
  for (const Case& c : cases) {
    EXPECT_EQ(toUtf8(c.wide), c.bytes);
    int strict = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, c.wide.data(), int(c.wide.size()),
                                     nullptr, 0, nullptr, nullptr);
    EXPECT_EQ(strict != 0, c.valid);
  }
}

TEST(CodePage, EveryCodePointRoundTrips) {
  std::u16string all;
  for (char32_t cp = 1; cp <= 0x10FFFF; ++cp) {
    // Surrogate values are not characters and have no UTF-8 form; one of them would make the
    // strict conversion below fail.
    if (cp >= 0xD800 && cp < 0xE000) continue;
    if (cp < 0x10000) {
      all.push_back(char16_t(cp));
    } else {
      // Splits the code point into a pair. For U+1F600 the offset is 0xF600: its upper bits give
      // 0x3D and so D83D, its lower ten bits give 0x200 and so DE00.
      all.push_back(char16_t(0xD800 + ((cp - 0x10000) >> 10)));
      all.push_back(char16_t(0xDC00 + ((cp - 0x10000) & 0x3FF)));
    }
  }
  // Strict flags both ways: a code point wrongly taken for ill-formed fails the whole call and
  // leaves an empty string, so it cannot hide behind a replacement character.
  std::string bytes = toUtf8(all, WC_ERR_INVALID_CHARS);
  EXPECT_EQ(toWide(CP_UTF8, bytes, MB_ERR_INVALID_CHARS), all);
}

TEST(CodePage, Windows1251MatchesTheSystemTable) {
  // The LE form writes no byte-order mark, so the two bytes of output are the character itself and
  // fit one char16_t on a little-endian machine.
  iconv_t cd = iconv_open("UTF-16LE", "CP1251");
  ASSERT_NE(cd, iconv_t(-1));
  for (int b = 1; b < 256; ++b) {
    char in = char(b);
    // Preset to the replacement character: iconv overwrites it when the byte is assigned and
    // leaves it alone when it is not, as with 0x98.
    char16_t expected = 0xFFFD;
    char* inPtr = &in;
    char* outPtr = reinterpret_cast<char*>(&expected);
    size_t inLeft = 1, outLeft = 2;
    bool assigned = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != size_t(-1);
    for (UINT codePage : {UINT(CP_ACP), 1251u})
      EXPECT_EQ(toWide(codePage, std::string(1, in)), std::u16string(1, expected)) << "byte " << b;
    SetLastError(0);
    // An assigned byte needs one unit, so the strict call returns 1. Where iconv refuses the byte,
    // the strict call has to refuse it as well.
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, &in, 1, nullptr, 0) == 1, assigned)
        << "byte " << b;
  }
  iconv_close(cd);
  EXPECT_EQ(toWide(CP_ACP, "\xA8\xB8\xC0\xFF\x98"), u"ЁёАя\xFFFD");
}

TEST(CaseFolding, Comparisons) {
  // The sign expected from comparing a with b. "a" against "B" shows that folding comes before
  // ordering: the raw values 0x61 and 0x42 would give the opposite sign. A text that is the
  // beginning of the other sorts first.
  struct Case {
    std::u16string a, b;
    int sign;
  } cases[] = {
      {u"Language", u"LANGUAGE", 0},
      {u"ÀÉÎÕÜÞ", u"àéîõüþ", 0},
      {u"ŸŁŒŽĲĹ", u"ÿłœžĳĺ", 0},
      {u"ЁЛКА АБВЯ", u"ёлка абвя", 0},
      {u"ЄІЇЎҐЂЏ", u"єіїўґђџ", 0},
      {u"Ѣ", u"ѣ", 0},
      {u"", u"", 0},
      {u"a", u"B", -1},
      {u"b", u"A", 1},
      {u"abc", u"AB", 1},
      {u"ab", u"ABC", -1},
      {u"е", u"ё", -1},  // different letters
      {u"×", u"÷", -1},  // not a case pair
      {u"ß", u"SS", 1},
  };
  // Reduces a result to -1, 0 or 1, because only the sign of a comparison has a meaning, not its
  // size.
  auto sign = [](int v) { return (v > 0) - (v < 0); };
  for (const Case& c : cases) {
    EXPECT_EQ(sign(_wcsicmp(c.a.c_str(), c.b.c_str())), c.sign) << plat::utf16ToUtf8(c.a);
    // Swapping the arguments must flip the sign, or sorting with this comparison would have no
    // stable order.
    EXPECT_EQ(sign(_wcsicmp(c.b.c_str(), c.a.c_str())), -c.sign) << plat::utf16ToUtf8(c.a);
  }
  // The limit decides: three characters match, while the fourth sets x against y. With a limit of
  // 10 the comparison ends at the NUL of both texts.
  EXPECT_EQ(_wcsnicmp(u"abcX", u"ABCy", 3), 0);
  EXPECT_NE(_wcsnicmp(u"abcX", u"ABCy", 4), 0);
  EXPECT_EQ(_wcsnicmp(u"ab", u"AB", 10), 0);
  // Null is accepted and sorts below the empty text; two nulls are equal.
  EXPECT_EQ(_wcsicmp(nullptr, nullptr), 0);
  EXPECT_LT(_wcsicmp(nullptr, u""), 0);
  EXPECT_GT(_wcsicmp(u"", nullptr), 0);
  EXPECT_EQ(wcslen16(u"Ёлка"), 4u);
  EXPECT_EQ(wcslen16(nullptr), 0u);
}

TEST(CaseFolding, AgreesWithTheSystemsSmallLetters) {
  // A locale object of its own gives the lookup Unicode letters without changing the locale of the
  // test process. It must be freed at the end.
  locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(0));
  ASSERT_NE(utf8, locale_t(0));
  for (char32_t c = 0; c < 0x530; ++c) {
    // Covers U+0000 to U+017F and U+0400 to U+052F. What lies between, Greek among it, is skipped
    // and so not checked here.
    bool latin = c < 0x180, cyrillic = c >= 0x400;
    if (!latin && !cyrillic) continue;
    char16_t expected = char16_t(towlower_l(wint_t(c), utf8));
    if (c == 0x130) expected = 0x130;  // dotted capital I keeps its dot: no simple partner
    if (c == 0x17F) expected = u's';   // long s compares as s
    EXPECT_EQ(plat::foldCase(char16_t(c)), expected) << std::hex << unsigned(c);
  }
  freelocale(utf8);
}

}  // namespace
