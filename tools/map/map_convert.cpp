// Files are written whole or not at all, so a failure leaves nothing half made.
#include "tools/map/map_convert.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/formats/map_header.h"
#include "platform/gdi/picture_bitmap.h"
#include "platform/win_gdi.h"
#include "tools/common/replace_file.h"

namespace mapfile {
namespace {

// readAll holds the whole file to this limit, while readMap holds only the pixel bytes to it, so a
// map file may be larger by its header.
constexpr uint64_t kMaxInput = uint64_t(1) << 30;

// Returning false lets a caller set the reason and leave in one expression, as in "return written
// || fail(...)".
bool fail(std::string& error, const std::string& reason) {
  error = reason;
  return false;
}

// The size of the regular file at path; false with the reason.
bool sizeOf(const std::string& path, uintmax_t& size, std::string& error) {
  // With an error code the filesystem calls report trouble here instead of throwing. A folder, or
  // a path that cannot be looked up, ends as "no such file".
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return fail(error, "no such file");
  size = std::filesystem::file_size(path, ec);
  return !ec || fail(error, "cannot read the file");
}

// The size is checked before the buffer is made, so an oversized file costs no memory. An empty
// file passes with no bytes and is left to the decoder.
bool readAll(const std::string& path, std::vector<uint8_t>& bytes, std::string& error) {
  uintmax_t size = 0;
  if (!sizeOf(path, size, error)) return false;
  if (size > kMaxInput) return fail(error, "the file is larger than 1 GiB");
  std::ifstream in(path, std::ios::binary);
  bytes.resize(static_cast<size_t>(size));
  if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size)))
    return fail(error, "cannot read the file");
  return true;
}

std::string sides(const MapHeader& header) {
  return std::to_string(header.width) + "x" + std::to_string(header.height);
}

// Shifts fix the byte order whatever the host's own is: a width of 300 (0x12C) is written as 2C 01
// 00 00.
void putLe32(std::ofstream& out, uint32_t v) {
  char b[4] = {char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char(v >> 24)};
  out.write(b, 4);
}

// Everything the PNG writer needs lives here, in the caller's frame, so a jump out of libpng skips
// no destructor in runPngWrite and the caller can still release it all.
struct PngWrite {
  FILE* file = nullptr;
  const plat::Picture* picture = nullptr;
  std::vector<png_bytep> rows;
  png_structp png = nullptr;
  png_infop info = nullptr;
};

// Replaces libpng's default handler, which would print warnings to stderr. Errors keep the default
// one, which jumps back to runPngWrite.
void pngWarning(png_structp, png_const_charp) {}

bool runPngWrite(PngWrite& s) {
  // A libpng error lands here a second time with a nonzero value. The jump is valid only while
  // this function runs, so a libpng call that can fail on this writer belongs below this line.
  if (setjmp(png_jmpbuf(s.png))) return false;
  png_init_io(s.png, s.file);
  png_set_IHDR(s.png, s.info, s.picture->width, s.picture->height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(s.png, s.info);
  // The rows hold blue first and PNG stores red first. This must be set before the rows are
  // written, or red and blue come out swapped.
  png_set_bgr(s.png);
  png_write_image(s.png, s.rows.data());
  png_write_end(s.png, nullptr);
  return true;
}

}  // namespace

