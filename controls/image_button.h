// ImageButton: a picture with a caption drawn on it. Its faces are composed once, when the pictures
// are set: the part of the screen's background under the button with the button picture over it,
// magenta left out. A press posts WM_BUTTONPRESSED to the parent of the moment, a release WM_COMMAND.
#pragma once

#include <cstdint>

#include "controls/custom_control.h"

// Posted on stylus-down: wParam the button's id, lParam its window.
#define WM_BUTTONPRESSED (WM_USER + 531)

// The faces captions are drawn in: the decorative one, and the plain one of the day buttons.
constexpr const char16_t* kDecorativeCaptionFace = u"AcademyACTT";
constexpr const char16_t* kPlainCaptionFace = u"Tahoma";

class ImageButton : public CustomControl {
 public:
  ImageButton();
  ~ImageButton();

  int onPaint(HDC dc, PAINTSTRUCT* paintInfo) override;
  int onStylusDown(int x, int y) override;
  int onStylusUp(int x, int y) override;
  // Moves the window to the stored position and size, whatever the arguments; the z-order stays.
  void setRect(int left, int top, int right, int bottom) override;

  // Stores the position; the window moves at setRect.
  void setPosition(int left, int top);
  // Composes the faces and takes the button's size from normalPicture. The background is cut at the
  // button's place, moved down by backgroundOffsetY. The pictures stay the caller's; pressedPicture and
  // background may be null, and a null normalPicture gives a 0 x 0 button.
  void setImages(HBITMAP normalPicture, HBITMAP pressedPicture, HBITMAP background, int backgroundOffsetY);
  // The caption's distance from the top (96-dpi units) and font cell height (pixels).
  void setTextStyle(int offset, int fontCellHeight);
  // The same while pressed; switches the button to the plain caption style.
  void setPressedTextStyle(int offset, int fontCellHeight);
  // Sets the window text and repaints when the button is visible.
  void setCaption(LPCWSTR text);
  // Draws the button pressed or not, repainting whether or not the state changed.
  void setPressed(int flag);
  // Deletes both faces.
  void releaseFaces();
  // The face the caption is drawn in, pressed or not.
  const char16_t* captionFace() const { return plainStyle ? kPlainCaptionFace : kDecorativeCaptionFace; }

  int32_t pressed = 0;
  HBITMAP normalFace = nullptr;
  HBITMAP pressedFace = nullptr;
  int32_t textOffset;
  int32_t fontHeight;
  uint8_t plainStyle = 0;
  int32_t pressedTextOffset;
  int32_t pressedFontHeight;
};
