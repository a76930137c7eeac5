// FreeType faces at a LOGFONT height: Win32 metrics from the font's own tables, advances rounded to
// whole pixels (so a text's width is the sum of its characters'), and cached glyph images.
#include "platform/text/font_face.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace plat {

namespace {

// Opening a face maps its file, hands the bytes to FreeType and fixes the size and metrics; after
// that, advances and images are loaded on first request and cached per character. Both loaders ask
// fromFallback first, so a character's width and its image come from the same face. They also
// share FreeType's single glyph slot, so whatever is needed from it must be copied out before the
// next load.
constexpr char32_t kFastChars = 0x2200;         // Latin, Greek, Cyrillic, general punctuation
constexpr size_t kMaxGlyphBytes = 8u << 20;     // glyph images kept per face before starting over
constexpr size_t kMaxOtherAdvances = 1u << 16;  // advances kept beyond the fast table
constexpr int kDefaultHeight = -12;

// Each face keeps a copy of this pointer, so FreeType is shut down after the last face is gone,
// even during static destruction. A failed start is remembered as null and makes later opens fail.
std::shared_ptr<FT_LibraryRec_> library() {
  static std::shared_ptr<FT_LibraryRec_> shared = [] {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) return std::shared_ptr<FT_LibraryRec_>();
    return std::shared_ptr<FT_LibraryRec_>(lib, [](FT_Library l) { FT_Done_FreeType(l); });
  }();
  return shared;
}

bool invisible(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0xFEFF || (c >= 0x200B && c <= 0x200F) || c == 0x2028 ||
         c == 0x2029;
}

// Halves round up: 416 is 6.5 pixels in 26.6 fixed point, and (416 + 32) >> 6 gives 7.
int roundPixels(FT_Pos value26_6) {
  return int((value26_6 + 32) >> 6);
}

}  // namespace

// A font file mapped once and read by every face opened on it, so that the faces of several sizes share
// one copy of its pages instead of a mapping each.
struct FontFile {
  const FT_Byte* bytes = nullptr;
  size_t size = 0;
  ~FontFile() {
    if (bytes) munmap(const_cast<FT_Byte*>(bytes), size);
  }

  // The table holds weak references, so the mapping ends with the last face that reads it; an
  // expired slot is filled again by the next open of that path.
  static std::shared_ptr<const FontFile> map(const std::string& path) {
    static std::map<std::string, std::weak_ptr<const FontFile>> mapped;
    std::weak_ptr<const FontFile>& slot = mapped[path];
    if (std::shared_ptr<const FontFile> file = slot.lock()) return file;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st;
    void* at = MAP_FAILED;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0)
      at = mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    // The mapping stays valid without the descriptor.
    close(fd);
    if (at == MAP_FAILED) return nullptr;
    auto file = std::make_shared<FontFile>();
    file->bytes = static_cast<const FT_Byte*>(at);
    file->size = size_t(st.st_size);
    slot = file;
    return file;
  }
};

std::shared_ptr<FontFace> FontFace::open(const std::string& path, int index, const FaceOptions& options) {
  std::shared_ptr<FT_LibraryRec_> lib = library();
  if (!lib || path.empty()) return nullptr;
  std::shared_ptr<const FontFile> file = FontFile::map(path);
  if (!file) return nullptr;
  FT_Face face = nullptr;
  if (FT_New_Memory_Face(lib.get(), file->bytes, FT_Long(file->size), index, &face) != 0) return nullptr;
  std::shared_ptr<FontFace> opened(new FontFace(lib, std::move(file), face, options));
  // The object owns the FreeType face by now, so a refused size releases it through the
  // destructor.
  if (!opened->setSize()) return nullptr;
  return opened;
}

