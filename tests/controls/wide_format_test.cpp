// wsprintf: the conversions the program formats with, and the cut at the buffer's size.
#include <gtest/gtest.h>

#include <string>

#include "platform/win_system.h"

namespace {

// Checks wsprintf, which here takes the buffer's size in characters as its second argument. This
// helper fills its buffer with # first, so that leftovers would show, and checks that the returned
// count is the length of the text. Its size must be from 1 to 64: with 0 nothing is written, so
// the buffer would have no end.
std::u16string format(size_t size, LPCWSTR pattern, auto... args) {
  WCHAR buffer[64];
  std::fill(std::begin(buffer), std::end(buffer), u'#');
  int n = wsprintf(buffer, size, pattern, args...);
  EXPECT_EQ(static_cast<size_t>(n), std::char_traits<char16_t>::length(buffer));
  return buffer;
}

TEST(WideFormat, ConversionsOfTheProgram) {
  EXPECT_EQ(format(64, u"%d%s", 19, u" june"), u"19 june");
  EXPECT_EQ(format(64, u"%0.2d:%0.2d - %0.2d:%0.2d", 9, 5, 11, 0), u"09:05 - 11:00");
  EXPECT_EQ(format(64, u"\\data\\history%d.%s", 3, u"ge"), u"\\data\\history3.ge");
  // The precision is a minimum of digits: 123 is not cut, and -4 gets its zero after the sign.
  EXPECT_EQ(format(64, u"%d %s %0.2d:%0.2d", 21, u"Juni", 123, -4), u"21 Juni 123:-04");
}

TEST(WideFormat, FlagsWidthsAndOddArguments) {
  // An unknown conversion such as %q is copied as it stands and uses up no argument, so the 7 goes
  // to the %d behind it.
  struct Case {
    LPCWSTR pattern;
    int value;
    LPCWSTR expected;
  } cases[] = {{u"%5d|", 42, u"   42|"},
               {u"%-5d|", 42, u"42   |"},
               {u"%05d|", -42, u"-0042|"},
               {u"%x", 255, u"ff"},
               {u"%u", -1, u"4294967295"},
               {u"%c%%", 'A', u"A%"},
               {u"%d", -2147483647 - 1, u"-2147483648"},
               {u"%q%d", 7, u"%q7"},
               {u"end %", 0, u"end %"}};
  for (const Case& c : cases) EXPECT_EQ(format(64, c.pattern, c.value), c.expected);
  EXPECT_EQ(format(64, u"%X", 0xBEEF), u"BEEF");
  EXPECT_EQ(format(64, u"[%s|%.3s|%6s]", static_cast<LPCWSTR>(nullptr), u"abcdef", u"ab"),
            u"[(null)|abc|    ab]");
}

TEST(WideFormat, CutsAtTheBufferAndAlwaysEndsTheString) {
  // Size 6 leaves room for five characters and the NUL.
  EXPECT_EQ(format(6, u"%d %s", 1234, u"words"), u"1234 ");
  EXPECT_EQ(format(1, u"%d", 5), u"");
  WCHAR untouched[2] = {u'#', u'#'};
  EXPECT_EQ(wsprintf(untouched, 0, u"%d", 5), 0);
  EXPECT_EQ(untouched[0], u'#') << "a buffer of no size is not written";
  EXPECT_EQ(wsprintf(nullptr, 10, u"%d", 5), 0);
}

}  // namespace
