// Small picture files made in memory for the tests: PNG and JPEG through their libraries, GIF through
// giflib, BMP by hand in any of the layouts the decoder reads, and the one-colour BMPs of the map's stores.
#pragma once

#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/formats/picture_decode.h"

namespace testpics {

// A picture of w x h where pixel (x, y) is (blue, green, red) = (x * 40, y * 60, 200 - x - y), with
// magenta at (0, 0).
inline plat::Picture pattern(int w, int h) {
  plat::Picture p;
  p.width = w;
  p.height = h;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      bool key = x == 0 && y == 0;
      p.pixels.push_back(key ? 0xFF : uint8_t(x * 40));
      p.pixels.push_back(key ? 0x00 : uint8_t(y * 60));
      p.pixels.push_back(key ? 0xFF : uint8_t(200 - x - y));
    }
  return p;
}

// A PNG file's pixels, (red, green, blue) a pixel, rows from the top; width 0 when it cannot be read.
struct RgbPicture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;
};
inline RgbPicture readPng(const std::string& path) {
  RgbPicture p;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return p;
  image.format = PNG_FORMAT_RGB;
  p.rgb.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, p.rgb.data(), 0, nullptr)) return RgbPicture{};
  p.width = int(image.width);
  p.height = int(image.height);
  return p;
}

// format: one of the PNG_FORMAT_* of libpng's simplified interface (BGR, BGRA, GRAY...).
inline std::vector<uint8_t> png(const plat::Picture& p, uint32_t format = PNG_FORMAT_BGR,
                                const std::vector<uint8_t>* raw = nullptr) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = p.width;
  image.height = p.height;
  image.format = format;
  const void* pixels = raw ? raw->data() : p.pixels.data();
  png_alloc_size_t size = 0;
  png_image_write_to_memory(&image, nullptr, &size, 0, pixels, 0, nullptr);
  std::vector<uint8_t> out(size);
  png_image_write_to_memory(&image, out.data(), &size, 0, pixels, 0, nullptr);
  out.resize(size);
  return out;
}

