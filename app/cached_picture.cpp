/*
 * Pairs one acquire with one release and reads the bitmap's size once; keep empties the handle, so
 * the destructor then releases nothing.
 */
#include "app/cached_picture.h"

#include "content/image_cache.h"

CachedPicture::CachedPicture(int id) : bitmap_(ImageCache::instance()->acquire(id)) {
  BITMAP description{};
  if (bitmap_ && GetObject(bitmap_, sizeof description, &description)) {
    width_ = description.bmWidth;
    height_ = description.bmHeight;
  }
}

CachedPicture::~CachedPicture() {
  if (bitmap_) ImageCache::instance()->release(bitmap_);
}

HBITMAP CachedPicture::keep() {
  HBITMAP kept = bitmap_;
  bitmap_ = nullptr;
  return kept;
}
