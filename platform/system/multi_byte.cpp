// The Win32 conversions and comparisons of strings: MultiByteToWideChar and WideCharToMultiByte over
// the code pages of the formats library, under the Win32 rules for sizes, flags and errors.
#include <climits>
#include <cstring>

#include "platform/formats/code_page.h"
#include "platform/win_system.h"

namespace plat {
namespace {

// The one shape that the UTF-8 and the 1251 decoder share, so the code page is chosen once and
// both the direct and the buffered path call through the same pointer.
typedef size_t (*Decoder)(std::string_view text, char16_t* out, bool& valid);

// Copies a finished conversion out under the Win32 size rules.
template <class Str, class Unit>
int deliver(const Str& converted, Unit* out, int outSize) {
  if (converted.size() > static_cast<size_t>(INT_MAX)) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  int needed = static_cast<int>(converted.size());
  // A size of zero asks for the length needed; out is not touched and may be null.
  if (outSize == 0) return needed;
  // Nothing is cut to fit: five units for a buffer of three leave the buffer alone and answer 0.
  if (needed > outSize) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::memcpy(out, converted.data(), converted.size() * sizeof(Unit));
  return needed;
}

}  // namespace
}  // namespace plat

int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR text, int count, LPWSTR out, int outSize) {
  if (!text || count == 0 || count < -1 || outSize < 0 || (outSize > 0 && !out)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (flags & ~DWORD(MB_PRECOMPOSED | MB_ERR_INVALID_CHARS)) {
    SetLastError(ERROR_INVALID_FLAGS);
    return 0;
  }
  // With -1 the terminating zero is converted and counted too, so "ab" is three bytes. With an
  // explicit count the output ends in a zero only if the input did.
  std::string_view bytes(text, count == -1 ? std::strlen(text) + 1 : static_cast<size_t>(count));
  plat::Decoder decode;
  if (codePage == CP_UTF8) {
    decode = plat::utf8Decode;
  } else if (codePage == CP_ACP || codePage == 1251) {
    decode = plat::cp1251Decode;
  } else {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  bool valid = true;
  size_t written = 0;
  std::u16string wide;
  // A buffer of one unit per byte always suffices: convert straight into it.
  bool direct = static_cast<size_t>(outSize) >= bytes.size();
  if (direct) {
    written = decode(bytes, out, valid);
  } else {
    // A buffer shorter than the byte count may still do: three Cyrillic letters are six UTF-8
    // bytes but three units. Only decoding tells, so the text goes to a string first and is
    // trimmed to the units written.
    wide.resize(bytes.size());
    wide.resize(decode(bytes, wide.data(), valid));
  }
  // On the direct path out has been written to by now, although the call answers 0.
  if (!valid && (flags & MB_ERR_INVALID_CHARS)) {
    SetLastError(ERROR_NO_UNICODE_TRANSLATION);
    return 0;
  }
  return direct ? static_cast<int>(written) : plat::deliver(wide, out, outSize);
}

int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR text, int count, LPSTR out, int outSize,
                        LPCSTR defaultChar, BOOL* usedDefault) {
  if (codePage != CP_UTF8 || !text || count == 0 || count < -1 || outSize < 0 || (outSize > 0 && !out) ||
      defaultChar || usedDefault) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (flags & ~DWORD(WC_ERR_INVALID_CHARS)) {
    SetLastError(ERROR_INVALID_FLAGS);
    return 0;
  }
  std::u16string_view units(text, count == -1 ? wcslen16(text) + 1 : static_cast<size_t>(count));
  std::string bytes;
  // The encoder stands first in the condition because it must fill bytes whatever the flags; the
  // flag only decides whether ill-formed input fails the call.
  if (!plat::utf16Encode(units, bytes) && (flags & WC_ERR_INVALID_CHARS)) {
    SetLastError(ERROR_NO_UNICODE_TRANSLATION);
    return 0;
  }
  return plat::deliver(bytes, out, outSize);
}

int _wcsnicmp(LPCWSTR a, LPCWSTR b, size_t n) {
  if (!a || !b) return (a == b) ? 0 : (a ? 1 : -1);
  for (size_t i = 0; i < n; ++i) {
    char16_t fa = plat::foldCase(a[i]), fb = plat::foldCase(b[i]);
    if (fa != fb) return int(fa) - int(fb);
    // A zero in just one string has already returned as a difference, so neither string is read
    // past its end.
    if (fa == 0) return 0;
  }
  return 0;
}

int _wcsicmp(LPCWSTR a, LPCWSTR b) {
  return _wcsnicmp(a, b, SIZE_MAX);
}

size_t wcslen16(LPCWSTR s) {
  if (!s) return 0;
  size_t n = 0;
  while (s[n]) ++n;
  return n;
}
