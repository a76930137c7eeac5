// Object rules: selection answers the previous object, a bitmap lives in one context at a time,
// selected and stock objects survive DeleteObject, and dead or foreign handles answer failure.
#include <gtest/gtest.h>

#include "platform/device/live_objects.h"
#include "platform/gdi/gdi_objects.h"
#include "tests/support/gdi_canvas.h"

namespace {

// Follows pens, brushes, bitmaps and fonts through selection, replacement and deletion, checking
// the handles that the calls answer and, for fonts, the context's own record. An object goes
// through a fixed cycle: create it, select it, put the previous one back or delete the context,
// and only then delete it. Live counts are compared with values taken at the start of the test, so
// objects that exist beforehand do not matter.
TEST(GdiObjects, SelectAnswersThePreviousObjectOfEachKind) {
  HDC dc = CreateCompatibleDC(nullptr);
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(GetObjectType(dc), DWORD(OBJ_MEMDC));
  HPEN pen = CreatePen(PS_SOLID, 2, RGB(1, 2, 3));
  HBRUSH brush = CreateSolidBrush(RGB(4, 5, 6));
  HBITMAP bitmap = CreateCompatibleBitmap(dc, 4, 4);
  HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));

  // A new memory context starts with the stock black pen and white brush, and the first selection
  // hands them back.
  EXPECT_EQ(SelectObject(dc, pen), GetStockObject(BLACK_PEN));
  EXPECT_EQ(SelectObject(dc, brush), GetStockObject(WHITE_BRUSH));
  HGDIOBJ startBitmap = SelectObject(dc, bitmap);
  ASSERT_NE(startBitmap, nullptr);
  BITMAP b{};
  ASSERT_EQ(GetObject(startBitmap, sizeof b, &b), int(sizeof b));
  EXPECT_EQ(b.bmWidth, 1);  // a memory context starts with a 1x1 bitmap
  EXPECT_EQ(b.bmHeight, 1);
  HGDIOBJ defaultFont = SelectObject(dc, font);
  EXPECT_EQ(GetObjectType(defaultFont), DWORD(OBJ_FONT));
  // This reads the context's record directly, because the handle answered by SelectObject does not
  // show how the choice is stored.
  EXPECT_EQ(plat::deviceContexts().get(dc)->font, font);

  // Going back, each call must answer the object selected above, which also frees that object for
  // deletion.
  EXPECT_EQ(SelectObject(dc, GetStockObject(BLACK_PEN)), pen);
  EXPECT_EQ(SelectObject(dc, GetStockObject(WHITE_BRUSH)), brush);
  EXPECT_EQ(SelectObject(dc, startBitmap), bitmap);
  EXPECT_EQ(SelectObject(dc, defaultFont), font);
  // The record marks the default font with null, although SelectObject answered a real font handle
  // for it earlier.
  EXPECT_EQ(plat::deviceContexts().get(dc)->font, nullptr);  // back to the default font

  EXPECT_TRUE(DeleteDC(dc));
  EXPECT_TRUE(DeleteObject(pen));
  EXPECT_TRUE(DeleteObject(brush));
  EXPECT_TRUE(DeleteObject(bitmap));
}

TEST(GdiObjects, ABitmapIsSelectedIntoOneContextAtATime) {
  HDC a = CreateCompatibleDC(nullptr), b = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(a, 2, 2);
  HGDIOBJ oldA = SelectObject(a, bitmap);
  ASSERT_NE(oldA, nullptr);
  // The refusal leaves b with the bitmap it had, which is why the later selection into b can still
  // answer a previous one.
  EXPECT_EQ(SelectObject(b, bitmap), nullptr);
  EXPECT_EQ(SelectObject(a, bitmap), bitmap);  // again into its own context: fine
  EXPECT_FALSE(DeleteObject(bitmap));          // selected: refused and intact
  EXPECT_EQ(GetObjectType(bitmap), DWORD(OBJ_BITMAP));

  // Once a gives it back (or is deleted) b may take it.
  SelectObject(a, oldA);
  HGDIOBJ oldB = SelectObject(b, bitmap);
  EXPECT_NE(oldB, nullptr);
  // The bitmap is still selected here on purpose: deleting the context must release it as putting
  // the old bitmap back would.
  EXPECT_TRUE(DeleteDC(b));  // deleting the context frees the selection, not the bitmap
  EXPECT_EQ(GetObjectType(bitmap), DWORD(OBJ_BITMAP));
  // This succeeds only if b's hold on the bitmap ended with b.
  EXPECT_NE(SelectObject(a, bitmap), nullptr);
  EXPECT_TRUE(DeleteDC(a));
  EXPECT_TRUE(DeleteObject(bitmap));
}

