// wsprintf: printf-style formatting of wide strings into a fixed buffer, with the conversions the
// program uses. Every write goes through one sink that stops at the buffer's last character.
#include <cstdarg>

#include "platform/win_system.h"

namespace {

class Sink {
 public:
  Sink(LPWSTR buffer, size_t size) : buffer_(size ? buffer : nullptr), capacity_(size ? size - 1 : 0) {}
  void put(WCHAR c) {
    if (written_ < capacity_) buffer_[written_++] = c;
  }
  void repeat(WCHAR c, int count) {
    for (int i = 0; i < count; ++i) put(c);
  }
  // The text padded to width: on the right when leftAlign, else on the left with pad.
  void field(const WCHAR* text, int length, int width, bool leftAlign, WCHAR pad) {
    int padding = width > length ? width - length : 0;
    if (!leftAlign) repeat(pad, padding);
    for (int i = 0; i < length; ++i) put(text[i]);
    if (leftAlign) repeat(u' ', padding);
  }
  int finish() {
    if (buffer_) buffer_[written_] = u'\0';
    return static_cast<int>(written_);
  }

 private:
  LPWSTR buffer_;
  size_t capacity_;
  size_t written_ = 0;
};

struct Conversion {
  bool leftAlign = false;
  bool zeroPad = false;
  int width = 0;
  int precision = -1;  // -1: none
};

int readNumber(LPCWSTR& p) {
  int n = 0;
  while (*p >= u'0' && *p <= u'9') {
    if (n < 100000) n = n * 10 + (*p - u'0');
    ++p;
  }
  return n;
}

Conversion readConversion(LPCWSTR& p) {
  Conversion conversion;
  for (;; ++p) {
    if (*p == u'-')
      conversion.leftAlign = true;
    else if (*p == u'0')
      conversion.zeroPad = true;
    else
      break;
  }
  conversion.width = readNumber(p);
  if (*p == u'.') {
    ++p;
    conversion.precision = readNumber(p);
  }
  return conversion;
}

// A number: its digits at least precision long, then the sign, then padding to the width (zeros go
// between the sign and the digits, and only without a precision, as in C).
void writeNumber(Sink& sink, const Conversion& conversion, unsigned long long magnitude, bool negative,
                 unsigned base, bool upper) {
  const char* digitsOf = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  WCHAR digits[24];
  int length = 0;
  do {
    digits[length++] = static_cast<WCHAR>(digitsOf[magnitude % base]);
    magnitude /= base;
  } while (magnitude);
  int precision = conversion.precision < 0 ? 1 : conversion.precision;
  int zeros = precision > length ? precision - length : 0;
  int body = (negative ? 1 : 0) + zeros + length;
  bool padWithZeros = conversion.zeroPad && !conversion.leftAlign && conversion.precision < 0;
  int padding = conversion.width > body ? conversion.width - body : 0;
  if (!conversion.leftAlign && !padWithZeros) sink.repeat(u' ', padding);
  if (negative) sink.put(u'-');
  if (padWithZeros) sink.repeat(u'0', padding);
  sink.repeat(u'0', zeros);
  for (int i = length - 1; i >= 0; --i) sink.put(digits[i]);
  if (conversion.leftAlign) sink.repeat(u' ', padding);
}

int lengthOf(LPCWSTR s, int most) {
  int n = 0;
  while ((most < 0 || n < most) && s[n]) ++n;
  return n;
}

}  // namespace

int wsprintf(LPWSTR buffer, size_t size, LPCWSTR format, ...) {
  Sink sink(buffer, buffer ? size : 0);
  if (!format) return sink.finish();
  va_list args;
  va_start(args, format);
  for (LPCWSTR p = format; *p; ++p) {
    if (*p != u'%') {
      sink.put(*p);
      continue;
    }
    LPCWSTR start = p++;
    Conversion conversion = readConversion(p);
    switch (*p) {
      case u'd':
      case u'i': {
        long long v = va_arg(args, int);
        writeNumber(sink, conversion, static_cast<unsigned long long>(v < 0 ? -v : v), v < 0, 10, false);
        break;
      }
      case u'u':
        writeNumber(sink, conversion, va_arg(args, unsigned int), false, 10, false);
        break;
      case u'x':
      case u'X':
        writeNumber(sink, conversion, va_arg(args, unsigned int), false, 16, *p == u'X');
        break;
      case u'c': {
        WCHAR c = static_cast<WCHAR>(va_arg(args, int));
        sink.field(&c, 1, conversion.width, conversion.leftAlign, u' ');
        break;
      }
      case u's': {
        LPCWSTR s = va_arg(args, LPCWSTR);
        if (!s) s = u"(null)";
        sink.field(s, lengthOf(s, conversion.precision), conversion.width, conversion.leftAlign, u' ');
        break;
      }
      case u'%':
        sink.put(u'%');
        break;
      default:  // written as it stands, up to here
        for (LPCWSTR q = start; q < p; ++q) sink.put(*q);
        if (!*p)
          --p;
        else
          sink.put(*p);
        break;
    }
  }
  va_end(args);
  return sink.finish();
}
