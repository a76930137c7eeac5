// PNG through libpng. libpng reports errors by longjmp: the function that calls setjmp keeps every C++
// object it owns in a state record of its caller, so a jump skips no destructor and leaves no local
// changed behind it.
#include "platform/formats/picture_formats.h"

#include <png.h>

#include <csetjmp>
#include <cstring>

#include "platform/device/failure.h"

namespace plat {
namespace {

// Decodes a PNG into the blue-green-red pixels of a Picture, first through decodePlainPng and,
// when that declines, through libpng. One PngState carries the libpng attempt: its address is both
// libpng's error pointer and its read pointer, so the callbacks find the input, the read position
// and the message there. runPng sets limits, reads the header, chooses conversions and reads the
// rows, in that order; an error anywhere in it jumps back to its setjmp. decodePng then frees the
// libpng structures and either empties the picture or flattens the buffered alpha into it.
struct PngState {
  std::span<const uint8_t> bytes;
  size_t position = 0;
  std::string message;
  Picture* out = nullptr;
  std::vector<uint8_t> rgba;
  std::vector<png_bytep> rows;
  bool alpha = false;
  png_structp png = nullptr;
  png_infop info = nullptr;
};

void pngRead(png_structp png, png_bytep out, png_size_t count) {
  auto* s = static_cast<PngState*>(png_get_io_ptr(png));
  // position never passes the size, so the subtraction cannot wrap. With 10 bytes, position 8 and
  // count 4, 2 < 4 jumps out before the copy.
  if (s->bytes.size() - s->position < count) png_error(png, "the file is truncated");
  std::memcpy(out, s->bytes.data() + s->position, count);
  s->position += count;
}

void pngError(png_structp png, png_const_charp message) {
  // Copied before the jump, which discards the stack frames the text may live in.
  static_cast<PngState*>(png_get_error_ptr(png))->message = message ? message : "bad PNG data";
  png_longjmp(png, 1);
}

void pngWarning(png_structp, png_const_charp) {}

bool runPng(PngState& s) {
  if (setjmp(png_jmpbuf(s.png))) return false;
  png_set_read_fn(s.png, &s, pngRead);
  png_set_user_limits(s.png, 0xFFFF, 0xFFFF);
  png_set_chunk_malloc_max(s.png, 8u << 20);
  png_read_info(s.png, s.info);
  png_uint_32 width = png_get_image_width(s.png, s.info), height = png_get_image_height(s.png, s.info);
  // Must precede allocate, which takes its dimensions from the file.
  if (!sizeAllowed(width, height)) png_error(s.png, "the picture is too large");
  int depth = png_get_bit_depth(s.png, s.info), type = png_get_color_type(s.png, s.info);
  // Values come through exactly as stored: no gamma or colour-space conversion.
  if (depth == 16) png_set_strip_16(s.png);
  if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(s.png);
  if (type == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(s.png);
  bool transparency = png_get_valid(s.png, s.info, PNG_INFO_tRNS);
  if (transparency) png_set_tRNS_to_alpha(s.png);
  // A palette picture with tRNS has no alpha bit in its type, yet its rows come out with four
  // channels.
  s.alpha = transparency || (type & PNG_COLOR_MASK_ALPHA);
  if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(s.png);
  png_set_bgr(s.png);
  png_set_interlace_handling(s.png);
  // Applies the conversions requested above to info, so the row size tested below is that of the
  // converted rows.
  png_read_update_info(s.png, s.info);
  // Opaque pictures are read straight into the result; others through a buffer with their alpha.
  const size_t channels = s.alpha ? 4 : 3;
  if (png_get_rowbytes(s.png, s.info) != size_t(width) * channels) png_error(s.png, "unexpected row layout");
  allocate(*s.out, static_cast<int>(width), static_cast<int>(height));
  uint8_t* target = s.out->pixels.data();
  if (s.alpha) {
    s.rgba.resize(size_t(width) * height * 4);
    target = s.rgba.data();
  }
  s.rows.resize(height);
  for (png_uint_32 y = 0; y < height; ++y) s.rows[y] = target + size_t(y) * width * channels;
  png_read_image(s.png, s.rows.data());
  return true;
}

}  // namespace

bool decodePng(std::span<const uint8_t> bytes, Picture& out, std::string& error, PictureAlpha alpha) {
  auto into = [&out](int width, int height) {
    allocate(out, width, height);
    return PictureRows{out.pixels.data(), ptrdiff_t(width) * 3};
  };
  if (decodePlainPng(bytes, alpha, into)) return true;
  PngState s;
  s.bytes = bytes;
  s.out = &out;
  s.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &s, pngError, pngWarning);
  if (s.png) s.info = png_create_info_struct(s.png);
  // info stays null if either creation failed, so one test covers both.
  if (!s.info) {
    png_destroy_read_struct(&s.png, nullptr, nullptr);
    return fail(error, "out of memory");
  }
  bool ok = false;
  try {
    ok = runPng(s);
  } catch (const std::bad_alloc&) {
    s.message = "out of memory";
  }
  // Reached after success, a jump or bad_alloc alike.
  png_destroy_read_struct(&s.png, &s.info, nullptr);
  if (!ok) {
    out = Picture();
    return fail(error, "bad PNG: " + s.message);
  }
  if (!s.alpha) return true;
  // Despite the name, png_set_bgr made the order blue, green, red, alpha.
  const uint8_t* from = s.rgba.data();
  uint8_t* to = out.pixels.data();
  for (size_t i = 0, n = size_t(out.width) * out.height; i < n; ++i, from += 4, to += 3)
    flatten(from, to, alpha);
  return true;
}

}  // namespace plat
