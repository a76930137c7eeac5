// JPEG through libjpeg, CMYK and YCCK included. libjpeg reports errors by longjmp: the function that
// calls setjmp keeps every C++ object it owns in a state record of its caller, so a jump skips no
// destructor and leaves no local changed behind it.
#include "platform/formats/picture_formats.h"

#include <jpeglib.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "platform/device/failure.h"

namespace plat {
namespace {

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

}  // namespace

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

}  // namespace plat
