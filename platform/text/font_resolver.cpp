// Face lookup through fontconfig, remembered per request.
#include "platform/text/font_resolver.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string_view>

#include "platform/formats/code_page.h"

#if defined(__SANITIZE_ADDRESS__)
#define QUELLAR_LEAK_CHECKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUELLAR_LEAK_CHECKS 1
#endif
#endif
#ifdef QUELLAR_LEAK_CHECKS
#include <sanitizer/lsan_interface.h>
#endif

namespace plat {

namespace {

constexpr size_t kMaxRemembered = 256;

struct Request {
  std::string face;
  int weight;
  bool italic;
  bool cyrillic;
  auto operator<=>(const Request&) const = default;
};

std::string patternString(FcPattern* p, const char* object) {
  FcChar8* value = nullptr;
  if (FcPatternGetString(p, object, 0, &value) != FcResultMatch || !value) return {};
  return reinterpret_cast<const char*>(value);
}

// The part of the system's configuration that choosing a face needs: the font folders and their caches,
// the metric twins ("Arial" finds Liberation Sans), the generic families' order that fallbacks follow,
// and the machine's and the user's own settings. Reading the whole of it, some fifty files of rules for
// rendering and for scripts the program never asks for, takes several times as long at every start.
constexpr const char* kConfiguration = R"(<fontconfig>
  <dir>/usr/share/fonts</dir>
  <dir>/usr/local/share/fonts</dir>
  <dir prefix="xdg">fonts</dir>
  <dir>~/.fonts</dir>
  <cachedir>/var/cache/fontconfig</cachedir>
  <cachedir prefix="xdg">fontconfig</cachedir>
  <include ignore_missing="yes">/etc/fonts/conf.d/30-metric-aliases.conf</include>
  <include ignore_missing="yes">/etc/fonts/conf.d/45-latin.conf</include>
  <include ignore_missing="yes">/etc/fonts/conf.d/49-sansserif.conf</include>
  <include ignore_missing="yes">/etc/fonts/conf.d/60-latin.conf</include>
  <include ignore_missing="yes">/etc/fonts/local.conf</include>
  <include ignore_missing="yes" prefix="xdg">fontconfig/conf.d</include>
  <include ignore_missing="yes" prefix="xdg">fontconfig/fonts.conf</include>
</fontconfig>)";

// The configuration above, or the system's whole one when FONTCONFIG_FILE names another or the above
// cannot be had.
bool loadSmallestConfiguration() {
  if (std::getenv("FONTCONFIG_FILE")) return FcInit();
  FcConfig* config = FcConfigCreate();
  bool ok =
      config &&
      FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(kConfiguration), FcTrue) &&
      FcConfigBuildFonts(config) && FcConfigSetCurrent(config);
  if (config) FcConfigDestroy(config);  // the current configuration holds its own reference
  return ok || FcInit();
}

// Loads fontconfig's configuration once. Its parser leaks a few hundred bytes on the way, which the
// leak checker is told to ignore for this one load only.
void loadConfiguration() {
  [[maybe_unused]] static const bool loaded = [] {
#ifdef QUELLAR_LEAK_CHECKS
    __lsan_disable();
#endif
    bool ok = loadSmallestConfiguration();
#ifdef QUELLAR_LEAK_CHECKS
    __lsan_enable();
#endif
    return ok;
  }();
}

// fontconfig's choice for one request, or an empty match when it has none.
FontMatch match(const Request& r) {
  loadConfiguration();
  FontMatch found;
  FcPattern* pattern = FcPatternCreate();
  if (!pattern) return found;
  const std::string family = r.face.empty() ? "sans-serif" : r.face;
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(r.weight));
  FcPatternAddInteger(pattern, FC_SLANT, r.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  if (r.cyrillic) FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("ru"));
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* best = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (!best) return found;
  found.file = patternString(best, FC_FILE);
  found.family = patternString(best, FC_FAMILY);
  FcPatternGetInteger(best, FC_INDEX, 0, &found.index);
  FcBool embolden = FcFalse;
  if (FcPatternGetBool(best, FC_EMBOLDEN, 0, &embolden) == FcResultMatch) found.embolden = embolden;
  FcPatternDestroy(best);
  return found;
}

}  // namespace

int normalWeight(LONG weight) {
  return weight <= 0 ? FW_NORMAL : std::min<LONG>(weight, 1000);
}

std::string faceNameUtf8(const LOGFONT& font) {
  const WCHAR* name = font.lfFaceName;
  return utf16ToUtf8(std::u16string_view(name, std::find(name, name + LF_FACESIZE, u'\0') - name));
}

FontMatch resolveFont(const LOGFONT& font) {
  static std::map<Request, FontMatch> known;
  if (known.size() >= kMaxRemembered) known.clear();
  Request r{faceNameUtf8(font), normalWeight(font.lfWeight), font.lfItalic != 0,
            font.lfCharSet == RUSSIAN_CHARSET};
  auto it = known.find(r);
  if (it != known.end()) return it->second;
  FontMatch found = match(r);
  if (found.file.empty() && !r.face.empty()) found = match(Request{"", r.weight, r.italic, r.cyrillic});
  return known.emplace(std::move(r), std::move(found)).first->second;
}

}  // namespace plat