bool readMap(const std::string& path, plat::Picture& out, std::string& error) {
  out = plat::Picture();
  uintmax_t size = 0;
  if (!sizeOf(path, size, error)) return false;
  // The header and the file's size decide before the pixels are read.
  std::ifstream in(path, std::ios::binary);
  uint8_t bytes[kMapHeaderBytes] = {};
  // Asks for no more than the file has, so a 5-byte file reads without failing and readMapHeader,
  // which is also given the size, can judge it.
  if (!in.read(reinterpret_cast<char*>(bytes), std::min<std::streamsize>(sizeof bytes, size)))
    return fail(error, "cannot read the file");
  MapHeader header = readMapHeader(bytes, size);
  // Used in the messages only: a 10x20 map has 600 bytes of pixels, so 608 with the header.
  uint64_t need = kMapHeaderBytes + header.pixelBytes;
  // Each case but None returns, so the code after the switch can rely on the header's sides and
  // pixelBytes.
  switch (header.error) {
    case MapHeaderError::None:
      break;
    case MapHeaderError::Short:
      return fail(error, "the file is shorter than the 8-byte header");
    case MapHeaderError::NotPositive:
      return fail(error, "width and height must be above 0");
    case MapHeaderError::TooLarge:
      return fail(error, "the picture is too large (" + sides(header) + ")");
    case MapHeaderError::Truncated:
      return fail(error, "the file is shorter than its header says (" + std::to_string(need) + " bytes for " +
                             sides(header) + ")");
    case MapHeaderError::Overlong:
      return fail(error, "the file is longer than its header says (" + std::to_string(need) + " bytes for " +
                             sides(header) + ")");
  }
  // Must come before the resize, as a header that agrees with its file can still ask for more
  // memory than the tool allows.
  if (header.pixelBytes > kMaxInput) return fail(error, "the picture is larger than 1 GiB");
  out.pixels.resize(static_cast<size_t>(header.pixelBytes));
  // The stream already stands just after the header. On failure the picture is reset, so the
  // caller gets no half-filled pixels.
  if (!in.read(reinterpret_cast<char*>(out.pixels.data()), static_cast<std::streamsize>(header.pixelBytes))) {
    out = plat::Picture();
    return fail(error, "cannot read the file");
  }
  // The casts lose nothing: both sides are above 0 and three bytes a pixel stay within 1 GiB, so
  // neither side can pass 357913941.
  out.width = static_cast<int>(header.width);
  out.height = static_cast<int>(header.height);
  return true;
}

// The header is taken from width and height and the pixels are written as they are, without a
// check that they agree. The caller must pass width * height * 3 bytes, or readMap will refuse the
// result.
bool writeMap(const std::string& path, const plat::Picture& picture, std::string& error) {
  bool written = toolfile::replaceFile(path, [&](const std::string& temporary) {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    putLe32(out, static_cast<uint32_t>(picture.width));
    putLe32(out, static_cast<uint32_t>(picture.height));
    out.write(reinterpret_cast<const char*>(picture.pixels.data()),
              static_cast<std::streamsize>(picture.pixels.size()));
    // A failed write earlier on leaves the stream failed, and the flush brings out errors still
    // held in the buffer, such as a full disk. Without it those would show only after success was
    // reported.
    return static_cast<bool>(out.flush());
  });
  return written || fail(error, "cannot write the file");
}

bool readPicture(const std::string& path, plat::Picture& out, std::string& error) {
  std::vector<uint8_t> bytes;
  // The steps stop at the first failure, and error holds the reason of the step that failed.
  if (!readAll(path, bytes, error) || !plat::decodePicture(bytes, out, error, plat::PictureAlpha::OverWhite))
    return false;
  // What decodes here may still be more than the device makes a bitmap of; try it as the device does.
  HBITMAP bitmap = plat::createBitmapFromPicture(out);
  if (!bitmap) {
    error = "the picture (" + std::to_string(out.width) + "x" + std::to_string(out.height) +
            ") is too large for the device's bitmaps";
    // Reset only after the message is built, since the message quotes the picture's sides.
    out = plat::Picture();
    return false;
  }
  // The bitmap was only a trial; the result is the picture in out.
  DeleteObject(bitmap);
  return true;
}

bool writePng(const std::string& path, const plat::Picture& picture, std::string& error) {
  bool written = toolfile::replaceFile(path, [&](const std::string& temporary) {
    PngWrite s;
    s.picture = &picture;
    s.file = std::fopen(temporary.c_str(), "wb");
    if (!s.file) return false;
    // The rows point into the picture's own buffer, with no copy: at 100 pixels wide, row 2 starts
    // at byte 600. The const_cast is there for libpng's row type, and size_t keeps the product
    // from overflowing int.
    for (int y = 0; y < picture.height; ++y)
      s.rows.push_back(const_cast<png_bytep>(picture.pixels.data() + size_t(y) * picture.width * 3));
    s.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, pngWarning);
    if (s.png) s.info = png_create_info_struct(s.png);
    // info stays null when either create call failed, so this one test covers both.
    bool ok = s.info && runPngWrite(s);
    png_destroy_write_struct(&s.png, s.info ? &s.info : nullptr);
    // fclose stands first so that the file is closed even when ok is false. Its result counts too,
    // because the last buffered bytes are written there.
    return (std::fclose(s.file) == 0) && ok;
  });
  return written || fail(error, "cannot write the file");
}

}  // namespace mapfile
