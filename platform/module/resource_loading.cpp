// Strings and icons from a module's resources. Strings live in blocks of sixteen counted strings (block
// id / 16 + 1); an icon group lists its images, of which the largest is decoded (PNG images) by the picture
// decoder into a bitmap that is shared for the rest of the run.
#include <algorithm>
#include <map>
#include <span>
#include <string>
#include <tuple>

#include "platform/formats/byte_reader.h"
#include "platform/formats/picture_decode.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/picture_bitmap.h"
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
// white, decoded as every picture of the device is. Null when it does not decode.
HBITMAP decodeIconImage(const Bytes& bytes) {
  constexpr int kMaxIconSide = 256;
  std::span<const uint8_t> data(bytes.data, bytes.size);
  Picture picture;
  std::string error;
  if (sniffPicture(data) != PictureFormat::Png ||
      !decodePicture(data, picture, error, PictureAlpha::OverWhite))
    return nullptr;
  if (picture.width > kMaxIconSide || picture.height > kMaxIconSide) return nullptr;
  return createBitmapFromPicture(picture);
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
  HBITMAP bitmap = decodeIconImage(bytes);
  if (!bitmap) return nullptr;
  gdiObjects().get(bitmap)->stock = true;  // shared for the run: never deleted, not counted as a leak
  HICON icon = reinterpret_cast<HICON>(bitmap);
  icons()[key] = icon;
  return icon;
}
