// A font file's face opened by FreeType at one LOGFONT height, with its Win32-style metrics and the
// advances and anti-aliased (or one-bit) glyph images of the characters drawn with it, cached.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/device/limits.h"
#include "platform/text/text_layout.h"
#include "platform/win_gdi.h"

struct FT_FaceRec_;
struct FT_LibraryRec_;

namespace plat {

struct Glyph {
  int left = 0;  // the image's left column from the pen position
  int top = 0;   // the image's top row above the baseline
  int width = 0;
  int rows = 0;
  std::vector<uint8_t> coverage;  // rows of width bytes, 0 (none) to 255 (full)
  bool fallback = false;          // the face lacks the character; the fallback face draws it
};

struct FaceOptions {
  int height = 0;  // LOGFONT: > 0 cell height, < 0 character height (em), in pixels; 0 is taken as -12
  int weight = FW_NORMAL;
  bool mono = false;      // one-bit glyphs (NONANTIALIASED_QUALITY)
  bool embolden = false;  // strengthen the outlines (bold asked of a face that has no bold)
};

// Heights beyond this are drawn at this size; nothing legible is lost and a glyph stays a few MB.

struct FontFile;

struct FontFace final : public GlyphMeasure {
 public:
  // Opens face index of file; nullptr when FreeType cannot use it.
  static std::shared_ptr<FontFace> open(const std::string& file, int index, const FaceOptions& options);
  ~FontFace() override;
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  const TEXTMETRIC& metrics() const { return metrics_; }
  // Pixels the pen moves for c; 0 for control and other invisible characters.
  int advance(char32_t c) override;
  // The image of c, or nullptr when it has no ink. Valid until the next call of glyph().
  const Glyph* glyph(char32_t c);
  // The face that draws the characters this one lacks (set once, by the font cache).
  void setFallback(std::shared_ptr<FontFace> fallback);
  bool fallbackChosen() const { return fallbackChosen_; }

 private:
  FontFace(std::shared_ptr<FT_LibraryRec_> library, std::shared_ptr<const FontFile> file, FT_FaceRec_* face,
           const FaceOptions& options);
  bool setSize();
  bool has(char32_t c) const;
  bool fromFallback(char32_t c) const;
  int loadAdvance(char32_t c);
  void loadGlyph(char32_t c, Glyph& out);

  std::shared_ptr<FT_LibraryRec_> library_;  // outlives every face opened with it
  std::shared_ptr<const FontFile> file_;     // the bytes face_ reads, outliving it
  FT_FaceRec_* face_;
  FaceOptions options_;
  int32_t loadFlags_ = 0;
  TEXTMETRIC metrics_{};
  std::vector<int32_t> fastAdvances_;  // by code point below kFastChars; -1 not yet known
  std::unordered_map<char32_t, int> otherAdvances_;
  std::unordered_map<char32_t, Glyph> glyphs_;
  size_t glyphBytes_ = 0;
  std::shared_ptr<FontFace> fallback_;
  bool fallbackChosen_ = false;
};

}  // namespace plat
