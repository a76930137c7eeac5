// Graphics: device contexts, bitmaps (DIB sections with the device's 24-bit bottom-up layout), pens,
// brushes, block copies, colour-keyed copies, lines, rectangles, fonts and text.
#pragma once

#include "platform/win_types.h"

// ---- Records -----------------------------------------------------------------------------------

#define BI_RGB 0L
#define DIB_RGB_COLORS 0

struct BITMAPINFOHEADER {
  DWORD biSize;
  LONG biWidth;
  LONG biHeight;  // positive: bottom-up rows
  WORD biPlanes;
  WORD biBitCount;
  DWORD biCompression;
  DWORD biSizeImage;
  LONG biXPelsPerMeter;
  LONG biYPelsPerMeter;
  DWORD biClrUsed;
  DWORD biClrImportant;
};
struct RGBQUAD {
  BYTE rgbBlue;
  BYTE rgbGreen;
  BYTE rgbRed;
  BYTE rgbReserved;
};
struct BITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  RGBQUAD bmiColors[1];
};
struct BITMAP {
  LONG bmType;
  LONG bmWidth;
  LONG bmHeight;
  LONG bmWidthBytes;
  WORD bmPlanes;
  WORD bmBitsPixel;
  LPVOID bmBits;
};

#define LF_FACESIZE 32
struct LOGFONT {
  LONG lfHeight;  // > 0: cell height in pixels; < 0: character height; 0: a default
  LONG lfWidth;
  LONG lfEscapement;
  LONG lfOrientation;
  LONG lfWeight;
  BYTE lfItalic;
  BYTE lfUnderline;
  BYTE lfStrikeOut;
  BYTE lfCharSet;
  BYTE lfOutPrecision;
  BYTE lfClipPrecision;
  BYTE lfQuality;
  BYTE lfPitchAndFamily;
  WCHAR lfFaceName[LF_FACESIZE];
};

struct TEXTMETRIC {
  LONG tmHeight;
  LONG tmAscent;
  LONG tmDescent;
  LONG tmInternalLeading;
  LONG tmExternalLeading;
  LONG tmAveCharWidth;
  LONG tmMaxCharWidth;
  LONG tmWeight;
};

// ---- Constants ---------------------------------------------------------------------------------

#define SRCCOPY 0x00CC0020UL
#define BLACKNESS 0x00000042UL
#define WHITENESS 0x00FF0062UL

#define WHITE_BRUSH 0
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
#define HOLLOW_BRUSH NULL_BRUSH
#define WHITE_PEN 6
#define BLACK_PEN 7
#define NULL_PEN 8
#define SYSTEM_FONT 13
#define DEFAULT_GUI_FONT 17

#define PS_SOLID 0
#define PS_DASH 1
#define PS_NULL 5

#define TRANSPARENT 1
#define OPAQUE 2

#define HORZRES 8
#define VERTRES 10
#define BITSPIXEL 12
#define LOGPIXELSX 88
#define LOGPIXELSY 90

#define OBJ_PEN 1
#define OBJ_BRUSH 2
#define OBJ_DC 3
#define OBJ_FONT 6
#define OBJ_BITMAP 7
#define OBJ_MEMDC 10

#define FW_NORMAL 400
#define FW_BOLD 700
#define ANSI_CHARSET 0
#define DEFAULT_CHARSET 1
#define RUSSIAN_CHARSET 204
#define DEFAULT_QUALITY 0
#define NONANTIALIASED_QUALITY 3
#define ANTIALIASED_QUALITY 4
#define CLEARTYPE_QUALITY 5

#define DT_TOP 0x00000000
#define DT_LEFT 0x00000000
#define DT_CENTER 0x00000001
#define DT_RIGHT 0x00000002
#define DT_VCENTER 0x00000004
#define DT_BOTTOM 0x00000008
#define DT_WORDBREAK 0x00000010
#define DT_SINGLELINE 0x00000020
#define DT_EXPANDTABS 0x00000040
#define DT_NOCLIP 0x00000100
#define DT_CALCRECT 0x00000400
#define DT_NOPREFIX 0x00000800
#define DT_END_ELLIPSIS 0x00008000
#define DT_WORD_ELLIPSIS 0x00040000

