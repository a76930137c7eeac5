// Test helper: the description of the "Arial" font the program asks for (Cyrillic, smoothed).
#pragma once

#include <algorithm>
#include <string_view>

#include "platform/win_gdi.h"

inline LOGFONT arialDescription(LONG height, LONG weight = FW_NORMAL) {
  LOGFONT f{};
  f.lfHeight = height;
  f.lfWeight = weight;
  f.lfCharSet = RUSSIAN_CHARSET;
  f.lfQuality = CLEARTYPE_QUALITY;
  std::u16string_view name = u"Arial";
  std::copy(name.begin(), name.end(), f.lfFaceName);
  return f;
}
