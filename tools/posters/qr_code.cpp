/*
 * Encodes a text with libqrencode and fills its dark modules as squares on a white ground. qrSide
 * and drawQrCode each encode for themselves but add the same quiet zone, so their module counts
 * agree.
 */
#include "tools/posters/qr_code.h"

#include <qrencode.h>

#include <memory>

namespace posters {
namespace {

constexpr int kQuietModules = 4;

struct QrFree {
  void operator()(QRcode* code) const { QRcode_free(code); }
};
using QrSymbol = std::unique_ptr<QRcode, QrFree>;

// Error correction M keeps a poster's code readable with a seventh of it soiled or torn.
QrSymbol encode(const std::string& text) {
  // Version 0 lets the library pick the smallest symbol that holds the text.
  return QrSymbol(QRcode_encodeString8bit(text.c_str(), 0, QR_ECLEVEL_M));
}

}  // namespace

int qrSide(const std::string& text) {
  QrSymbol code = encode(text);
  return code ? code->width + 2 * kQuietModules : 0;
}

bool drawQrCode(cairo_t* cr, const std::string& text, double x, double y, double size) {
  QrSymbol code = encode(text);
  if (!code) return false;
  const int side = code->width + 2 * kQuietModules;
  // A symbol of 21 modules has a side of 29; in a square of 150 points each module is about 5.17
  // points.
  const double module = size / side;
  cairo_save(cr);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_rectangle(cr, x, y, size, size);
  cairo_fill(cr);
  cairo_set_source_rgb(cr, 0, 0, 0);
  for (int row = 0; row < code->width; ++row)
    for (int column = 0; column < code->width; ++column)
      if (code->data[row * code->width + column] & 1)
        cairo_rectangle(cr, x + (column + kQuietModules) * module, y + (row + kQuietModules) * module, module,
                        module);
  cairo_fill(cr);
  cairo_restore(cr);
  return true;
}

}  // namespace posters