#define CLR_INVALID 0xFFFFFFFFUL

// ---- Device contexts ---------------------------------------------------------------------------

// A context for the window's client area (the whole screen for NULL), drawing into the screen clipped
// to the window, its ancestors and the top-level windows above it. NULL for a bad window.
HDC GetDC(HWND window);
// Gives back a context from GetDC. 1 on success, 0 otherwise.
int ReleaseDC(HWND window, HDC dc);
// A memory context with a 1x1 stock bitmap selected; dc NULL means compatible with the screen.
HDC CreateCompatibleDC(HDC dc);
// Deletes a memory context; the objects selected into it stay alive.
BOOL DeleteDC(HDC dc);
// Selects a bitmap, pen, brush or font; answers the previous object of that kind, NULL on failure
// (a bad handle, or a bitmap already selected into another context).
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
// Deletes a bitmap, pen, brush or font that is not selected anywhere; stock objects are not deleted.
BOOL DeleteObject(HGDIOBJ object);
HGDIOBJ GetStockObject(int which);
// For a bitmap: fills a BITMAP (size, stride in bytes, bits for a DIB section). Answers the bytes written.
int GetObject(HGDIOBJ object, int size, LPVOID out);
DWORD GetObjectType(HGDIOBJ object);
// LOGPIXELSX/Y, HORZRES, VERTRES, BITSPIXEL of the screen.
int GetDeviceCaps(HDC dc, int index);

// ---- Bitmaps -----------------------------------------------------------------------------------

// A bitmap of the screen's format (24-bit), contents black. NULL on failure or a size of 0 or less.
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
// A 24-bit BI_RGB DIB section: rows of ((width * 3 + 3) & ~3) bytes, bottom-up for a positive height,
// blue-green-red. *bits gets the pixel memory. Other formats and absurd sizes fail (NULL).
HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                         DWORD offset);

// ---- Drawing -----------------------------------------------------------------------------------

// Copies a rectangle between contexts (SRCCOPY, BLACKNESS, WHITENESS), clipped on every side.
BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy, DWORD rop);
// Copies a rectangle leaving the pixels of the key colour out; equal sizes only (no stretching).
BOOL TransparentImage(HDC dest, int x, int y, int width, int height, HANDLE source, int sx, int sy, int sw,
                      int sh, COLORREF transparent);
HPEN CreatePen(int style, int width, COLORREF color);
HBRUSH CreateSolidBrush(COLORREF color);
// Fills the rectangle (right and bottom exclusive) with the brush.
int FillRect(HDC dc, const RECT* rect, HBRUSH brush);
// Outline with the current pen, inside with the current brush.
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
BOOL MoveToEx(HDC dc, int x, int y, POINT* previous);
// A line from the current position to (x, y), the last point not drawn.
BOOL LineTo(HDC dc, int x, int y);
COLORREF SetPixel(HDC dc, int x, int y, COLORREF color);
COLORREF GetPixel(HDC dc, int x, int y);
COLORREF SetTextColor(HDC dc, COLORREF color);
COLORREF SetBkColor(HDC dc, COLORREF color);
int SetBkMode(HDC dc, int mode);
// Shows on the display what has been drawn on the screen since it last showed it, before returning,
// instead of when the message loop next waits. TRUE, also when nothing changed or there is no display.
BOOL GdiFlush();

// ---- Fonts and text ----------------------------------------------------------------------------

HFONT CreateFontIndirect(const LOGFONT* font);
// Draws or measures text in the rectangle with the DT_ flags; count -1 for NUL-terminated text.
// Answers the height of the text, 0 on failure.
int DrawText(HDC dc, LPCWSTR text, int count, RECT* rect, UINT format);
BOOL GetTextExtentPoint32(HDC dc, LPCWSTR text, int count, SIZE* size);
BOOL GetTextMetrics(HDC dc, TEXTMETRIC* metrics);
