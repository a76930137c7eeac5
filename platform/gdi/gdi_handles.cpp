// The tables behind graphics handles, the stock objects, and the calls that work on any object:
// GetStockObject, DeleteObject, GetObject, GetObjectType.
#include <cstring>

#include "platform/device/live_objects.h"
#include "platform/gdi/gdi_objects.h"

namespace plat {
namespace {

// Holds the table of pens, brushes, fonts and bitmaps and the separate table of device contexts,
// each built on first use. Building the object table also fills it with the stock objects, which
// carry a flag that DeleteObject and the counting of live objects respect. Drawing code and the
// calls below turn a handle into an object through objectOf or contextOf, which set the last error
// on failure. Deletion must also ask the contexts, since they refer to pens, brushes and fonts by
// handle.
constexpr int kStockCount = DEFAULT_GUI_FONT + 1;

template <class T>
T* handleOf(uintptr_t h) {
  return reinterpret_cast<T*>(h);
}

struct GdiTables {
  HandleTable<GdiObject> objects{HandleTag::Gdi};
  // An index the constructor does not fill stays null, so GetStockObject answers null for it, as
  // for one out of range.
  HGDIOBJ stock[kStockCount] = {};
  HBITMAP bitmap = nullptr;

  GdiTables() {
    addBrush(WHITE_BRUSH, RGB(255, 255, 255));
    addBrush(LTGRAY_BRUSH, RGB(192, 192, 192));
    addBrush(GRAY_BRUSH, RGB(128, 128, 128));
    addBrush(DKGRAY_BRUSH, RGB(64, 64, 64));
    addBrush(BLACK_BRUSH, RGB(0, 0, 0));
    addBrush(NULL_BRUSH, 0, true);
    addPen(WHITE_PEN, PS_SOLID, RGB(255, 255, 255));
    addPen(BLACK_PEN, PS_SOLID, RGB(0, 0, 0));
    addPen(NULL_PEN, PS_NULL, 0);
    // Both stock fonts draw with the default font (the text code scales it with the density); they
    // describe it as it is at 96 pixels per inch.
    addFont(SYSTEM_FONT);
    addFont(DEFAULT_GUI_FONT);
    addBitmap();
  }

  // The flag is set before the move, after which object no longer points at anything.
  uintptr_t addStock(std::unique_ptr<GdiObject> object) {
    object->stock = true;
    return objects.add(std::move(object));
  }
  void addBrush(int which, COLORREF color, bool hollow = false) {
    auto brush = std::make_unique<BrushObject>();
    brush->color = color;
    brush->hollow = hollow;
    stock[which] = handleOf<void>(addStock(std::move(brush)));
  }
  void addPen(int which, int style, COLORREF color) {
    auto pen = std::make_unique<PenObject>();
    pen->style = style;
    pen->color = color;
    stock[which] = handleOf<void>(addStock(std::move(pen)));
  }
  void addFont(int which) {
    auto font = std::make_unique<FontObject>();
    // A negative height is the character height without internal leading: 11 pixels at 96 per inch
    // is 11 * 72 / 96, about 8 points.
    font->description.lfHeight = -11;
    font->description.lfWeight = FW_NORMAL;
    font->description.lfCharSet = RUSSIAN_CHARSET;
    font->description.lfQuality = DEFAULT_QUALITY;
    const char16_t face[] = u"Tahoma";
    // sizeof face counts the terminating zero: 7 units of 2 bytes, 14 in all.
    std::memcpy(font->description.lfFaceName, face, sizeof face);
    stock[which] = handleOf<void>(addStock(std::move(font)));
  }
  void addBitmap() {
    auto bitmap = std::make_unique<BitmapObject>();
    // The memory has to come from the C allocator, because PixelMemoryFree hands it to free. The 4
    // bytes agree with bitmapStride(1): (3 + 3) & ~3 = 4.
    bitmap->memory.reset(static_cast<uint8_t*>(std::calloc(4, 1)));  // one white pixel, its row padded
    std::memset(bitmap->memory.get(), 0xFF, 3);
    bitmap->pixels = PixelView{bitmap->memory.get(), 1, 1, 4};
    this->bitmap = handleOf<HBITMAP__>(addStock(std::move(bitmap)));
  }
};

// Allocated once and never destroyed, so handles can still be looked up while other statics are
// torn down at exit.
GdiTables& tables() {
  static GdiTables& t = *new GdiTables;
  return t;
}

// Whether any context holds the pen, brush or font.
bool selectedAnywhere(HGDIOBJ object) {
  bool found = false;
  // Bitmaps are not compared here; DeleteObject reads their selectedInto instead.
  deviceContexts().forEach([&](uintptr_t, const DcObject& dc) {
    if (dc.pen == object || dc.brush == object || dc.font == object) found = true;
  });
  return found;
}

}  // namespace

HandleTable<GdiObject>& gdiObjects() {
  return tables().objects;
}

HandleTable<DcObject>& deviceContexts() {
  static HandleTable<DcObject>& table = *new HandleTable<DcObject>(HandleTag::DeviceContext);
  return table;
}

HBITMAP stockBitmap() {
  return tables().bitmap;
}

DcObject* contextOf(HDC dc) {
  DcObject* object = deviceContexts().get(dc);
  if (!object) SetLastError(ERROR_INVALID_HANDLE);
  return object;
}

GdiObject* objectOf(HGDIOBJ handle) {
  GdiObject* object = gdiObjects().get(handle);
  if (!object) SetLastError(ERROR_INVALID_HANDLE);
  return object;
}

size_t liveGdiObjects() {
  size_t count = 0;
  // Stock objects are left out, so the count is back at zero once stopGdi has run.
  gdiObjects().forEach([&](uintptr_t, const GdiObject& object) { count += object.stock ? 0 : 1; });
  return count;
}

size_t liveDeviceContexts() {
  return deviceContexts().size();
}

}  // namespace plat

