// The 8-bit conversions on any bytes: counting and converting agree, and UTF-8 that converts without
// replacements comes back byte for byte.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/win_system.h"

// Converts each input to UTF-16 leniently under both code pages, then strictly as UTF-8 and back,
// and aborts when a length or the returned bytes disagree.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // MultiByteToWideChar treats a zero length as an error, so an empty input has nothing to
  // compare.
  if (size == 0 || size > (1 << 16)) return 0;
  auto text = reinterpret_cast<const char*>(data);
  int count = static_cast<int>(size);
  for (UINT codePage : {UINT(CP_UTF8), UINT(CP_ACP)}) {
    int needed = MultiByteToWideChar(codePage, 0, text, count, nullptr, 0);
    std::u16string wide(needed, u'\0');
    if (MultiByteToWideChar(codePage, 0, text, count, wide.data(), needed) != needed) std::abort();
  }
  int strict = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, count, nullptr, 0);
  // 0 means malformed UTF-8, such as a lone 0xFF, which has no round trip to check.
  if (strict == 0) return 0;
  std::u16string wide(strict, u'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, count, wide.data(), strict);
  std::string back(size, '\0');
  // Valid UTF-8 has one encoding per character: 0xD0 0x96 becomes one unit and must return as
  // those two bytes.
  if (WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, wide.data(), strict, back.data(), count, nullptr,
                          nullptr) != count ||
      back != std::string(text, size))
    std::abort();
  return 0;
}
