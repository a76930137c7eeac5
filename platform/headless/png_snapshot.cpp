#include "platform/headless/png_snapshot.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/formats/png_encode.h"
#include "platform/system/paths.h"

namespace plat {

namespace {

// Snapshots are written often and read rarely: the fastest settings, which on screens of flat colour and
// text cost under 5% in size against level 3 with adaptive filters, at well under half the time.
constexpr PngCompression kSnapshotCompression = {1, PngFilter::None};

}  // namespace

std::FILE* openPng(const std::string& path, std::string& error) {
  std::FILE* file = fopen(path.c_str(), "wb");
  if (!file) error = "cannot write " + printablePath(path) + ": " + strerror(errno);
  return file;
}

bool writePng(std::FILE* file, const std::string& path, const FramePixels& pixels, std::string& error) {
  if (pixels.empty()) {
    fclose(file);
    error = "nothing to write: the screen is empty";
    return false;
  }
  // The frame buffer holds blue, green, red; PNG wants red first.
  auto rows = [&](int y, uint8_t* row) {
    const uint8_t* source = pixels.row(y);
    for (int x = 0; x < pixels.width; ++x) {
      row[x * 3] = source[x * 3 + 2];
      row[x * 3 + 1] = source[x * 3 + 1];
      row[x * 3 + 2] = source[x * 3];
    }
  };
  std::string message;
  if (encodePng(file, pixels.width, pixels.height, 3, kSnapshotCompression, rows, message)) return true;
  error = "cannot write " + printablePath(path) + ": " + message;
  return false;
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
