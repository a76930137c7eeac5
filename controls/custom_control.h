// CustomControl: the base of every owner-drawn control. All controls' windows belong to the one window
// class "xelCustomControl", whose procedure forwards paint, stylus and key messages to the object whose
// address the window keeps in its user-data slot. The class is registered once per process.
#pragma once

#include <cstdint>

#include "platform/win_gdi.h"
#include "platform/win_window.h"

class CustomControl {
 public:
  CustomControl() = default;
  // Not virtual: controls are never destroyed through a base reference. Destroys the window if it
  // still exists.
  ~CustomControl();
  CustomControl(const CustomControl&) = delete;
  CustomControl& operator=(const CustomControl&) = delete;

  // The six operations, in this order in every control. The handlers' answers are read by nobody.
  virtual int onPaint(HDC dc, PAINTSTRUCT* paintInfo);
  virtual int onStylusDown(int x, int y);
  virtual int onStylusUp(int x, int y);
  virtual int onStylusMove(WPARAM keys, int x, int y);
  virtual int onKeyUp(WPARAM virtualKey);
  // Places the control at (left, top) in its parent, sized to the rectangle, first among its siblings.
  virtual void setRect(int left, int top, int right, int bottom);

  // Creates the window of the control at (0, 0) of the parent with the control's size, and binds the
  // object to it. caption null gives the window text "xelCustomControl". A failed creation leaves
  // window null.
  void create(LPCWSTR caption, HWND parent, HINSTANCE instance, int32_t id, DWORD style);
  // Repaints the whole control now.
  void redraw();
  // Destroys the window if there is one; window is null afterwards.
  void destroyWindow();

  // The atom of the controls' window class; 0 until the first create registers it.
  static uint32_t classAtom();
  // Makes the next create register the class again, for a device started anew in the same process.
  static void forgetClass();

  HWND window = nullptr;
  HWND parent = nullptr;
  HINSTANCE instance = nullptr;
  int32_t id = 0;
  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 100;
  int32_t height = 100;
};

// The window procedure of the class "xelCustomControl".
LRESULT CALLBACK CustomControlProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
