// The image cache: opens the image store once and hands out its pictures by id. A picture asked for
// several times is decoded once and shared; the cache counts its holders and deletes it when the last
// one gives it back. Holders draw and copy from the bitmaps but never delete them.
#pragma once

#include <vector>

#include "platform/win_gdi.h"
#include "platform/win_module.h"

class ImageCache {
 public:
  struct Entry {
    int id;
    HBITMAP bitmap;
    int count;  // at least 1 while the entry exists
  };

  // The single cache, created empty (no store, no entries) on the first call.
  static ImageCache* instance();
  // Closes and destroys the cache if it exists.
  static void destroyInstance();
  // Whether an instance exists: made by instance() and not destroyed since.
  static bool exists() { return instance_ != nullptr; }

  // Closes any open store, then opens the one at path (a device path); no store when it cannot be opened.
  void open(LPCWSTR path);
  // The bitmap for id, adding one reference; null when the store has no such picture (then the debug
  // line "No memory for load image!" is written and nothing is recorded).
  HBITMAP acquire(int id);
  // Removes one reference; the last deletes the bitmap. A bitmap the cache does not hold is ignored.
  void release(HBITMAP bitmap);
  // The open store, or null.
  HMODULE module() const { return store_; }
  // Deletes every bitmap whatever its count, forgets the entries and closes the store.
  void close();

  // The entries in the order of first loading.
  const std::vector<Entry>& entries() const { return entries_; }

 private:
  ImageCache() = default;
  ~ImageCache() { close(); }

  static ImageCache* instance_;  // null until the first instance()

  HMODULE store_ = nullptr;
  std::vector<Entry> entries_;
};
