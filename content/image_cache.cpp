/*
 * Shares loaded pictures through a list of counted entries, which acquire searches by id and
 * release by bitmap handle. Both open and destroyInstance go through close, so no entry outlives
 * its store.
 */
#include "content/image_cache.h"

#include "platform/win_system.h"

ImageCache* ImageCache::instance_ = nullptr;

ImageCache* ImageCache::instance() {
  if (!instance_) instance_ = new ImageCache();
  return instance_;
}

void ImageCache::destroyInstance() {
  delete instance_;
  instance_ = nullptr;
}

void ImageCache::open(LPCWSTR path) {
  close();
  store_ = path ? LoadLibrary(path) : nullptr;
}

HBITMAP ImageCache::acquire(int id) {
  for (Entry& e : entries_) {
    if (e.id != id) continue;
    ++e.count;
    return e.bitmap;
  }
  // Without a store there is nothing to load; a null module would mean the executable's resources.
  HBITMAP bitmap =
      (store_ && id >= 0 && id <= 0xFFFF) ? SHLoadImageResource(store_, static_cast<UINT>(id)) : nullptr;
  if (!bitmap) {
    OutputDebugString(u"No memory for load image!\r\n");
    return nullptr;
  }
  entries_.push_back(Entry{id, bitmap, 1});
  return bitmap;
}

void ImageCache::release(HBITMAP bitmap) {
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].bitmap != bitmap) continue;
    // With a count of 2, the first release leaves 1 and returns; the second reaches 0 and deletes
    // the bitmap.
    if (--entries_[i].count > 0) return;
    entries_.erase(entries_.begin() + static_cast<ptrdiff_t>(i));
    DeleteObject(bitmap);
    return;
  }
}

void ImageCache::close() {
  // Handles still held outside become invalid here, so holders must stop using them first.
  for (const Entry& e : entries_) DeleteObject(e.bitmap);
  entries_.clear();
  if (store_) FreeLibrary(store_);
  store_ = nullptr;
}
