// Placing laid-out lines in their rectangle and blending glyph coverage into blue-green-red pixels.
#include "platform/text/text_render.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "platform/text/text_layout.h"

namespace plat {

namespace {

// Tested in renderText: either flag makes the rectangle's height limit the number of lines.
constexpr UINT kEllipsisFlags = DT_END_ELLIPSIS | DT_WORD_ELLIPSIS;

// Sizes are summed in 64 bits, so a DT_CALCRECT answer saturates at the LONG range instead of
// wrapping.
LONG clampLong(int64_t v) {
  return LONG(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// Edges in 64 bits, since adding the origin or a pen position to a LONG could overflow; right and
// bottom are exclusive.
struct Box {
  int64_t left, top, right, bottom;
};

// The part of a box inside a clip rectangle; empty when they do not meet.
bool clipBox(const Box& b, const RECT& c, RECT& out) {
  out = RECT{LONG(std::max<int64_t>(b.left, c.left)), LONG(std::max<int64_t>(b.top, c.top)),
             LONG(std::min<int64_t>(b.right, c.right)), LONG(std::min<int64_t>(b.bottom, c.bottom))};
  // Boxes that only share an edge do not meet. out is written in either case, so use it only after
  // a true answer.
  return out.left < out.right && out.top < out.bottom;
}

// (dst * (255 - alpha) + src * alpha) / 255, rounded, without a division.
uint8_t mix(unsigned dst, unsigned src, unsigned alpha) {
  // The 128 rounds to nearest, and adding v >> 8 before the shift turns a division by 256 into one
  // by 255. With dst 200, src 100, alpha 51: v = 46028, plus 179 is 46207, and the shift gives
  // 180.
  unsigned v = dst * (255 - alpha) + src * alpha + 128;
  return uint8_t((v + (v >> 8)) >> 8);
}

// Draws the lines of one renderText call. setClip must run once before the first line(), as it
// appends to clip_ and an empty clip_ draws nothing. line() narrows clip_ to lineClip_, which fill
// and glyph then paint through. The face, canvas and text's characters are not copied and must
// outlive the painter.
class Painter {
 public:
  Painter(FontFace& face, std::u16string_view text, TextCanvas& canvas, const RunMetrics& m)
      : face_(face), text_(text), canvas_(canvas), m_(m) {
    color_[0] = GetBValue(canvas.color);
    color_[1] = GetGValue(canvas.color);
    color_[2] = GetRValue(canvas.color);
    canvas_.drawn = RECT{0, 0, 0, 0};
  }

  // The clip rectangles in pixels: the canvas's clip within the view, and rect unless DT_NOCLIP.
  void setClip(const RECT& rect, bool clipToRect) {
    const PixelView& v = canvas_.pixels;
    RECT view{0, 0, v.width, v.height};
    std::vector<RECT> pieces = canvas_.clip ? canvas_.clip->rects() : std::vector<RECT>{view};
    Box limit{view.left, view.top, view.right, view.bottom};
    if (clipToRect) {
      // rect is in the caller's coordinates while the clip is in pixels, so the origin is added
      // first, widened to 64 bits.
      Box r{int64_t(rect.left) + canvas_.origin.x, int64_t(rect.top) + canvas_.origin.y,
            int64_t(rect.right) + canvas_.origin.x, int64_t(rect.bottom) + canvas_.origin.y};
      limit = Box{std::max(limit.left, r.left), std::max(limit.top, r.top), std::min(limit.right, r.right),
                  std::min(limit.bottom, r.bottom)};
    }
    for (const RECT& p : pieces) {
      RECT piece;
      if (clipBox(limit, p, piece)) clip_.push_back(piece);
    }
  }

  // Draws one line with its top-left cell corner at (x, y) in the rectangle's coordinates.
  void line(const TextLine& l, int64_t x, int64_t y) {
    const TEXTMETRIC& tm = face_.metrics();
    int64_t px = x + canvas_.origin.x, py = y + canvas_.origin.y;
    // Glyphs may reach a little outside their cells; a line height of slack on each side covers it.
    Box reach{px - tm.tmHeight, py - tm.tmHeight, px + l.width + tm.tmHeight, py + 2 * int64_t(tm.tmHeight)};
    lineClip_.clear();
    RECT piece;
    // Keeps the whole clip rectangle, not the piece: reach is only an estimate for choosing, and
    // fill and glyph clip their exact boxes again.
    for (const RECT& c : clip_)
      if (clipBox(reach, c, piece)) lineClip_.push_back(c);
    if (lineClip_.empty()) return;
    // Pen positions whose glyph cannot reach the clip are not rendered at all.
    const int64_t slack = int64_t(tm.tmHeight) + tm.tmMaxCharWidth;
    // With a height of 16 and a widest character of 20 the slack is 36, so a clip starting at 100
    // skips pens left of 64. Several rectangles give one span, gaps included.
    visibleLeft_ = lineClip_[0].left - slack;
    visibleRight_ = lineClip_[0].right + slack;
    for (const RECT& c : lineClip_) {
      visibleLeft_ = std::min<int64_t>(visibleLeft_, c.left - slack);
      visibleRight_ = std::max<int64_t>(visibleRight_, c.right + slack);
    }
    // Must come before the glyphs, which blend over what is already there.
    if (canvas_.opaque) fill(Box{px, py, px + l.width, py + tm.tmHeight});
    int64_t baseline = py + tm.tmAscent;
    // The walk starts at 0 and px is added per glyph, so tab stops count from the line's start,
    // wherever the line lies.
    int64_t end =
        walkRun(text_, l.start, l.end, m_, 0, [&](char32_t c, int64_t at) { glyph(c, px + at, baseline); });
    // The dots continue at the pen position where the kept text ended.
    if (l.ellipsis)
      walkRun(kEllipsis, 0, kEllipsis.size(), m_, end,
              [&](char32_t c, int64_t at) { glyph(c, px + at, baseline); });
  }

 private:
  void fill(const Box& box) {
    uint8_t bg[3] = {GetBValue(canvas_.background), GetGValue(canvas_.background),
                     GetRValue(canvas_.background)};
    RECT part;
    for (const RECT& c : lineClip_) {
      if (!clipBox(box, c, part)) continue;
      for (LONG y = part.top; y < part.bottom; ++y)
        for (uint8_t* p = canvas_.pixels.at(part.left, y); p < canvas_.pixels.at(part.right, y); p += 3)
          p[0] = bg[0], p[1] = bg[1], p[2] = bg[2];
      touch(part);
    }
  }

  void glyph(char32_t c, int64_t penX, int64_t baseline) {
    // Tested before asking the face, so characters far outside the clip cost no glyph lookup. The
    // pen still moves on, because walkRun steps it.
    if (penX < visibleLeft_ || penX > visibleRight_) return;
    const Glyph* g = face_.glyph(c);
    if (!g) return;
    int64_t gx = penX + g->left, gy = baseline - g->top;
    Box box{gx, gy, gx + g->width, gy + g->rows};
    RECT part;
    for (const RECT& clip : lineClip_) {
      if (!clipBox(box, clip, part)) continue;
      for (LONG y = part.top; y < part.bottom; ++y) {
        // Coverage has width bytes per row, the top row first. A glyph at gx 10 clipped to start
        // at 13 is read from its fourth column.
        const uint8_t* src = &g->coverage[size_t(y - gy) * g->width + size_t(part.left - gx)];
        uint8_t* dst = canvas_.pixels.at(part.left, y);
        blendRow(src, dst, part.right - part.left);
      }
      touch(part);
    }
  }

  // Blends n pixels of coverage into dst; locals, since byte pointers may alias the colour member.
  void blendRow(const uint8_t* src, uint8_t* dst, LONG n) const {
    const unsigned b = color_[0], g = color_[1], r = color_[2];
    for (LONG i = 0; i < n; ++i, dst += 3) {
      unsigned a = src[i];
      // Both shortcuts give what mix would: coverage 0 keeps dst and 255 replaces it.
      if (a == 0) continue;
      if (a == 255) {  // the glyph's solid core: the colour itself
        dst[0] = uint8_t(b), dst[1] = uint8_t(g), dst[2] = uint8_t(r);
        continue;
      }
      dst[0] = mix(dst[0], b, a);
      dst[1] = mix(dst[1], g, a);
      dst[2] = mix(dst[2], r, a);
    }
  }

  // Grows one bounding rectangle, which may also span untouched pixels between pieces.
  void touch(const RECT& part) { canvas_.drawn = rectUnion(canvas_.drawn, part); }

  FontFace& face_;
  std::u16string_view text_;
  TextCanvas& canvas_;
  RunMetrics m_;
  uint8_t color_[3];
  std::vector<RECT> clip_;
  // Refilled by each line() call; a member so that its storage is reused.
  std::vector<RECT> lineClip_;
  int64_t visibleLeft_ = 0, visibleRight_ = 0;
};

}  // namespace

int renderText(FontFace& face, std::u16string_view text, RECT& rect, UINT format, TextCanvas* canvas) {
  const TEXTMETRIC& tm = face.metrics();
  const int64_t lineHeight = tm.tmHeight;
  // An average width of 7 puts tab stops every 56 pixels; 0 makes a tab as wide as a space.
  RunMetrics m{&face, (format & DT_EXPANDTABS) ? 8 * int(tm.tmAveCharWidth) : 0};
  const bool calc = format & DT_CALCRECT;
  const int64_t width = int64_t(rect.right) - rect.left;
  size_t maxLines = 0;
  // Whole lines only: a height of 50 with lines of 16 keeps 3, and a rectangle lower than one line
  // still keeps 1.
  if (!calc && (format & kEllipsisFlags) && !(format & DT_SINGLELINE))
    maxLines = size_t(std::max<int64_t>(1, (int64_t(rect.bottom) - rect.top) / lineHeight));
  std::vector<TextLine> lines = layoutText(text, format, width, m, maxLines);
  const int64_t height = int64_t(lines.size()) * lineHeight;

  // Left and top stay as given, and the canvas is not touched, drawn included.
  if (calc) {
    int64_t widest = 0;
    for (const TextLine& l : lines) widest = std::max(widest, l.width);
    rect.right = clampLong(rect.left + widest);
    rect.bottom = clampLong(rect.top + height);
    return int(std::min<int64_t>(height, INT_MAX));
  }

  int64_t top = rect.top;
  const bool single = format & DT_SINGLELINE;
  // Vertical alignment needs DT_SINGLELINE, and DT_BOTTOM wins over DT_VCENTER. For a rectangle
  // from 10 to 50 and a line of 16, the top is 34 at the bottom and 22 centred.
  if (single && (format & DT_BOTTOM))
    top = int64_t(rect.bottom) - lineHeight;
  else if (single && (format & DT_VCENTER))
    top = rect.top + (int64_t(rect.bottom) - rect.top - lineHeight) / 2;

  if (canvas && !canvas->pixels.empty()) {
    Painter painter(face, text, *canvas, m);
    painter.setClip(rect, !(format & DT_NOCLIP));
    for (size_t i = 0; i < lines.size(); ++i) {
      const TextLine& l = lines[i];
      int64_t x = rect.left;
      // DT_CENTER wins over DT_RIGHT. A line wider than the rectangle starts left of it: 120 in
      // 100 gives -10 from rect.left.
      if (format & DT_CENTER)
        x += (width - l.width) / 2;
      else if (format & DT_RIGHT)
        x = int64_t(rect.right) - l.width;
      painter.line(l, x, top + int64_t(i) * lineHeight);
    }
  } else if (canvas) {
    // No Painter is made here to reset drawn, so a stale rectangle would otherwise remain.
    canvas->drawn = RECT{0, 0, 0, 0};
  }
  if (lines.empty()) return 0;
  // In the centred example above this is 22 + 16 - 10 = 28, not the line's height of 16.
  int64_t answer = single && (format & (DT_VCENTER | DT_BOTTOM)) ? top + lineHeight - rect.top : height;
  return int(std::clamp<int64_t>(answer, 0, INT_MAX));
}

}  // namespace plat