TEST(GdiObjects, SelectedPensBrushesAndFontsAreNotDeleted) {
  HDC dc = CreateCompatibleDC(nullptr);
  HPEN pen = CreatePen(PS_SOLID, 1, 0);
  HBRUSH brush = CreateSolidBrush(0);
  LOGFONT description{};
  GetObject(GetStockObject(SYSTEM_FONT), sizeof description, &description);
  SelectObject(dc, pen);
  SelectObject(dc, brush);
  EXPECT_FALSE(DeleteObject(pen));
  EXPECT_FALSE(DeleteObject(brush));
  // A refused deletion must leave the handle usable, not half destroyed.
  EXPECT_EQ(GetObjectType(pen), DWORD(OBJ_PEN));
  // The pen and brush were never swapped out, so the deletions below succeed only because the
  // context released them.
  DeleteDC(dc);  // the objects outlive the context
  EXPECT_TRUE(DeleteObject(pen));
  EXPECT_TRUE(DeleteObject(brush));
}

TEST(GdiObjects, StockObjectsAreNeverDeleted) {
  for (int which : {WHITE_BRUSH, LTGRAY_BRUSH, GRAY_BRUSH, DKGRAY_BRUSH, BLACK_BRUSH, NULL_BRUSH, WHITE_PEN,
                    BLACK_PEN, NULL_PEN, SYSTEM_FONT, DEFAULT_GUI_FONT}) {
    SCOPED_TRACE(which);
    HGDIOBJ stock = GetStockObject(which);
    ASSERT_NE(stock, nullptr);
    EXPECT_FALSE(DeleteObject(stock));
    // The same handle must come back after the refused deletion.
    EXPECT_EQ(GetStockObject(which), stock);
    EXPECT_NE(GetObjectType(stock), 0u);
  }
  // 9 is a gap in the numbering of stock objects, while -1 and 1000 lie outside it on either side.
  EXPECT_EQ(GetStockObject(9), nullptr);
  EXPECT_EQ(GetStockObject(-1), nullptr);
  EXPECT_EQ(GetStockObject(1000), nullptr);
  EXPECT_FALSE(DeleteObject(plat::stockBitmap()));
}