// A JPEG of w x h pixels of the given components in the input colour space; adjust, when given, sets
// more of the compressor (the stored colour space, markers) after its defaults.
inline std::vector<uint8_t> jpegOf(const uint8_t* pixels, int w, int h, int components, J_COLOR_SPACE input,
                                   int quality,
                                   const std::function<void(jpeg_compress_struct&)>& adjust = {}) {
  jpeg_compress_struct c;
  jpeg_error_mgr err;
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&c, &buffer, &size);
  c.image_width = w;
  c.image_height = h;
  c.input_components = components;
  c.in_color_space = input;
  jpeg_set_defaults(&c);
  if (adjust) adjust(c);
  jpeg_set_quality(&c, quality, TRUE);
  jpeg_start_compress(&c, TRUE);
  while (c.next_scanline < c.image_height) {
    JSAMPROW row = const_cast<uint8_t*>(pixels) + size_t(c.next_scanline) * w * components;
    jpeg_write_scanlines(&c, &row, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  std::vector<uint8_t> out(buffer, buffer + size);
  free(buffer);
  return out;
}

inline std::vector<uint8_t> jpeg(const plat::Picture& p, int quality = 95) {
  return jpegOf(p.pixels.data(), p.width, p.height, 3, JCS_EXT_BGR, quality);
}

inline int gifWrite(GifFileType* gif, const GifByteType* data, int count) {
  auto* out = static_cast<std::vector<uint8_t>*>(gif->UserData);
  out->insert(out->end(), data, data + count);
  return count;
}

// A GIF with the given palette (blue, green, red triples) and indices; transparent < 0 for none.
inline std::vector<uint8_t> gif(int w, int h, const std::vector<uint8_t>& bgrPalette,
                                const std::vector<uint8_t>& indices, int transparent = -1,
                                bool interlace = false) {
  std::vector<uint8_t> out;
  int error = 0;
  GifFileType* g = EGifOpen(&out, gifWrite, &error);
  int colours = 2;
  while (colours < int(bgrPalette.size() / 3)) colours *= 2;
  std::vector<GifColorType> table(colours);
  for (size_t i = 0; i < bgrPalette.size() / 3; ++i)
    table[i] = GifColorType{bgrPalette[i * 3 + 2], bgrPalette[i * 3 + 1], bgrPalette[i * 3]};
  ColorMapObject* map = GifMakeMapObject(colours, table.data());
  EGifSetGifVersion(g, true);
  EGifPutScreenDesc(g, w, h, 8, 0, map);
  if (transparent >= 0) {
    GifByteType block[4] = {1, 0, 0, GifByteType(transparent)};
    EGifPutExtension(g, GRAPHICS_EXT_FUNC_CODE, 4, block);
  }
  EGifPutImageDesc(g, 0, 0, w, h, interlace, nullptr);
  // The encoder takes lines in file order: for an interlaced picture, the passes one after another.
  static const int start[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
  for (int pass = 0; pass < (interlace ? 4 : 1); ++pass)
    for (int y = interlace ? start[pass] : 0; y < h; y += interlace ? step[pass] : 1)
      EGifPutLine(g, const_cast<GifPixelType*>(&indices[size_t(y) * w]), w);
  GifFreeMapObject(map);
  EGifCloseFile(g, &error);
  return out;
}

inline void put16(std::vector<uint8_t>& b, uint32_t v) {
  b.push_back(v & 0xFF);
  b.push_back((v >> 8) & 0xFF);
}
inline void put32(std::vector<uint8_t>& b, uint32_t v) {
  put16(b, v & 0xFFFF);
  put16(b, v >> 16);
}

// A BMP with a 40-byte header. bits 8 uses palette (blue, green, red triples); 16 and 32 bits are
// written with the default masks (5-5-5 and 8-8-8); topDown writes a negative height.
inline std::vector<uint8_t> bmp(const plat::Picture& p, int bits, bool topDown = false,
                                const std::vector<uint8_t>& palette = {},
                                const std::vector<uint8_t>& indices = {}) {
  size_t colours = bits <= 8 ? palette.size() / 3 : 0;
  size_t stride = (size_t(p.width) * bits + 31) / 32 * 4;
  uint32_t offset = 14 + 40 + uint32_t(colours) * 4;
  std::vector<uint8_t> b{'B', 'M'};
  put32(b, offset + uint32_t(stride * p.height));
  put32(b, 0);
  put32(b, offset);
  put32(b, 40);
  put32(b, p.width);
  put32(b, topDown ? uint32_t(-p.height) : uint32_t(p.height));
  put16(b, 1);
  put16(b, bits);
  for (int i = 0; i < 6; ++i) put32(b, i == 4 ? uint32_t(colours) : 0);
  for (size_t i = 0; i < colours; ++i) {
    b.insert(b.end(), &palette[i * 3], &palette[i * 3 + 3]);
    b.push_back(0);
  }
  for (int row = 0; row < p.height; ++row) {
    int y = topDown ? row : p.height - 1 - row;
    std::vector<uint8_t> line(stride, 0);
    for (int x = 0; x < p.width; ++x) {
      const uint8_t* px = p.at(x, y);
      if (bits == 24) std::memcpy(&line[x * 3], px, 3);
      if (bits == 32) std::memcpy(&line[x * 4], px, 3);
      if (bits == 16) {
        uint32_t v = ((px[2] >> 3) << 10) | ((px[1] >> 3) << 5) | (px[0] >> 3);
        line[x * 2] = v & 0xFF, line[x * 2 + 1] = uint8_t(v >> 8);
      }
      if (bits == 8) line[x] = indices[size_t(y) * p.width + x];
    }
    b.insert(b.end(), line.begin(), line.end());
  }
  return b;
}

// A 24-bit BMP of w x h pixels of one colour (0xBBGGRR), its four corner pixels magenta when asked: the
// pictures the map tests and benchmarks put in their image stores.
inline std::vector<uint8_t> solidBmp(int w, int h, uint32_t colour, bool magentaCorners) {
  plat::Picture p{w, h, std::vector<uint8_t>(size_t(w) * h * 3)};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const bool corner = magentaCorners && (x == 0 || x == w - 1) && (y == 0 || y == h - 1);
      const uint32_t c = corner ? 0xFF00FF : colour;
      uint8_t* px = p.pixels.data() + (size_t(y) * w + x) * 3;
      px[0] = uint8_t(c >> 16), px[1] = uint8_t(c >> 8), px[2] = uint8_t(c);
    }
  return bmp(p, 24);
}

}  // namespace testpics