FontFace::FontFace(std::shared_ptr<FT_LibraryRec_> library, std::shared_ptr<const FontFile> file,
                   FT_FaceRec_* face, const FaceOptions& options)
    : library_(std::move(library)),
      file_(std::move(file)),
      face_(face),
      options_(options),
      fastAdvances_(kFastChars, -1) {
  // This pointer looks into fastAdvances_, so the vector must keep its size from here on; advances
  // filled in later show through it.
  known_ = fastAdvances_.data();
  knownCount_ = kFastChars;
  int h = options_.height == 0 ? kDefaultHeight : options_.height;
  options_.height = std::clamp(h, -kMaxFontHeight, kMaxFontHeight);
  loadFlags_ = options_.mono ? FT_LOAD_TARGET_MONO : FT_LOAD_TARGET_LIGHT;
}

FontFace::~FontFace() {
  // Runs before the members are destroyed, while the mapped bytes and the library that the face
  // needs still exist.
  FT_Done_Face(face_);
}

// Sizes the face as Win32 maps a LOGFONT height: a positive height is the cell (the font's Windows
// ascent plus descent), a negative one the em.
bool FontFace::setSize() {
  if (!FT_IS_SCALABLE(face_) || face_->units_per_EM == 0) return false;
  const TT_OS2* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face_, FT_SFNT_OS2));
  const TT_HoriHeader* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face_, FT_SFNT_HHEA));
  double upem = face_->units_per_EM;
  double ascentUnits = face_->ascender, descentUnits = -face_->descender;
  if (os2 && os2->version != 0xFFFF && (os2->usWinAscent || os2->usWinDescent)) {
    ascentUnits = os2->usWinAscent;
    descentUnits = os2->usWinDescent;
  }
  double cellUnits = ascentUnits + descentUnits > 0 ? ascentUnits + descentUnits : upem;
  int h = options_.height;
  // With 1000 units per em, ascent 900 and descent 300, height 12 gives an em of 12 * 1000 / 1200
  // = 10 and a cell of 9 + 3. Height -12 gives an em of 12, ascent 11 and descent 4, so a cell of
  // 15 with internal leading 3.
  double em = h > 0 ? h * upem / cellUnits : -h;
  em = std::max(em, 1.0);
  // At 72 dpi a point is one pixel, so the em in pixels can be passed as points, in 64ths.
  if (FT_Set_Char_Size(face_, 0, FT_F26Dot6(std::lround(em * 64)), 72, 72) != 0) return false;

  double scale = em / upem;
  TEXTMETRIC& m = metrics_;
  m.tmAscent = LONG(std::lround(ascentUnits * scale));
  if (h > 0) {
    m.tmAscent = std::min<LONG>(m.tmAscent, h);
    m.tmHeight = h;
  } else {
    m.tmHeight = m.tmAscent + LONG(std::lround(descentUnits * scale));
  }
  m.tmHeight = std::max<LONG>(m.tmHeight, 1);
  // Taken as the difference, not rounded by itself, so that ascent and descent add up to the
  // height.
  m.tmDescent = m.tmHeight - m.tmAscent;
  m.tmInternalLeading = std::max<LONG>(0, m.tmHeight - LONG(std::lround(em)));
  if (hhea) {
    // The part of the line gap that the Windows cell already covers is taken off: gap 100, Windows
    // cell 1200 and hhea cell 1150 leave 50 units.
    double gap = hhea->Line_Gap - ((ascentUnits + descentUnits) - (hhea->Ascender - hhea->Descender));
    m.tmExternalLeading = std::max<LONG>(0, LONG(std::lround(gap * scale)));
  }
  m.tmAveCharWidth = os2 && os2->version != 0xFFFF && os2->xAvgCharWidth > 0
                         ? LONG(std::lround(os2->xAvgCharWidth * scale))
                         : advance(u'x');
  m.tmAveCharWidth = std::max<LONG>(m.tmAveCharWidth, 1);
  m.tmMaxCharWidth = std::max<LONG>(1, LONG(std::lround(face_->max_advance_width * scale)));
  m.tmWeight = options_.weight;
  return true;
}

int FontFace::advance(char32_t c) {
  if (c < kFastChars) {
    int32_t& known = fastAdvances_[c];
    if (known < 0) known = loadAdvance(c);
    return known;
  }
  auto it = otherAdvances_.find(c);
  if (it != otherAdvances_.end()) return it->second;
  if (otherAdvances_.size() >= kMaxOtherAdvances) otherAdvances_.clear();
  return otherAdvances_.emplace(c, loadAdvance(c)).first->second;
}

