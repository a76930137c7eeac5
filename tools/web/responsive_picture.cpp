/*
 * Prepares one picture at several widths. responsiveCopies settles names and widths, scaledPicture
 * makes the pixels of a smaller copy, writeJpeg stores a picture, and responsiveImg builds the tag
 * from the same list of copies. That list runs from narrow to wide with the full size last, and
 * responsiveImg picks its fallback by position. Pixels are three bytes each, in rows without
 * padding.
 */
#include "tools/web/responsive_picture.h"

#include <jpeglib.h>
#include <setjmp.h>

#include <cstdio>

#include "tools/common/replace_file.h"
#include "tools/web/html_page.h"

namespace web {

plat::Picture scaledPicture(const plat::Picture& picture, int width) {
  plat::Picture out;
  out.width = width;
  // The product is taken in 64 bits so that large sides cannot overflow. At least one row is kept:
  // 2000 by 1 scaled to 480 would otherwise have height 0. The picture's width must not be 0.
  out.height = std::max(1, int(int64_t(picture.height) * width / picture.width));
  out.pixels.resize(size_t(out.width) * out.height * 3);
  for (int y = 0; y < out.height; ++y) {
    int top = int(int64_t(y) * picture.height / out.height);
    int bottom = std::max(top + 1, int(int64_t(y + 1) * picture.height / out.height));
    for (int x = 0; x < out.width; ++x) {
      int left = int(int64_t(x) * picture.width / out.width);
      // A box ends where the next begins, so no column is skipped. From 1000 to 480 wide, pixel 1
      // covers columns 2 and 3, and pixel 11 covers 22 to 24. The minimum of one column keeps
      // count above 0.
      int right = std::max(left + 1, int(int64_t(x + 1) * picture.width / out.width));
      uint32_t sum[3] = {};
      for (int row = top; row < bottom; ++row)
        for (int column = left; column < right; ++column)
          for (int channel = 0; channel < 3; ++channel)
            sum[channel] += picture.pixels[(size_t(row) * picture.width + column) * 3 + channel];
      uint32_t count = uint32_t((bottom - top) * (right - left));
      // Adding half the count rounds to the nearest value: a sum of 7 over 4 pixels gives 2, not
      // 1.
      for (int channel = 0; channel < 3; ++channel)
        out.pixels[(size_t(y) * out.width + x) * 3 + channel] = uint8_t((sum[channel] + count / 2) / count);
    }
  }
  return out;
}

namespace {

// libjpeg's errors jump back to writeJpeg instead of ending the process.
struct JpegErrors {
  // Must stay the first member: jumpBack gets a pointer to it and casts that to the whole struct.
  jpeg_error_mgr manager;
  jmp_buf back;
};

// libjpeg requires that error_exit does not return. The jump runs no destructors, so the code
// between setjmp and the last library call must not create objects that need one.
void jumpBack(j_common_ptr info) {
  longjmp(reinterpret_cast<JpegErrors*>(info->err)->back, 1);
}

}  // namespace

bool writeJpeg(const std::string& path, const plat::Picture& picture, int quality) {
  return toolfile::replaceFile(path, [&](const std::string& temporary) {
    FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file) return false;
    jpeg_compress_struct info{};
    JpegErrors errors{};
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = jumpBack;
    // Set before jpeg_create_compress, which can itself fail. As info starts zeroed, destroying it
    // is valid even then. Returning false tells replaceFile that the temporary file is no good.
    if (setjmp(errors.back)) {
      jpeg_destroy_compress(&info);
      std::fclose(file);
      return false;
    }
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = JDIMENSION(picture.width);
    info.image_height = JDIMENSION(picture.height);
    info.input_components = 3;
    // The pixels are in blue, green, red order, which this libjpeg-turbo extension takes directly.
    // It must be set before jpeg_set_defaults, which depends on it; the quality comes after, or
    // the defaults would overwrite it.
    info.in_color_space = JCS_EXT_BGR;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    info.optimize_coding = TRUE;
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
      JSAMPROW row =
          const_cast<JSAMPROW>(picture.pixels.data() + size_t(info.next_scanline) * picture.width * 3);
      jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // Buffered data may fail to reach the disk as late as fclose, so both results count. fclose
    // stands first so that it runs even after a write error.
    bool written = !std::ferror(file);
    return std::fclose(file) == 0 && written;
  });
}

std::vector<PictureCopy> responsiveCopies(const std::string& stem, int width) {
  std::vector<PictureCopy> out;
  // Strictly smaller, so a picture 960 wide gets "map-480.jpg" and "map.jpg" but no second copy at
  // 960.
  for (int w : kResponsiveWidths)
    if (w < width) out.push_back({stem + "-" + std::to_string(w) + ".jpg", w});
  out.push_back({stem + ".jpg", width});
  return out;
}

std::string responsiveImg(const std::string& folder, const std::vector<PictureCopy>& copies, int width,
                          int height, const std::string& sizes, const std::string& alt) {
  // The last but one is the largest smaller copy: 960 for a picture 2000 wide. copies must not be
  // empty; responsiveCopies gives at least the full size.
  const PictureCopy& fallback = copies.size() > 1 ? copies[copies.size() - 2] : copies.back();
  std::string srcset;
  for (const PictureCopy& copy : copies)
    srcset += (srcset.empty() ? "" : ", ") + folder + copy.file + " " + std::to_string(copy.width) + "w";
  return "<img src=\"" + escapeHtml(folder + fallback.file) + "\" srcset=\"" + escapeHtml(srcset) +
         "\" sizes=\"" + escapeHtml(sizes) + "\" width=\"" + std::to_string(width) + "\" height=\"" +
         std::to_string(height) + "\" alt=\"" + escapeHtml(alt) + "\">\n";
}

}  // namespace web
