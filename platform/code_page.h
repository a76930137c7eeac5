// Text conversions and case folding shared by the system services (paths, registry, debug output).
#pragma once

#include <string>
#include <string_view>

namespace plat {

// UTF-8 to UTF-16; every ill-formed sequence (its maximal subpart) becomes U+FFFD.
std::u16string utf8ToUtf16(std::string_view text);
// UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string utf16ToUtf8(std::u16string_view text);
// The case-insensitive form of one unit: Latin (ASCII, Latin-1, Latin Extended-A) and Cyrillic
// capitals become their small letters; everything else is answered unchanged.
char16_t foldCase(char16_t c);

}  // namespace plat
