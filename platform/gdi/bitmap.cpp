// Bitmaps: compatible bitmaps and DIB sections, both 24-bit blue-green-red with rows padded to 4 bytes.
#include <cstdlib>

#include "platform/device/limits.h"
#include "platform/gdi/gdi_objects.h"

namespace plat {
namespace {

// Creates zero-filled 24-bit bitmaps and registers them as GDI handles. Both entry points test the
// size here, in 64 bits, before makeBitmap computes a byte count from it; addBitmap then gives
// ownership to the object table. Refused arguments and failed allocations set the last error
// through refuse.
bool sizeAllowed(int64_t width, int64_t height) {
  return width > 0 && height > 0 && width <= kMaxBitmapSide && height <= kMaxBitmapSide &&
         width * height <= kMaxBitmapPixels;
}

HBITMAP refuse(DWORD error) {
  SetLastError(error);
  return nullptr;
}

}  // namespace

// Bottom-up memory starts with the lowest row, so the view starts at the last row and steps
// backwards. Width 2 and height 3 give a stride of 8: top is memory + 16, the stride -8, and row 2
// lies at memory + 0.
std::unique_ptr<BitmapObject> makeBitmap(int width, int height, bool bottomUp) {
  ptrdiff_t stride = bitmapStride(width);
  size_t bytes = static_cast<size_t>(stride) * height;
  PixelMemory memory(static_cast<uint8_t*>(std::calloc(bytes, 1)));
  if (!memory) return nullptr;
  auto bitmap = std::make_unique<BitmapObject>();
  uint8_t* top = bottomUp ? memory.get() + stride * (height - 1) : memory.get();
  bitmap->pixels = PixelView{top, width, height, bottomUp ? -stride : stride};
  bitmap->memory = std::move(memory);
  return bitmap;
}

HBITMAP addBitmap(std::unique_ptr<BitmapObject> bitmap) {
  if (!bitmap) return refuse(ERROR_NOT_ENOUGH_MEMORY);
  return reinterpret_cast<HBITMAP>(gdiObjects().add(std::move(bitmap)));
}

}  // namespace plat

using namespace plat;

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height) {
  if (!contextOf(dc)) return nullptr;
  if (!sizeAllowed(width, height)) return refuse(ERROR_INVALID_PARAMETER);
  return addBitmap(makeBitmap(width, height, false));
}

HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                         DWORD offset) {
  // Cleared first, so that each refusal below leaves the caller a null pointer.
  if (bits) *bits = nullptr;
  if (dc && !contextOf(dc)) return nullptr;
  if (!info || usage != DIB_RGB_COLORS || section || offset) return refuse(ERROR_INVALID_PARAMETER);
  const BITMAPINFOHEADER& h = info->bmiHeader;
  if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biPlanes != 1 || h.biBitCount != 24 ||
      h.biCompression != BI_RGB)
    return refuse(ERROR_INVALID_PARAMETER);
  // Widened before taking the absolute value, since -2147483648 has no positive 32-bit
  // counterpart.
  int64_t height = std::llabs(static_cast<int64_t>(h.biHeight));
  if (!sizeAllowed(h.biWidth, height)) return refuse(ERROR_INVALID_PARAMETER);
  std::unique_ptr<BitmapObject> bitmap = makeBitmap(h.biWidth, static_cast<int>(height), h.biHeight > 0);
  if (!bitmap) return refuse(ERROR_NOT_ENOUGH_MEMORY);
  bitmap->dibSection = true;
  // Taken before the move empties bitmap. It is the start of the block, which for a positive
  // biHeight is the bottom row.
  void* memory = bitmap->memory.get();
  HBITMAP handle = addBitmap(std::move(bitmap));
  if (handle && bits) *bits = memory;
  return handle;
}
