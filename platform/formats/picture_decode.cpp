// Picture decoding: PNG through libpng, GIF through giflib, JPEG through libjpeg, BMP by hand. Each
// decoder checks the picture's size against kMaxPicturePixels before it allocates, and writes into a
// plain top-down blue-green-red picture; the bitmap is made from that in one copy.
//
// libpng and libjpeg report errors by longjmp. The functions that call setjmp keep every C++ object
// they own in a state record of their caller, so a jump skips no destructor and leaves no local
// changed behind it. Allocating a large picture may throw std::bad_alloc: each decoder's caller catches
// it, frees the decoder's state and answers failure, so no exception leaves the decoding.
#include "platform/formats/picture_decode.h"
#include "platform/device/failure.h"
#include "platform/formats/bmp_run_length.h"
#include "platform/formats/byte_reader.h"

#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>

namespace plat {
namespace {

constexpr uint8_t kMagenta[3] = {0xFF, 0x00, 0xFF};  // blue, green, red
constexpr uint8_t kWhite[3] = {0xFF, 0xFF, 0xFF};

const uint8_t* transparentColour(PictureAlpha alpha) {
  return alpha == PictureAlpha::OverWhite ? kWhite : kMagenta;
}

// One blue-green-red-alpha pixel to blue, green, red.
void flatten(const uint8_t* from, uint8_t* to, PictureAlpha alpha) {
  if (alpha == PictureAlpha::KeyMagenta) {
    std::memcpy(to, from[3] < 128 ? kMagenta : from, 3);
    return;
  }
  unsigned a = from[3];
  for (int i = 0; i < 3; ++i) to[i] = static_cast<uint8_t>((from[i] * a + 255 * (255 - a) + 127) / 255);
}

bool sizeAllowed(int64_t width, int64_t height) {
  return width > 0 && height > 0 && width <= 0xFFFF && height <= 0xFFFF &&
         width * height <= kMaxPicturePixels;
}

void allocate(Picture& picture, int width, int height) {
  picture.width = width;
  picture.height = height;
  picture.pixels.assign(size_t(width) * height * 3, 0);
}

uint32_t le16(std::span<const uint8_t> b, size_t at) {
  return plat::le16(b.data() + at);
}
uint32_t le32(std::span<const uint8_t> b, size_t at) {
  return plat::le32(b.data() + at);
}

// ---- PNG ---------------------------------------------------------------------------------------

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
  if (s->bytes.size() - s->position < count) png_error(png, "the file is truncated");
  std::memcpy(out, s->bytes.data() + s->position, count);
  s->position += count;
}

void pngError(png_structp png, png_const_charp message) {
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
  if (!sizeAllowed(width, height)) png_error(s.png, "the picture is too large");
  int depth = png_get_bit_depth(s.png, s.info), type = png_get_color_type(s.png, s.info);
  // Values come through exactly as stored: no gamma or colour-space conversion.
  if (depth == 16) png_set_strip_16(s.png);
  if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(s.png);
  if (type == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(s.png);
  bool transparency = png_get_valid(s.png, s.info, PNG_INFO_tRNS);
  if (transparency) png_set_tRNS_to_alpha(s.png);
  s.alpha = transparency || (type & PNG_COLOR_MASK_ALPHA);
  if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(s.png);
  png_set_bgr(s.png);
  png_set_interlace_handling(s.png);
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

bool decodePng(std::span<const uint8_t> bytes, Picture& out, std::string& error, PictureAlpha alpha) {
  PngState s;
  s.bytes = bytes;
  s.out = &out;
  s.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &s, pngError, pngWarning);
  if (s.png) s.info = png_create_info_struct(s.png);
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
  png_destroy_read_struct(&s.png, &s.info, nullptr);
  if (!ok) {
    out = Picture();
    return fail(error, "bad PNG: " + s.message);
  }
  if (!s.alpha) return true;
  const uint8_t* from = s.rgba.data();
  uint8_t* to = out.pixels.data();
  for (size_t i = 0, n = size_t(out.width) * out.height; i < n; ++i, from += 4, to += 3)
    flatten(from, to, alpha);
  return true;
}

// ---- GIF ---------------------------------------------------------------------------------------

struct GifSource {
  std::span<const uint8_t> bytes;
  size_t position = 0;
};

int gifRead(GifFileType* gif, GifByteType* out, int count) {
  auto* s = static_cast<GifSource*>(gif->UserData);
  size_t n = std::min<size_t>(count < 0 ? 0 : count, s->bytes.size() - s->position);
  std::memcpy(out, s->bytes.data() + s->position, n);
  s->position += n;
  return static_cast<int>(n);
}

// Skips the rest of an extension; the transparent index of a graphic control block, if any.
bool gifExtension(GifFileType* gif, int& transparent) {
  int code = 0;
  GifByteType* block = nullptr;
  if (DGifGetExtension(gif, &code, &block) != GIF_OK) return false;
  if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4) transparent = (block[1] & 1) ? block[4] : -1;
  while (block)
    if (DGifGetExtensionNext(gif, &block) != GIF_OK) return false;
  return true;
}

bool gifFrame(GifFileType* gif, int transparent, const uint8_t* clear, Picture& out, std::string& error) {
  if (DGifGetImageDesc(gif) != GIF_OK) return fail(error, "bad GIF: broken image descriptor");
  const GifImageDesc& d = gif->Image;
  int width = gif->SWidth > 0 ? gif->SWidth : d.Left + d.Width;
  int height = gif->SHeight > 0 ? gif->SHeight : d.Top + d.Height;
  if (!sizeAllowed(width, height) || !sizeAllowed(d.Width, d.Height))
    return fail(error, "bad GIF: the picture is empty or too large");
  const ColorMapObject* map = d.ColorMap ? d.ColorMap : gif->SColorMap;
  if (!map) return fail(error, "bad GIF: no colour table");
  allocate(out, width, height);
  const uint8_t* fill = clear;
  uint8_t background[3] = {0, 0, 0};
  if (transparent < 0 && gif->SColorMap && gif->SBackGroundColor < gif->SColorMap->ColorCount) {
    const GifColorType& c = gif->SColorMap->Colors[gif->SBackGroundColor];
    background[0] = c.Blue, background[1] = c.Green, background[2] = c.Red;
    fill = background;
  } else if (transparent < 0) {
    fill = background;
  }
  for (size_t i = 0; i < out.pixels.size(); i += 3) std::memcpy(&out.pixels[i], fill, 3);

  std::vector<GifPixelType> line(d.Width);
  static const int kStart[4] = {0, 4, 2, 1}, kStep[4] = {8, 8, 4, 2};
  int passes = d.Interlace ? 4 : 1;
  for (int pass = 0; pass < passes; ++pass) {
    for (int row = d.Interlace ? kStart[pass] : 0; row < d.Height; row += d.Interlace ? kStep[pass] : 1) {
      if (DGifGetLine(gif, line.data(), d.Width) != GIF_OK)
        return fail(error, "bad GIF: broken picture data");
      int y = d.Top + row;
      if (y < 0 || y >= height) continue;
      for (int col = 0; col < d.Width; ++col) {
        int x = d.Left + col;
        if (x < 0 || x >= width) continue;
        uint8_t* p = out.pixels.data() + (size_t(y) * width + x) * 3;
        int index = line[col];
        if (index == transparent) {
          std::memcpy(p, clear, 3);
        } else if (index < map->ColorCount) {
          const GifColorType& c = map->Colors[index];
          p[0] = c.Blue, p[1] = c.Green, p[2] = c.Red;
        } else {
          p[0] = p[1] = p[2] = 0;
        }
      }
    }
  }
  return true;
}

bool decodeGif(std::span<const uint8_t> bytes, Picture& out, std::string& error, PictureAlpha alpha) {
  GifSource source{bytes};
  int code = 0;
  GifFileType* gif = DGifOpen(&source, gifRead, &code);
  if (!gif) return fail(error, "bad GIF: unreadable header");
  int transparent = -1;
  bool ok = false, done = false;
  std::string reason = "bad GIF: no picture in the file";
  while (!done) {
    GifRecordType record;
    if (DGifGetRecordType(gif, &record) != GIF_OK) {
      reason = "bad GIF: the file is truncated or broken";
      break;
    }
    switch (record) {
      case IMAGE_DESC_RECORD_TYPE:
        try {
          ok = gifFrame(gif, transparent, transparentColour(alpha), out, reason);
        } catch (const std::bad_alloc&) {
          reason = "bad GIF: out of memory";
        }
        done = true;
        break;
      case EXTENSION_RECORD_TYPE:
        if (!gifExtension(gif, transparent)) {
          reason = "bad GIF: broken extension";
          done = true;
        }
        break;
      default:
        done = true;
        break;
    }
  }
  DGifCloseFile(gif, &code);
  if (ok) return true;
  out = Picture();
  return fail(error, reason);
}

// Skips the compressed pixels of the image whose descriptor was just read.
bool gifSkipPixels(GifFileType* gif) {
  int size = 0;
  GifByteType* block = nullptr;
  if (DGifGetCode(gif, &size, &block) != GIF_OK) return false;
  while (block)
    if (DGifGetCodeNext(gif, &block) != GIF_OK) return false;
  return true;
}

// ---- JPEG --------------------------------------------------------------------------------------

// Progressive files with thousands of tiny scans decode very slowly; no real picture has that many.
constexpr int kMaxJpegScans = 500;

struct JpegError {
  jpeg_error_mgr manager;
  jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

struct JpegState {
  std::span<const uint8_t> bytes;
  Picture* out = nullptr;
  std::string message;
  jpeg_decompress_struct info;
  JpegError error;
  jpeg_progress_mgr progress;
  std::vector<uint8_t> inks;  // one CMYK row
};

// One row of cyan, magenta, yellow and black to blue, green, red, without a colour profile. Files with
// the Adobe marker (what print tools write) store each ink inverted, 255 for none; others store the ink.
void inksToBgr(const uint8_t* from, uint8_t* to, int width, bool inverted) {
  for (int x = 0; x < width; ++x, from += 4, to += 3) {
    unsigned c = from[0], m = from[1], y = from[2], k = from[3];
    if (!inverted) c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
    to[0] = static_cast<uint8_t>((y * k + 127) / 255);
    to[1] = static_cast<uint8_t>((m * k + 127) / 255);
    to[2] = static_cast<uint8_t>((c * k + 127) / 255);
  }
}

void jpegFail(j_common_ptr info) {
  auto* e = reinterpret_cast<JpegError*>(info->err);
  e->manager.format_message(info, e->message);
  longjmp(e->jump, 1);
}

void jpegQuiet(j_common_ptr, int) {}

void jpegProgress(j_common_ptr info) {
  auto* d = reinterpret_cast<j_decompress_ptr>(info);
  if (d->input_scan_number > kMaxJpegScans) {
    auto* e = reinterpret_cast<JpegError*>(info->err);
    std::snprintf(e->message, sizeof e->message, "too many scans");
    longjmp(e->jump, 1);
  }
}

bool runJpeg(JpegState& s) {
  if (setjmp(s.error.jump)) return false;
  jpeg_create_decompress(&s.info);
  s.info.mem->max_memory_to_use = 512L << 20;
  s.info.progress = &s.progress;
  jpeg_mem_src(&s.info, const_cast<unsigned char*>(s.bytes.data()),
               static_cast<unsigned long>(s.bytes.size()));
  jpeg_read_header(&s.info, TRUE);
  if (!sizeAllowed(s.info.image_width, s.info.image_height)) {
    std::snprintf(s.error.message, sizeof s.error.message, "the picture is too large");
    return false;
  }
  // Print artwork comes as CMYK, or YCCK which the library turns into CMYK; each row is converted here.
  const bool inks = s.info.jpeg_color_space == JCS_CMYK || s.info.jpeg_color_space == JCS_YCCK;
  s.info.out_color_space = inks ? JCS_CMYK : JCS_EXT_BGR;
  jpeg_start_decompress(&s.info);
  if (s.info.output_components != (inks ? 4 : 3)) {
    std::snprintf(s.error.message, sizeof s.error.message, "unexpected colour layout");
    return false;
  }
  allocate(*s.out, static_cast<int>(s.info.output_width), static_cast<int>(s.info.output_height));
  if (inks) s.inks.resize(size_t(s.out->width) * 4);
  while (s.info.output_scanline < s.info.output_height) {
    uint8_t* target = s.out->pixels.data() + size_t(s.info.output_scanline) * s.out->width * 3;
    JSAMPROW row = inks ? s.inks.data() : target;
    if (jpeg_read_scanlines(&s.info, &row, 1) != 1) break;
    if (inks) inksToBgr(s.inks.data(), target, s.out->width, s.info.saw_Adobe_marker);
  }
  jpeg_finish_decompress(&s.info);
  return true;
}

bool decodeJpeg(std::span<const uint8_t> bytes, Picture& out, std::string& error) {
  JpegState s;
  s.bytes = bytes;
  s.out = &out;
  s.info.err = jpeg_std_error(&s.error.manager);
  s.error.manager.error_exit = jpegFail;
  s.error.manager.emit_message = jpegQuiet;
  s.error.message[0] = 0;
  s.progress.progress_monitor = jpegProgress;
  bool ok = false;
  try {
    ok = runJpeg(s);
  } catch (const std::bad_alloc&) {
    std::snprintf(s.error.message, sizeof s.error.message, "out of memory");
  }
  jpeg_destroy_decompress(&s.info);
  if (ok) return true;
  out = Picture();
  return fail(error, std::string("bad JPEG: ") + s.error.message);
}

// ---- BMP ---------------------------------------------------------------------------------------

constexpr uint32_t kBiRgb = 0, kBiRle8 = 1, kBiRle4 = 2, kBiBitfields = 3;

struct Channel {
  uint32_t mask = 0;
  int shift = 0;
  int bits = 0;

