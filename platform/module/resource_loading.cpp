// Strings and icons from a module's resources. Strings live in blocks of sixteen counted strings (block
// id / 16 + 1); an icon group lists its images, of which the largest is decoded (PNG images) into a
// bitmap that is shared for the rest of the run.
#include <png.h>

#include <algorithm>
#include <map>
#include <tuple>

#include "platform/formats/byte_reader.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/win_gdi.h"
#include "platform/win_module.h"
#include "platform/win_resources.h"

namespace plat {
namespace {

constexpr WORD kStringType = 6, kIconType = 3, kGroupIconType = 14;

struct Bytes {
  const uint8_t* data = nullptr;
  size_t size = 0;
};

Bytes resourceBytes(HINSTANCE instance, LPCWSTR name, WORD type) {
  HRSRC resource = FindResource(instance, name, MAKEINTRESOURCE(type));
  HGLOBAL loaded = resource ? LoadResource(instance, resource) : nullptr;
  const void* data = loaded ? LockResource(loaded) : nullptr;
  if (!data) return {};
  return {static_cast<const uint8_t*>(data), SizeofResource(instance, resource)};
}

// The bitmap of a PNG image of at most 256 by 256 pixels (an icon's largest), its transparent parts on
// white. Null when it does not decode.
HBITMAP decodePng(const Bytes& bytes) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data, bytes.size)) return nullptr;
  if (image.width == 0 || image.height == 0 || image.width > 256 || image.height > 256) {
    png_image_free(&image);
    return nullptr;
  }
  image.format = PNG_FORMAT_BGRA;
  std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return nullptr;
  BITMAPINFO info{};
  info.bmiHeader = {
      sizeof(BITMAPINFOHEADER), LONG(image.width), -LONG(image.height), 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!bitmap) return nullptr;
  size_t stride = (size_t(image.width) * 3 + 3) & ~size_t(3);
  for (size_t y = 0; y < image.height; ++y)
    for (size_t x = 0; x < image.width; ++x) {
      const uint8_t* in = &pixels[(y * image.width + x) * 4];
      uint8_t* out = static_cast<uint8_t*>(bits) + y * stride + x * 3;
      for (int c = 0; c < 3; ++c) out[c] = uint8_t((in[c] * in[3] + 255 * (255 - in[3])) / 255);
    }
  return bitmap;
}

// The id of the group's largest image; 0 when the group is malformed or empty.
WORD largestImage(const Bytes& group) {
  if (group.size < 6 || le16(group.data + 2) != 1) return 0;
  size_t count = std::min<size_t>(le16(group.data + 4), (group.size - 6) / 14);
  WORD best = 0;
  int bestSize = -1;
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* entry = group.data + 6 + i * 14;
    int side = entry[0] ? entry[0] : 256;
    if (side > bestSize && le32(entry + 8) > 0) {
      bestSize = side;
      best = le16(entry + 12);
    }
  }
  return best;
}

// The module, then the icon's number (-1 for a name) and its name.
using IconKey = std::tuple<HINSTANCE, int, std::u16string>;
std::map<IconKey, HICON>& icons() {
  static std::map<IconKey, HICON> cache;
  return cache;
}

IconKey keyOf(HINSTANCE instance, LPCWSTR name) {
  if (IS_INTRESOURCE(name)) return {instance, int(uintptr_t(name)), u""};
  return {instance, -1, name};
}

}  // namespace
}  // namespace plat

using namespace plat;

int LoadString(HINSTANCE instance, UINT id, LPWSTR buffer, int size) {
  if (!buffer || size < 0) return 0;
  Bytes block = resourceBytes(instance, MAKEINTRESOURCE(id / 16 + 1), kStringType);
  size_t at = 0;
  for (UINT i = 0; i < id % 16; ++i) {
    if (at + 2 > block.size) return 0;
    at += 2 + size_t(le16(block.data + at)) * 2;
  }
  if (at + 2 > block.size) return 0;
  size_t length = std::min<size_t>(le16(block.data + at), (block.size - at - 2) / 2);
  const uint8_t* text = block.data + at + 2;
  if (size == 0) {
    *reinterpret_cast<const void**>(buffer) = text;
    return int(length);
  }
  size_t copied = std::min(length, size_t(size - 1));
  for (size_t i = 0; i < copied; ++i) buffer[i] = WCHAR(le16(text + i * 2));
  buffer[copied] = 0;
  return int(copied);
}

HICON LoadIcon(HINSTANCE instance, LPCWSTR name) {
  if (!name) return nullptr;
  IconKey key = keyOf(instance, name);
  auto cached = icons().find(key);
  if (cached != icons().end() && gdiObjects().get(cached->second)) return cached->second;
  WORD image = largestImage(resourceBytes(instance, name, kGroupIconType));
  Bytes bytes = image ? resourceBytes(instance, MAKEINTRESOURCE(image), kIconType) : Bytes{};
  HBITMAP bitmap = bytes.size >= 8 && png_sig_cmp(bytes.data, 0, 8) == 0 ? decodePng(bytes) : nullptr;
  if (!bitmap) return nullptr;
  gdiObjects().get(bitmap)->stock = true;  // shared for the run: never deleted, not counted as a leak
  HICON icon = reinterpret_cast<HICON>(bitmap);
  icons()[key] = icon;
  return icon;
}
