// A solid pen selected into a context for a scope: release (or the destructor) selects the previous
// pen back and deletes this one. Releasing twice is harmless.
#pragma once

#include "platform/win_gdi.h"

class ScopedPen {
 public:
  ScopedPen(HDC context, int penWidth, COLORREF colour);
  ~ScopedPen() { release(); }
  ScopedPen(const ScopedPen&) = delete;
  ScopedPen& operator=(const ScopedPen&) = delete;

  void release();
  HPEN pen() const { return pen_; }

 private:
  HPEN pen_ = nullptr;
  HGDIOBJ previousPen_ = nullptr;
  HDC drawContext_ = nullptr;
};
