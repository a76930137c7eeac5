/*
 * Checks, opens and copies in the caller's thread, then leaves the encoding to the pool, so the
 * caller may change its pixels once write returns.
 */
#include "platform/headless/snapshot_writer.h"

#include <cstring>
#include <memory>
#include <vector>

#include "platform/headless/png_snapshot.h"

namespace plat {

bool SnapshotWriter::write(const std::string& path, const FramePixels& pixels, std::string& error) {
  // Tested before openPng, whose "wb" mode would create or empty the file.
  if (pixels.empty()) {
    error = "nothing to write: the screen is empty";
    return false;
  }
  std::FILE* file = openPng(path, error);
  if (!file) return false;
  const size_t rowBytes = size_t(pixels.width) * 3;
  // Shared, so that the job stays copyable as the pool's function type needs.
  auto copy = std::make_shared<std::vector<uint8_t>>(rowBytes * pixels.height);
  for (int y = 0; y < pixels.height; ++y) std::memcpy(copy->data() + y * rowBytes, pixels.row(y), rowBytes);
  const int width = pixels.width, height = pixels.height;
  // The job takes over the open file: writePng closes it on success and on failure.
  pool_.run([file, path, copy, width, height](std::string& failure) {
    FramePixels frame{copy->data(), width, height, ptrdiff_t(width) * 3};
    return writePng(file, path, frame, failure);
  });
  return true;
}

}  // namespace plat
