#include "platform/headless/png_snapshot.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/system/paths.h"

namespace plat {

namespace {

struct PngWriter {
  FILE* file = nullptr;
  png_structp png = nullptr;
  png_infop info = nullptr;
  std::string message;

  ~PngWriter() {
    if (png) png_destroy_write_struct(&png, info ? &info : nullptr);
    if (file) fclose(file);
  }
};

void onPngError(png_structp png, png_const_charp message) {
  static_cast<PngWriter*>(png_get_error_ptr(png))->message = message;
  png_longjmp(png, 1);
}

void onPngWarning(png_structp, png_const_charp) {}

// The libpng calls, in a function of their own: after a longjmp back here no object with a destructor
// may have been live in between.
bool encode(PngWriter& w, const FramePixels& pixels, std::vector<uint8_t>& row) {
  if (setjmp(png_jmpbuf(w.png))) return false;
  png_init_io(w.png, w.file);
  png_set_IHDR(w.png, w.info, pixels.width, pixels.height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // Snapshots are written often and read rarely: the fastest settings, which on screens of flat colour
  // and text cost under 5% in size against level 3 with adaptive filters, at well under half the time.
  png_set_compression_level(w.png, 1);
  png_set_filter(w.png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_write_info(w.png, w.info);
  for (int y = 0; y < pixels.height; ++y) {
    const uint8_t* source = pixels.row(y);
    for (int x = 0; x < pixels.width; ++x) {
      row[x * 3] = source[x * 3 + 2];
      row[x * 3 + 1] = source[x * 3 + 1];
      row[x * 3 + 2] = source[x * 3];
    }
    png_write_row(w.png, row.data());
  }
  png_write_end(w.png, nullptr);
  return true;
}

}  // namespace

std::FILE* openPng(const std::string& path, std::string& error) {
  std::FILE* file = fopen(path.c_str(), "wb");
  if (!file) error = "cannot write " + printablePath(path) + ": " + strerror(errno);
  return file;
}

bool writePng(std::FILE* file, const std::string& path, const FramePixels& pixels, std::string& error) {
  PngWriter w;
  w.file = file;
  if (pixels.empty()) {
    error = "nothing to write: the screen is empty";
    return false;
  }
  w.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &w, onPngError, onPngWarning);
  if (w.png) w.info = png_create_info_struct(w.png);
  if (!w.png || !w.info) {
    error = "cannot write " + printablePath(path) + ": out of memory";
    return false;
  }
  std::vector<uint8_t> row(static_cast<size_t>(pixels.width) * 3);
  bool encoded = encode(w, pixels, row);
  bool closed = fclose(w.file) == 0;
  w.file = nullptr;
  if (!encoded || !closed) {
    error =
        "cannot write " + printablePath(path) + ": " + (encoded ? std::string(strerror(errno)) : w.message);
    return false;
  }
  return true;
}

bool writePng(const std::string& path, const FramePixels& pixels, std::string& error) {
  if (pixels.empty()) {
    error = "nothing to write: the screen is empty";
    return false;
  }
  std::FILE* file = openPng(path, error);
  return file && writePng(file, path, pixels, error);
}

}  // namespace plat
