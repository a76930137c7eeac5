// Faces by file, size and rendering, kept while fonts use them and a few more for reuse.
#include "platform/text/font_cache.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "platform/text/font_resolver.h"

namespace plat {

namespace {

// A LOGFONT is resolved twice, once as given and once with its face name cleared, and faceFor
// opens both results through openMatch, linking the second as the first's fallback. openMatch
// looks faces up by key in the one map behind openFaces, and sweeps that map before adding to it.
// The map itself holds one reference to each face, so a use count of 1 marks a face that nothing
// else holds.
constexpr size_t kSpareFaces = 32;  // faces no font holds, kept for the next font that asks
constexpr LONG kDefaultCharHeight = 11;

struct FaceKey {
  std::string file;
  int index;
  int height;
  bool mono;
  bool embolden;
  auto operator<=>(const FaceKey&) const = default;
};

// Rounds to the nearest pixel for the positive height passed here: 11 at 120 dpi gives (1320 + 48)
// / 96 = 14. The product is taken in 64 bits so that it cannot overflow.
int scaleByDpi(LONG v, int dpi) {
  return int((int64_t(v) * std::max(dpi, 1) + 48) / 96);
}

int requestedHeight(LONG height, int dpiY) {
  if (height == 0) return -scaleByDpi(kDefaultCharHeight, dpiY);
  return int(std::clamp<int64_t>(height, -kMaxFontHeight, kMaxFontHeight));
}

std::map<FaceKey, std::shared_ptr<FontFace>>& openFaces() {
  static std::map<FaceKey, std::shared_ptr<FontFace>> faces;
  return faces;
}

// The limit is compared with the whole map, held faces included; once it is passed, the sweep
// drops the spares it meets, not just the surplus.
void dropSpares() {
  auto& faces = openFaces();
  if (faces.size() <= kSpareFaces) return;
  for (auto it = faces.begin(); it != faces.end();) it = it->second.use_count() == 1 ? faces.erase(it) : ++it;
}

std::shared_ptr<FontFace> openMatch(const FontMatch& match, const FaceOptions& options) {
  FaceKey key{match.file, match.index, options.height, options.mono, options.embolden};
  auto& faces = openFaces();
  auto it = faces.find(key);
  if (it != faces.end()) return it->second;
  std::shared_ptr<FontFace> face = FontFace::open(match.file, match.index, options);
  if (!face) return nullptr;
  dropSpares();
  faces.emplace(std::move(key), face);
  return face;
}

}  // namespace

std::shared_ptr<FontFace> faceFor(const LOGFONT& font, int dpiY) {
  FontMatch match = resolveFont(font);
  FaceOptions options;
  options.height = requestedHeight(font.lfHeight, dpiY);
  options.weight = normalWeight(font.lfWeight);
  options.mono = font.lfQuality == NONANTIALIASED_QUALITY;
  options.embolden = match.embolden;
  // The system's sans-serif face draws what the face lacks, and stands in when its file cannot be used.
  LOGFONT plain = font;
  std::fill(std::begin(plain.lfFaceName), std::end(plain.lfFaceName), u'\0');
  FontMatch sans = resolveFont(plain);
  FaceOptions sansOptions = options;
  sansOptions.embolden = sans.embolden;
  std::shared_ptr<FontFace> face = openMatch(match, options);
  if (!face) return sans.file == match.file ? nullptr : openMatch(sans, sansOptions);
  // A face found in the map may have its fallback already. Null counts as a choice too, so the
  // question is settled once per face.
  if (!face->fallbackChosen())
    face->setFallback(sans.file == match.file ? nullptr : openMatch(sans, sansOptions));
  return face;
}

LOGFONT defaultLogFont(int dpiY) {
  LOGFONT font{};
  font.lfHeight = -scaleByDpi(kDefaultCharHeight, dpiY);
  font.lfWeight = FW_NORMAL;
  font.lfCharSet = RUSSIAN_CHARSET;
  std::u16string_view name = u"Tahoma";
  std::copy(name.begin(), name.end(), font.lfFaceName);
  return font;
}

// The static reference keeps the face alive after the call, which contextFace relies on when it
// hands out a raw pointer.
std::shared_ptr<FontFace> defaultFace(int dpiY) {
  static int knownDpi = 0;
  static std::shared_ptr<FontFace> known;
  if (!known || knownDpi != dpiY) {
    known = faceFor(defaultLogFont(dpiY), dpiY);
    knownDpi = dpiY;
  }
  return known;
}

}  // namespace plat
