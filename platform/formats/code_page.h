// Text conversions and case folding: UTF-8 and Windows-1251 to UTF-16 and back. Shared by the system
// services (paths, registry, debug output) and the tools.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace plat {

// Decoders write at most one unit per byte into out, answer the units written, and clear valid when a
// byte had no character (UTF-8: its maximal ill-formed subpart becomes U+FFFD).
size_t utf8Decode(std::string_view text, char16_t* out, bool& valid);
size_t cp1251Decode(std::string_view text, char16_t* out, bool& valid);
// Appends the UTF-8 form of text; false when it held an unpaired surrogate (written as U+FFFD).
bool utf16Encode(std::u16string_view text, std::string& out);

// UTF-8 to UTF-16; every ill-formed sequence (its maximal subpart) becomes U+FFFD.
std::u16string utf8ToUtf16(std::string_view text);
// UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string utf16ToUtf8(std::u16string_view text);
// The case-insensitive form of one unit: Latin (ASCII, Latin-1, Latin Extended-A) and Cyrillic
// capitals become their small letters; everything else is answered unchanged.
char16_t foldCase(char16_t c);

}  // namespace plat