  explicit Channel(uint32_t m) : mask(m) {
    if (!m) return;
    while (!((m >> shift) & 1)) ++shift;
    while (bits + shift < 32 && ((m >> (shift + bits)) & 1)) ++bits;
  }
  uint8_t value(uint32_t pixel) const {
    if (!bits) return 0;
    uint32_t v = (pixel & mask) >> shift;
    if (bits >= 8) return static_cast<uint8_t>(v >> (bits - 8));
    return static_cast<uint8_t>(v * 255 / ((1u << bits) - 1));
  }
};

bool decodeBmp(std::span<const uint8_t> b, Picture& out, std::string& error) {
  if (b.size() < 26) return fail(error, "bad BMP: the file is truncated");
  uint32_t pixelOffset = le32(b, 10), headerSize = le32(b, 14);
  int64_t width = 0, height = 0;
  uint32_t bits = 0, compression = kBiRgb, used = 0;
  size_t paletteEntry = 4;
  if (headerSize == 12) {
    width = le16(b, 18);
    height = static_cast<int16_t>(le16(b, 20));
    bits = le16(b, 24);
    paletteEntry = 3;
  } else if (headerSize >= 40 && headerSize <= 0xFFFF && b.size() >= 14 + uint64_t(headerSize)) {
    width = static_cast<int32_t>(le32(b, 18));
    height = static_cast<int32_t>(le32(b, 22));
    bits = le16(b, 28);
    compression = le32(b, 30);
    used = le32(b, 46);
  } else {
    return fail(error, "bad BMP: unknown header");
  }
  bool topDown = height < 0;
  height = topDown ? -height : height;
  if (!sizeAllowed(width, height)) return fail(error, "bad BMP: the picture is empty or too large");
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
    return fail(error, "bad BMP: unsupported bit count " + std::to_string(bits));
  const bool runLength = (compression == kBiRle8 && bits == 8) || (compression == kBiRle4 && bits == 4);
  if (compression != kBiRgb && !runLength && !(compression == kBiBitfields && (bits == 16 || bits == 32)))
    return fail(error, "bad BMP: unsupported compression " + std::to_string(compression));
  if (runLength && topDown) return fail(error, "bad BMP: run-length pictures cannot be top-down");

  uint64_t after = 14 + uint64_t(headerSize);
  uint32_t masks[3] = {0x7C00, 0x03E0, 0x001F};
  if (bits == 32) masks[0] = 0xFF0000, masks[1] = 0xFF00, masks[2] = 0xFF;
  if (compression == kBiBitfields) {
    uint64_t at = headerSize >= 52 ? 54 : after;
    if (headerSize < 52) after += 12;
    if (at + 12 > b.size()) return fail(error, "bad BMP: the colour masks are missing");
    for (int i = 0; i < 3; ++i) masks[i] = le32(b, at + 4 * i);
  }
  const Channel red(masks[0]), green(masks[1]), blue(masks[2]);

  std::vector<uint8_t> palette;  // blue, green, red per entry
  if (bits <= 8) {
    uint64_t count = (used == 0 || used > (1u << bits)) ? (1u << bits) : used;
    uint64_t room = after < b.size() ? (b.size() - after) / paletteEntry : 0;
    count = std::min(count, room);
    // Pointers, not b[...]: the end of the last entry may be the end of the file.
    for (const uint8_t* entry = b.data() + after; count > 0; --count, entry += paletteEntry)
      palette.insert(palette.end(), entry, entry + 3);
  }

  if (runLength) {
    if (pixelOffset > b.size()) return fail(error, "bad BMP: the file is shorter than its pixels");
    allocate(out, static_cast<int>(width), static_cast<int>(height));
    return expandBmpRunLength(b.subspan(pixelOffset), bits, palette, out, error);
  }
  uint64_t stride = ((uint64_t(width) * bits + 31) / 32) * 4;
  if (pixelOffset > b.size() || stride * height > b.size() - pixelOffset)
    return fail(error, "bad BMP: the file is shorter than its pixels");
  allocate(out, static_cast<int>(width), static_cast<int>(height));
  for (int64_t row = 0; row < height; ++row) {
    const uint8_t* src = b.data() + pixelOffset + stride * (topDown ? row : height - 1 - row);
    uint8_t* dst = out.pixels.data() + size_t(row) * width * 3;
    for (int64_t x = 0; x < width; ++x, dst += 3) {
      if (bits == 24) {
        std::memcpy(dst, src + x * 3, 3);
      } else if (bits == 32 || bits == 16) {
        uint32_t p = bits == 32 ? le32({src, size_t(stride)}, x * 4) : le16({src, size_t(stride)}, x * 2);
        dst[0] = blue.value(p), dst[1] = green.value(p), dst[2] = red.value(p);
      } else {
        uint64_t bit = uint64_t(x) * bits;
        uint32_t index = (src[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
        if (index * 3 + 3 <= palette.size()) std::memcpy(dst, &palette[index * 3], 3);
      }
    }
  }
  return true;
}

}  // namespace

PictureFormat sniffPicture(std::span<const uint8_t> b) {
  auto starts = [&](std::initializer_list<uint8_t> magic) {
    return b.size() >= magic.size() && std::equal(magic.begin(), magic.end(), b.begin());
  };
  if (starts({0x89, 'P', 'N', 'G'})) return PictureFormat::Png;
  if (starts({'G', 'I', 'F', '8'})) return PictureFormat::Gif;
  if (starts({0xFF, 0xD8, 0xFF})) return PictureFormat::Jpeg;
  if (starts({'B', 'M'})) return PictureFormat::Bmp;
  if (starts({0, 0, 1, 0})) return PictureFormat::Icon;
  return PictureFormat::Unknown;
}

const char* pictureFormatName(PictureFormat format) {
  switch (format) {
    case PictureFormat::Png:
      return "PNG";
    case PictureFormat::Gif:
      return "GIF";
    case PictureFormat::Jpeg:
      return "JPEG";
    case PictureFormat::Bmp:
      return "BMP";
    case PictureFormat::Icon:
      return "ICO";
    case PictureFormat::Unknown:
      break;
  }
  return "unknown";
}

bool isAnimatedGif(std::span<const uint8_t> bytes) {
  if (sniffPicture(bytes) != PictureFormat::Gif) return false;
  GifSource source{bytes};
  int code = 0;
  GifFileType* gif = DGifOpen(&source, gifRead, &code);
  if (!gif) return false;
  int frames = 0, transparent = -1;
  for (bool more = true; more && frames < 2;) {
    GifRecordType record;
    if (DGifGetRecordType(gif, &record) != GIF_OK) break;
    if (record == IMAGE_DESC_RECORD_TYPE) {
      more = DGifGetImageDesc(gif) == GIF_OK;
      frames += more;
      more = more && gifSkipPixels(gif);
    } else {
      more = record == EXTENSION_RECORD_TYPE && gifExtension(gif, transparent);
    }
  }
  DGifCloseFile(gif, &code);
  return frames > 1;
}

namespace {

bool decodeAny(std::span<const uint8_t> bytes, Picture& out, std::string& error, PictureAlpha alpha) {
  switch (sniffPicture(bytes)) {
    case PictureFormat::Png:
      return decodePng(bytes, out, error, alpha);
    case PictureFormat::Gif:
      return decodeGif(bytes, out, error, alpha);
    case PictureFormat::Jpeg:
      return decodeJpeg(bytes, out, error);
    case PictureFormat::Bmp:
      return decodeBmp(bytes, out, error);
    case PictureFormat::Icon:
      return fail(error, "icons are not supported as pictures");
    case PictureFormat::Unknown:
      break;
  }
  return fail(error, "not a PNG, GIF, JPEG or BMP file");
}

}  // namespace

bool decodePicture(std::span<const uint8_t> bytes, Picture& out, std::string& error, PictureAlpha alpha) {
  out = Picture();
  try {
    if (decodeAny(bytes, out, error, alpha)) return true;
  } catch (const std::bad_alloc&) {
    error = "out of memory";
  }
  out = Picture();
  return false;
}

}  // namespace plat
