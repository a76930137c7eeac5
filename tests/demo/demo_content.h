// Where the built demo content lies, and what a test needs to read it.
#pragma once

#include <cairo.h>
#include <stdlib.h>

#include <cstdint>
#include <vector>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace demotest {

// Holds what the demo tests share: the profile and language names, the folder of the built
// content, readers for whole files and for PNG pixels, and a scratch folder that cleans up after
// itself. The readers report failure by an empty result and not by an exception, so a caller
// checks the size or the width.
inline constexpr const char* kProfiles[] = {"qvga", "vga", "wvga", "kiosk", "totem"};
inline constexpr const char* kLanguages[] = {"ru", "en", "ge"};

inline std::string contentFolder(const std::string& profile) {
  return std::string(QUELLAR_BINARY_DIR) + "/demo/" + profile;
}

inline std::u16string devicePath(const std::string& hostPath) {
  // Widens byte by byte without decoding, so it suits ASCII paths.
  return std::u16string(hostPath.begin(), hostPath.end());
}

inline std::string readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// A PNG file's pixels as 0xRRGGBB, rows from the top; empty when the file cannot be read.
struct Pixels {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> rgb;
  // Rows lie one after another; x and y are not checked against the size.
  uint32_t at(int x, int y) const { return rgb[size_t(y) * width + x]; }
};

inline Pixels readPng(const std::string& path) {
  Pixels p;
  // On failure cairo answers an error surface, not null, so the status decides and the surface is
  // destroyed either way.
  cairo_surface_t* surface = cairo_image_surface_create_from_png(path.c_str());
  if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
    p.width = cairo_image_surface_get_width(surface);
    p.height = cairo_image_surface_get_height(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    // A row may be padded, so each row is found by the stride and not by width * 4.
    int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x)
        p.rgb.push_back(reinterpret_cast<const uint32_t*>(data + y * stride)[x] & 0xFFFFFF);
  }
  cairo_surface_destroy(surface);
  return p;
}

// A fresh folder under the temporary folder, removed with everything in it.
class ScratchFolder {
 public:
  ScratchFolder() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/quellar-demo-XXXXXX";
    // mkdtemp writes the final name over the X's, so the path is taken only after it succeeds.
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~ScratchFolder() {
    // With an error code remove_all does not throw on a file system error, which matters in a
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  // A copy would remove the same folder while the other object still uses it.
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }
  std::string write(const std::string& name, const std::string& bytes) const {
    // The stream is a temporary and closes at the end of this statement, so the file is complete
    // when its path is returned.
    std::ofstream(*this / name, std::ios::binary) << bytes;
    return *this / name;
  }

 private:
  std::string path_;
};

}  // namespace demotest