// Advances and images cached before this call are not looked up again, so the fallback belongs in
// place before text is measured or drawn.
void FontFace::setFallback(std::shared_ptr<FontFace> fallback) {
  fallback_ = std::move(fallback);
  fallbackChosen_ = true;
}

bool FontFace::has(char32_t c) const {
  return FT_Get_Char_Index(face_, c) != 0;
}

// When both faces lack the character this is false, and the face draws its own missing-glyph
// shape.
bool FontFace::fromFallback(char32_t c) const {
  return fallback_ && !has(c) && fallback_->has(c);
}

int FontFace::loadAdvance(char32_t c) {
  if (invisible(c)) return 0;
  if (fromFallback(c)) return fallback_->advance(c);
  if (FT_Load_Char(face_, c, loadFlags_) != 0) return 0;
  // Emboldening widens the advance, so it is applied here just as in loadGlyph.
  if (options_.embolden) FT_GlyphSlot_Embolden(face_->glyph);
  // Clamping at 0 also keeps results apart from the -1 that marks an unknown advance.
  return std::max(0, roundPixels(face_->glyph->advance.x));
}

const Glyph* FontFace::glyph(char32_t c) {
  if (invisible(c) || c == u' ') return nullptr;
  auto it = glyphs_.find(c);
  if (it == glyphs_.end()) {
    // Checked before the insertion, so the new image survives the clearing and the total may pass
    // the limit by one glyph. Clearing is what invalidates pointers returned earlier.
    if (glyphBytes_ > kMaxGlyphBytes) {
      glyphs_.clear();
      glyphBytes_ = 0;
    }
    it = glyphs_.emplace(c, Glyph{}).first;
    loadGlyph(c, it->second);
    glyphBytes_ += it->second.coverage.size() + sizeof(Glyph);
  }
  if (it->second.fallback) return fallback_->glyph(c);
  return it->second.coverage.empty() ? nullptr : &it->second;
}

void FontFace::loadGlyph(char32_t c, Glyph& out) {
  if (fromFallback(c)) {
    out.fallback = true;
    return;
  }
  // On this and the later early returns the entry stays empty; glyph() then answers nullptr from
  // the cache without trying again.
  if (FT_Load_Char(face_, c, loadFlags_) != 0) return;
  FT_GlyphSlot slot = face_->glyph;
  if (options_.embolden) FT_GlyphSlot_Embolden(slot);
  if (FT_Render_Glyph(slot, options_.mono ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL) != 0) return;
  const FT_Bitmap& bitmap = slot->bitmap;
  if (bitmap.width == 0 || bitmap.rows == 0 || !bitmap.buffer) return;
  bool oneBit = bitmap.pixel_mode == FT_PIXEL_MODE_MONO;
  if (!oneBit && bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) return;
  out.left = slot->bitmap_left;
  out.top = slot->bitmap_top;
  out.width = int(bitmap.width);
  out.rows = int(bitmap.rows);
  out.coverage.resize(size_t(out.width) * out.rows);
  int grays = bitmap.num_grays > 1 ? bitmap.num_grays - 1 : 255;
  for (int y = 0; y < out.rows; ++y) {
    const unsigned char* src = bitmap.buffer + ptrdiff_t(y) * bitmap.pitch;
    // A negative pitch stores the bottom row first: with 3 rows, the top one starts two row
    // lengths into the buffer.
    if (bitmap.pitch < 0) src = bitmap.buffer + ptrdiff_t(out.rows - 1 - y) * -bitmap.pitch;
    uint8_t* dst = &out.coverage[size_t(y) * out.width];
    // One-bit rows hold the leftmost pixel in the highest bit: x = 10 reads byte 1, shifted right
    // by 5. Gray values are stretched to 0..255.
    for (int x = 0; x < out.width; ++x)
      dst[x] = oneBit ? ((src[x >> 3] >> (7 - (x & 7))) & 1) * 255 : uint8_t(src[x] * 255 / grays);
  }
}

}  // namespace plat
