#include "tools/web/site_pictures.h"

#include <cstdio>
#include <span>

#include "map/map_image.h"
#include "platform/formats/png_encode.h"
#include "platform/system/paths.h"
#include "tools/common/replace_file.h"

namespace web {
namespace {

// Measured on the demo's pictures of every profile: four times as fast as libpng's defaults (level 6
// with adaptive filters), the files 3 to 7% larger; the pixels are the same.
constexpr plat::PngCompression kSiteCompression = {4, plat::PngFilter::Up};

bool isMagenta(const uint8_t* bgr) {
  return bgr[0] == 0xFF && bgr[1] == 0x00 && bgr[2] == 0xFF;
}

}  // namespace

bool storePicture(HMODULE store, int id, plat::Picture& out) {
  if (!store) return false;
  HRSRC resource = FindResource(store, MAKEINTRESOURCE(id), u"GIF");
  const void* data = resource ? LockResource(LoadResource(store, resource)) : nullptr;
  if (!data) return false;
  std::span<const uint8_t> bytes(static_cast<const uint8_t*>(data), SizeofResource(store, resource));
  std::string error;
  return plat::decodePicture(bytes, out, error);
}

bool mapPicture(const std::string& path, plat::Picture& out) {
  MapImage image;
  if (!image.open(plat::devicePath(path).c_str())) return false;
  const int width = image.width(), height = image.height();
  // Beyond the device's bitmaps the program shows no map either, and PNG writers refuse such sides.
  if (width > plat::kMaxBitmapSide || height > plat::kMaxBitmapSide) return false;
  if (int64_t(width) * height > plat::kMaxPicturePixels) return false;
  // The reader copies into bottom-up rows of a multiple of 4 pixels, as a surface holds them.
  const size_t stride = (size_t(width) + 3) / 4 * 4 * 3;
  std::vector<uint8_t> rows(stride * height);
  image.copyRows(0, 0, width, height, rows.data());
  out.width = width;
  out.height = height;
  out.pixels.resize(size_t(width) * height * 3);
  for (int y = 0; y < height; ++y)
    std::copy_n(rows.data() + (height - 1 - y) * stride, size_t(width) * 3,
                out.pixels.data() + size_t(y) * width * 3);
  return true;
}

void drawMarker(plat::Picture& map, const plat::Picture& marker, int x, int y) {
  const int left = x - marker.width / 2, top = y - marker.height / 2;
  for (int row = 0; row < marker.height; ++row) {
    const int mapY = top + row;
    if (mapY < 0 || mapY >= map.height) continue;
    for (int column = 0; column < marker.width; ++column) {
      const int mapX = left + column;
      const uint8_t* from = marker.at(column, row);
      if (mapX < 0 || mapX >= map.width || isMagenta(from)) continue;
      std::copy_n(from, 3, map.pixels.data() + (size_t(mapY) * map.width + mapX) * 3);
    }
  }
}

bool writePng(const std::string& path, const plat::Picture& picture, bool keyed) {
  const int channels = keyed ? 4 : 3;
  auto rows = [&](int y, uint8_t* row) {
    const uint8_t* bgr = picture.at(0, y);
    for (int x = 0; x < picture.width; ++x, bgr += 3, row += channels) {
      row[0] = bgr[2];
      row[1] = bgr[1];
      row[2] = bgr[0];
      if (keyed) row[3] = isMagenta(bgr) ? 0 : 0xFF;
    }
  };
  return toolfile::replaceFile(path, [&](const std::string& temporary) {
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    std::string error;
    return file &&
           plat::encodePng(file, picture.width, picture.height, channels, kSiteCompression, rows, error);
  });
}

}  // namespace web