using namespace plat;

HGDIOBJ GetStockObject(int which) {
  if (which < 0 || which >= kStockCount) return nullptr;
  return tables().stock[which];
}

BOOL DeleteObject(HGDIOBJ object) {
  GdiObject* o = objectOf(object);
  // A stock object is refused without setting an error here; only a failed lookup in objectOf does
  // that.
  if (!o || o->stock) return FALSE;
  if (o->kind == GdiKind::Bitmap) {
    if (static_cast<BitmapObject*>(o)->selectedInto) return FALSE;
  } else if (selectedAnywhere(object)) {
    return FALSE;
  }
  // Reached only when no context holds the object, otherwise a context would be left with a dead
  // handle.
  gdiObjects().remove(object);
  return TRUE;
}

DWORD GetObjectType(HGDIOBJ object) {
  // Asks the tables directly instead of through contextOf and objectOf, since a handle missing
  // from the first table may well be in the second. Window and screen contexts both answer OBJ_DC.
  if (DcObject* dc = deviceContexts().get(object)) return dc->kind == DcKind::Memory ? OBJ_MEMDC : OBJ_DC;
  GdiObject* o = gdiObjects().get(object);
  if (!o) return 0;
  switch (o->kind) {
    case GdiKind::Bitmap:
      return OBJ_BITMAP;
    case GdiKind::Pen:
      return OBJ_PEN;
    case GdiKind::Brush:
      return OBJ_BRUSH;
    case GdiKind::Font:
      return OBJ_FONT;
  }
  return 0;
}

namespace {

int describeBitmap(const BitmapObject& bitmap, int size, LPVOID out) {
  // A null out asks only for the size needed; a buffer that is too small gets 0 and is left
  // untouched.
  if (!out) return sizeof(BITMAP);
  if (size < static_cast<int>(sizeof(BITMAP))) return 0;
  BITMAP b{};
  // Only the size and pitch are read, so a picture still waiting in encoded is not decoded for
  // this.
  b.bmWidth = bitmap.pixels.width;
  b.bmHeight = bitmap.pixels.height;
  // Bottom-up rows have a negative pitch, but the record wants a plain byte count: for a width of
  // 5, a pitch of -16 is reported as 16.
  b.bmWidthBytes = static_cast<LONG>(bitmap.pixels.pitch < 0 ? -bitmap.pixels.pitch : bitmap.pixels.pitch);
  b.bmPlanes = 1;
  b.bmBitsPixel = 24;
  // This is the start of the memory, not pixels.top: in a bottom-up section the lowest address
  // holds the bottom row.
  b.bmBits = bitmap.dibSection ? bitmap.memory.get() : nullptr;
  std::memcpy(out, &b, sizeof b);
  return sizeof b;
}

int describeFont(const FontObject& font, int size, LPVOID out) {
  if (!out) return sizeof(LOGFONT);
  if (size < static_cast<int>(sizeof(LOGFONT))) return 0;
  std::memcpy(out, &font.description, sizeof(LOGFONT));
  return sizeof(LOGFONT);
}

}  // namespace

int GetObject(HGDIOBJ object, int size, LPVOID out) {
  GdiObject* o = objectOf(object);
  if (!o) return 0;
  if (o->kind == GdiKind::Bitmap) return describeBitmap(*static_cast<BitmapObject*>(o), size, out);
  if (o->kind == GdiKind::Font) return describeFont(*static_cast<FontObject*>(o), size, out);
  return 0;  // pens and brushes have no record here
}
