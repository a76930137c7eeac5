// A picture of the image cache held for one scope: acquired on construction, released on destruction.
#pragma once

#include "platform/win_gdi.h"

class CachedPicture {
 public:
  explicit CachedPicture(int id);
  ~CachedPicture();
  CachedPicture(const CachedPicture&) = delete;
  CachedPicture& operator=(const CachedPicture&) = delete;

  // Null when the store has no such picture; the sizes are then 0.
  HBITMAP bitmap() const { return bitmap_; }
  int width() const { return width_; }
  int height() const { return height_; }
  // Keeps the picture acquired past this scope (for holders that keep it for the whole run).
  HBITMAP keep();

 private:
  HBITMAP bitmap_;
  int width_ = 0, height_ = 0;
};
