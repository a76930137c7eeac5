// GIF through giflib: the first picture of the file, and whether there are more.
#include "platform/formats/picture_formats.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>

#include "platform/device/failure.h"

namespace plat {
namespace {

// Reads GIF data from memory through giflib, which pulls its bytes through gifRead from a
// GifSource that keeps the position. decodeGif walks the records, remembers the transparent index
// from extensions and stops at the first picture, which gifFrame paints onto a canvas of the
// screen's size. isAnimatedGif walks the same records but skips the pixels and stops at the second
// picture. Each record must be consumed completely before the next record type is read.
struct GifSource {
  std::span<const uint8_t> bytes;
  size_t position = 0;
};

// Near the end of the data it hands over what is left and answers the shorter count, which giflib
// treats as a failed read.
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
  // block[0] is the length of the block, so block[4] is read only when it is there. A control
  // block without the transparency bit resets the index to -1.
  if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4) transparent = (block[1] & 1) ? block[4] : -1;
  // The remaining sub-blocks must be read even though they are unused, or the next record would
  // start in the middle of this extension.
  while (block)
    if (DGifGetExtensionNext(gif, &block) != GIF_OK) return false;
  return true;
}

bool gifFrame(GifFileType* gif, int transparent, const uint8_t* clear, Picture& out, std::string& error) {
  if (DGifGetImageDesc(gif) != GIF_OK) return fail(error, "bad GIF: broken image descriptor");
  const GifImageDesc& d = gif->Image;
  // A screen side of zero is replaced by the far edge of the picture: Left 10 and Width 50 give
  // 60.
  int width = gif->SWidth > 0 ? gif->SWidth : d.Left + d.Width;
  int height = gif->SHeight > 0 ? gif->SHeight : d.Top + d.Height;
  if (!sizeAllowed(width, height) || !sizeAllowed(d.Width, d.Height))
    return fail(error, "bad GIF: the picture is empty or too large");
  const ColorMapObject* map = d.ColorMap ? d.ColorMap : gif->SColorMap;
  if (!map) return fail(error, "bad GIF: no colour table");
  allocate(out, width, height);
  // Areas the picture does not cover get the clear colour when there is a transparent index,
  // otherwise the background colour from the global table, or black if that has no such entry.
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
  // Interlaced rows arrive in four passes: for a height of 10 they are 0 and 8, then 4, then 2 and
  // 6, then 1, 3, 5, 7 and 9.
  static const int kStart[4] = {0, 4, 2, 1}, kStep[4] = {8, 8, 4, 2};
  int passes = d.Interlace ? 4 : 1;
  for (int pass = 0; pass < passes; ++pass) {
    for (int row = d.Interlace ? kStart[pass] : 0; row < d.Height; row += d.Interlace ? kStep[pass] : 1) {
      // The line is read before its position is tested, because rows outside the canvas still have
      // to be taken from the stream to reach the later ones.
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

// Skips the compressed pixels of the image whose descriptor was just read.
bool gifSkipPixels(GifFileType* gif) {
  // Steps over the code blocks without decompressing them.
  int size = 0;
  GifByteType* block = nullptr;
  if (DGifGetCode(gif, &size, &block) != GIF_OK) return false;
  while (block)
    if (DGifGetCodeNext(gif, &block) != GIF_OK) return false;
  return true;
}

}  // namespace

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
        // Catching the failed allocation here lets control reach DGifCloseFile, so the giflib
        // handle is released on this path too.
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
  // Drops a partly painted picture, so a failure leaves out empty.
  out = Picture();
  return fail(error, reason);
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
      // Counted once the descriptor is read, so a second picture counts even if its pixels are cut
      // off.
      frames += more;
      more = more && gifSkipPixels(gif);
    } else {
      more = record == EXTENSION_RECORD_TYPE && gifExtension(gif, transparent);
    }
  }
  DGifCloseFile(gif, &code);
  return frames > 1;
}

}  // namespace plat
