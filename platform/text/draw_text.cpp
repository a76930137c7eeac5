// The text functions of the graphics interface: fonts from a description, DrawText, measuring.
#include <algorithm>
#include <climits>
#include <memory>
#include <string_view>

#include "platform/gdi/gdi_objects.h"
#include "platform/text/font_cache.h"
#include "platform/text/text_render.h"

namespace {

// The face a context draws with: its selected font's, or the default font when it has none of its
// own (none selected, a stock font, or a font no face can be found for).
plat::FontFace* contextFace(const plat::DcObject& dc) {
  const int dpi = plat::screen().dpiY;
  plat::GdiObject* object = plat::gdiObjects().get(dc.font);
  if (object && object->kind == plat::GdiKind::Font && !object->stock) {
    auto* font = static_cast<plat::FontObject*>(object);
    if (!font->face) font->face = plat::faceFor(font->description, dpi);
    if (font->face) return font->face.get();
  }
  return plat::defaultFace(dpi).get();
}

// The face of a live context, or nullptr with the last error set.
plat::FontFace* faceOf(HDC dc) {
  plat::DcObject* context = plat::deviceContexts().get(dc);
  if (!context) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return contextFace(*context);
}

// The text of a call: count characters, or up to the NUL for -1. False for a bad pair.
bool callText(LPCWSTR text, int count, std::u16string_view& out) {
  if (count < -1 || (!text && count != 0)) return false;
  out = count == -1 ? std::u16string_view(text) : std::u16string_view(text, size_t(count));
  return true;
}

}  // namespace

HFONT CreateFontIndirect(const LOGFONT* font) {
  if (!font) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto object = std::make_unique<plat::FontObject>();
  object->description = *font;
  uintptr_t handle = plat::gdiObjects().add(std::move(object));
  if (!handle) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  return reinterpret_cast<HFONT>(handle);
}

int DrawText(HDC dc, LPCWSTR text, int count, RECT* rect, UINT format) {
  std::u16string_view s;
  if (!rect || !callText(text, count, s)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  plat::FontFace* face = faceOf(dc);
  if (!face) return 0;
  if (format & DT_CALCRECT) return plat::renderText(*face, s, *rect, format, nullptr);

  plat::DrawTarget target;
  if (!plat::drawTarget(dc, target)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  const plat::DcObject* context = target.dc;
  plat::TextCanvas canvas;
  canvas.pixels = target.pixels;
  canvas.origin = target.origin;
  canvas.clip = target.clip;
  canvas.color = context->textColor;
  canvas.background = context->bkColor;
  canvas.opaque = context->bkMode == OPAQUE;
  int height = plat::renderText(*face, s, *rect, format, &canvas);
  if (!plat::rectEmpty(canvas.drawn)) plat::markDrawn(target, canvas.drawn);
  return height;
}

BOOL GetTextExtentPoint32(HDC dc, LPCWSTR text, int count, SIZE* size) {
  std::u16string_view s;
  if (!size || count < 0 || !callText(text, count, s)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  plat::FontFace* face = faceOf(dc);
  if (!face) return FALSE;
  int64_t width = plat::measureRun(s, 0, s.size(), plat::RunMetrics{face, 0});
  size->cx = LONG(std::min<int64_t>(width, INT32_MAX));
  size->cy = face->metrics().tmHeight;
  return TRUE;
}

BOOL GetTextMetrics(HDC dc, TEXTMETRIC* metrics) {
  if (!metrics) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  plat::FontFace* face = faceOf(dc);
  if (!face) return FALSE;
  *metrics = face->metrics();
  return TRUE;
}
