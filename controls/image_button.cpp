/*
 * Composes a button's faces once and paints the fitting one with the window's text on it.
 * setImages needs the stored position, cuts the background there and sets the size; setRect
 * afterwards moves the window to both. The stylus handlers change the pressed flag and post to the
 * parent, and onPaint picks the face and, in the plain style, the caption's look from that flag.
 * The object owns the composed faces and deletes them on replacement and destruction.
 */
#include "controls/image_button.h"

#include <algorithm>
#include <string>

#include "controls/display_metrics.h"
#include "controls/draw_picture.h"
#include "controls/selected_bitmap.h"

namespace {

constexpr int kCaptionBuffer = 260;

struct CaptionStyle {
  LPCWSTR face;
  COLORREF colour;
  int32_t fontHeight;
  int32_t offset;
};

// Composes one face into a new bitmap: the background's part at (left, top), then the picture over it.
HBITMAP composeFace(HDC screen, HBITMAP picture, HBITMAP background, int left, int top, int width,
                    int height) {
  HBITMAP face = CreateCompatibleBitmap(screen, width, height);
  SelectedBitmap target(screen, face);
  // The background goes in first, so that it shows where the picture is magenta.
  if (background) {
    SelectedBitmap source(screen, background);
    BitBlt(target.dc(), 0, 0, width, height, source.dc(), left, top, SRCCOPY);
  }
  SelectedBitmap source(screen, picture);
  TransparentImage(target.dc(), 0, 0, width, height, source.dc(), 0, 0, width, height, kTransparentColour);
  return face;
}

}  // namespace

ImageButton::ImageButton()
    : textOffset(sy(2)), fontHeight(sy(10)), pressedTextOffset(sy(2)), pressedFontHeight(sy(10)) {
  width = sx(100);
  height = sy(20);
}

ImageButton::~ImageButton() {
  releaseFaces();
  destroyWindow();
}

void ImageButton::setPosition(int left, int top) {
  x = left;
  y = top;
}

void ImageButton::setRect(int, int, int, int) {
  SetWindowPos(window, HWND_TOP, x, y, width, height, SWP_NOZORDER);
}

void ImageButton::setImages(HBITMAP normalPicture, HBITMAP pressedPicture, HBITMAP background,
                            int backgroundOffsetY) {
  // Frees the faces of an earlier call and nulls both, so that a null pressedPicture leaves no old
  // pressed face behind.
  releaseFaces();
  BITMAP size{};
  GetObject(normalPicture, sizeof size, &size);
  width = size.bmWidth;
  height = size.bmHeight;
  HDC screen = GetDC(nullptr);
  int top = y + backgroundOffsetY;
  normalFace = composeFace(screen, normalPicture, background, x, top, width, height);
  if (pressedPicture) pressedFace = composeFace(screen, pressedPicture, background, x, top, width, height);
  ReleaseDC(nullptr, screen);
}

void ImageButton::setTextStyle(int offset, int fontCellHeight) {
  textOffset = offset;
  fontHeight = fontCellHeight;
}

void ImageButton::setPressedTextStyle(int offset, int fontCellHeight) {
  pressedTextOffset = offset;
  pressedFontHeight = fontCellHeight;
  // No method here sets this back, so later setTextStyle calls keep the plain style.
  plainStyle = 1;
}

void ImageButton::setCaption(LPCWSTR text) {
  SetWindowText(window, text);
  // A hidden button needs no repaint, since onPaint reads the text from the window each time.
  if (IsWindowVisible(window)) redraw();
}

void ImageButton::setPressed(int flag) {
  pressed = flag;
  redraw();
}

void ImageButton::releaseFaces() {
  if (pressedFace) DeleteObject(pressedFace);
  if (normalFace) DeleteObject(normalFace);
  pressedFace = nullptr;
  normalFace = nullptr;
}

int ImageButton::onStylusDown(int, int) {
  pressed = 1;
  PostMessage(GetParent(window), WM_BUTTONPRESSED, static_cast<WPARAM>(static_cast<uint32_t>(id)),
              reinterpret_cast<LPARAM>(window));
  redraw();
  return 1;
}

int ImageButton::onStylusUp(int, int) {
  // There is no repaint here: the pressed face stays until the next paint, for example through
  // setPressed(0).
  pressed = 0;
  // Only the low 16 bits of the id fit into this message, while WM_BUTTONPRESSED carries all 32.
  PostMessage(GetParent(window), WM_COMMAND, MAKEWPARAM(id, 0), 0);
  return 1;
}

int ImageButton::onPaint(HDC dc, PAINTSTRUCT*) {
  // Without a pressed picture the normal face serves both states.
  HBITMAP face = pressed == 1 && pressedFace ? pressedFace : normalFace;
  {
    SelectedBitmap faceContext(dc, face);
    BitBlt(dc, 0, 0, width, height, faceContext.dc(), 0, 0, SRCCOPY);
  }

  CaptionStyle style{captionFace(), RGB(57, 34, 26), fontHeight, textOffset};
  if (plainStyle) {
    style = pressed == 1
                ? CaptionStyle{captionFace(), RGB(236, 214, 177), pressedFontHeight, pressedTextOffset}
                : CaptionStyle{captionFace(), RGB(146, 125, 82), fontHeight, textOffset};
  }
  LOGFONT description{};
  description.lfHeight = style.fontHeight;
  description.lfCharSet = RUSSIAN_CHARSET;
  description.lfQuality = CLEARTYPE_QUALITY;
  // Copies no terminator; the zeroed LOGFONT supplies it.
  std::copy_n(style.face, std::char_traits<char16_t>::length(style.face), description.lfFaceName);
  HFONT font = CreateFontIndirect(&description);
  HGDIOBJ previousFont = SelectObject(dc, font);
  SetTextColor(dc, style.colour);
  SetBkMode(dc, TRANSPARENT);

  WCHAR caption[kCaptionBuffer] = {};
  // The size passed counts the terminator, so a caption is cut at 258 characters.
  GetWindowText(window, caption, kCaptionBuffer - 1);
  RECT area{0, sy(style.offset), width, height};
  DrawText(dc, caption, -1, &area, DT_CENTER | DT_WORDBREAK);

  // The font must leave the context before it is deleted.
  SelectObject(dc, previousFont);
  DeleteObject(font);
  return 0;
}