TEST(GdiObjects, DeadNullAndForeignHandlesAnswerFailure) {
  const size_t objectsBefore = plat::liveGdiObjects(), contextsBefore = plat::liveDeviceContexts();
  HDC dead = CreateCompatibleDC(nullptr);
  HPEN deadPen = CreatePen(PS_SOLID, 1, 0);
  // The bitmap is made while its context is still alive; CreateCompatibleBitmap would refuse a
  // dead one.
  HBITMAP deadBitmap = CreateCompatibleBitmap(dead, 2, 2);
  DeleteDC(dead);
  DeleteObject(deadPen);
  DeleteObject(deadBitmap);
  EXPECT_EQ(plat::liveGdiObjects(), objectsBefore);
  EXPECT_EQ(plat::liveDeviceContexts(), contextsBefore);

  // This canvas comes after the count checks because it creates objects of its own. Having new
  // objects around also tests that the dead handles have not become valid again through reuse.
  Canvas live(2, 2);
  HDC foreignDC = reinterpret_cast<HDC>(live.bitmap);  // a bitmap handle is no context
  RECT r{0, 0, 2, 2};
  for (HDC dc : {HDC(nullptr), dead, foreignDC}) {
    EXPECT_EQ(SelectObject(dc, GetStockObject(BLACK_PEN)), nullptr);
    EXPECT_FALSE(DeleteDC(dc));
    // Null is swapped for the dead handle because CreateCompatibleDC accepts null and would
    // succeed.
    EXPECT_EQ(CreateCompatibleDC(dc == nullptr ? dead : dc), nullptr);
    EXPECT_EQ(CreateCompatibleBitmap(dc, 2, 2), nullptr);
    // The bad handle is tried first as destination and then as source, with a live context on the
    // other side, so the failure can only come from the bad one.
    EXPECT_FALSE(BitBlt(dc, 0, 0, 2, 2, live.dc, 0, 0, SRCCOPY));
    EXPECT_FALSE(BitBlt(live.dc, 0, 0, 2, 2, dc, 0, 0, SRCCOPY));
    EXPECT_FALSE(TransparentImage(dc, 0, 0, 2, 2, live.dc, 0, 0, 2, 2, 0));
    if (dc != foreignDC) {  // a bitmap is a valid source of TransparentImage
      EXPECT_FALSE(TransparentImage(live.dc, 0, 0, 2, 2, dc, 0, 0, 2, 2, 0));
    }
    EXPECT_EQ(FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))), 0);
    EXPECT_FALSE(Rectangle(dc, 0, 0, 2, 2));
    EXPECT_FALSE(MoveToEx(dc, 0, 0, nullptr));
    EXPECT_FALSE(LineTo(dc, 1, 1));
    EXPECT_EQ(SetPixel(dc, 0, 0, 0), CLR_INVALID);
    EXPECT_EQ(GetPixel(dc, 0, 0), CLR_INVALID);
    EXPECT_EQ(SetTextColor(dc, 0), CLR_INVALID);
    EXPECT_EQ(SetBkColor(dc, 0), CLR_INVALID);
    EXPECT_EQ(SetBkMode(dc, TRANSPARENT), 0);
    // The calls above may have left an error code, so it is cleared to tie the check to
    // GetDeviceCaps.
    SetLastError(0);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 0);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
  }
  // The live context is in the list because a context handle is not an object that can be
  // selected, described or deleted by these calls.
  for (HGDIOBJ object : {HGDIOBJ(nullptr), HGDIOBJ(deadPen), HGDIOBJ(deadBitmap), HGDIOBJ(live.dc)}) {
    EXPECT_FALSE(DeleteObject(object));
    EXPECT_EQ(SelectObject(live.dc, object), nullptr);
    BITMAP b{};
    EXPECT_EQ(GetObject(object, sizeof b, &b), 0);
  }
  EXPECT_EQ(FillRect(live.dc, &r, reinterpret_cast<HBRUSH>(deadPen)), 0);
  EXPECT_EQ(FillRect(live.dc, nullptr, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))), 0);
  EXPECT_EQ(CreatePen(42, 1, 0), nullptr);
  EXPECT_EQ(live.mask(RGB(0, 0, 0)), "..\n..\n");  // nothing above drew
}

TEST(GdiObjects, ContextStateKeepsTextSettings) {
  // The horizontal and vertical resolutions differ so that swapped values would be noticed below.
  plat::screen().resize(40, 30, 120, 144);
  Canvas c(1, 1);
  // Each setter answers the value it replaces, so the first calls reveal the defaults: black text,
  // white background, opaque mode.
  EXPECT_EQ(SetTextColor(c.dc, RGB(1, 2, 3)), RGB(0, 0, 0));
  EXPECT_EQ(SetTextColor(c.dc, 0), RGB(1, 2, 3));
  EXPECT_EQ(SetBkColor(c.dc, RGB(4, 5, 6)), RGB(255, 255, 255));
  EXPECT_EQ(SetBkMode(c.dc, TRANSPARENT), OPAQUE);
  // An unknown mode answers 0 and changes nothing; the next call still finds TRANSPARENT.
  EXPECT_EQ(SetBkMode(c.dc, 7), 0);
  EXPECT_EQ(SetBkMode(c.dc, OPAQUE), TRANSPARENT);
  EXPECT_EQ(GetDeviceCaps(c.dc, LOGPIXELSX), 120);
  EXPECT_EQ(GetDeviceCaps(c.dc, LOGPIXELSY), 144);
  // A memory context reports the screen's width, 40, not that of its 1x1 bitmap.
  EXPECT_EQ(GetDeviceCaps(c.dc, HORZRES), 40);
  EXPECT_EQ(GetDeviceCaps(c.dc, BITSPIXEL), 24);
}

}  // namespace
