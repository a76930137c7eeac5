#include "platform/formats/png_encode.h"

#include <png.h>
#include <zlib.h>

#include <cerrno>
#include <csetjmp>
#include <cstring>
#include <vector>

namespace plat {

namespace {

struct PngWriter {
  png_structp png = nullptr;
  png_infop info = nullptr;
  std::string message;

  ~PngWriter() {
    if (png) png_destroy_write_struct(&png, info ? &info : nullptr);
  }
};

void onPngError(png_structp png, png_const_charp message) {
  static_cast<PngWriter*>(png_get_error_ptr(png))->message = message;
  png_longjmp(png, 1);
}

void onPngWarning(png_structp, png_const_charp) {}

struct Layout {
  int width, height, channels;
  PngCompression compression;
};

// The libpng calls, in a function of their own: after a longjmp back here no object with a destructor
// may have been live in between.
bool encode(PngWriter& w, std::FILE* file, const Layout& layout, const PngRowSource& rows, uint8_t* row) {
  if (setjmp(png_jmpbuf(w.png))) return false;
  png_init_io(w.png, file);
  png_set_IHDR(w.png, w.info, layout.width, layout.height, 8,
               layout.channels == 4 ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(w.png, layout.compression.zlibLevel);
  // zlib's default strategy: libpng's own choice for filtered rows (Z_FILTERED) is slower and larger at
  // the fast levels.
  png_set_compression_strategy(w.png, Z_DEFAULT_STRATEGY);
  png_set_filter(w.png, PNG_FILTER_TYPE_BASE,
                 layout.compression.filter == PngFilter::Up ? PNG_FILTER_UP : PNG_FILTER_NONE);
  png_write_info(w.png, w.info);
  for (int y = 0; y < layout.height; ++y) {
    rows(y, row);
    png_write_row(w.png, row);
  }
  png_write_end(w.png, nullptr);
  return true;
}

}  // namespace

bool encodePng(std::FILE* file, int width, int height, int channels, PngCompression compression,
               const PngRowSource& rows, std::string& error) {
  PngWriter w;
  w.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &w, onPngError, onPngWarning);
  if (w.png) w.info = png_create_info_struct(w.png);
  std::vector<uint8_t> row;
  bool encoded = false;
  if (w.png && w.info) {
    row.resize(size_t(width) * channels);
    encoded = encode(w, file, Layout{width, height, channels, compression}, rows, row.data());
  } else {
    w.message = "out of memory";
  }
  bool closed = std::fclose(file) == 0;
  if (encoded && closed) return true;
  error = encoded ? std::string(strerror(errno)) : w.message;
  return false;
}

}  // namespace plat
