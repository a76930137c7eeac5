// The font mapping: which font file on this machine draws a LOGFONT's face, weight, slant and
// character set. fontconfig decides, so that a face with a metric twin finds it and an absent face
// finds the system's sans-serif fallback.
#pragma once

#include <string>

#include "platform/win_gdi.h"

namespace plat {

struct FontMatch {
  std::string file;       // empty when the machine has no usable font at all
  int index = 0;          // face index inside the file
  bool embolden = false;  // bold was asked for and the file is not bold: strengthen the outlines
  std::string family;     // the family found, for diagnostics and tests
};

// The best font for the description; answers are remembered per face name, weight, slant and
// character set.
FontMatch resolveFont(const LOGFONT& font);

// A LOGFONT weight as drawn: 0 (any) is normal, at most 1000.
int normalWeight(LONG weight);

// The face name of a LOGFONT as UTF-8: at most LF_FACESIZE units, up to the first NUL, unpaired
// surrogates replaced.
std::string faceNameUtf8(const LOGFONT& font);

}  // namespace plat
