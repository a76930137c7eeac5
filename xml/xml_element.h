// The reader's tree inside: elements and their strings live in one arena per parsed document. Each
// element counts the handles and the parent entry that hold it; the document counts the handles to any
// of its elements and frees the arena, at once, with the last one, so a detached child keeps its
// strings valid and freeing a tree never walks it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "xml/xml_reader.h"

namespace xml_detail {

// Bump allocator in blocks, freed as a whole. The first block is sized from the input; later ones are
// an eighth of it, at least 1 MiB.
class XmlArena {
 public:
  explicit XmlArena(size_t firstBlock) : nextBlock_(firstBlock) {}

  // Uninitialised room for count objects of T; null for none.
  template <class T>
  T* allocate(size_t count) {
    static_assert(alignof(T) <= kAlign);
    if (count == 0) return nullptr;
    size_t bytes = (count * sizeof(T) + kAlign - 1) & ~(kAlign - 1);
    if (bytes > left_) newBlock(bytes);
    void* out = next_;
    next_ += bytes;
    left_ -= bytes;
    return static_cast<T*>(out);
  }

  // Gives back the unused end of the last allocation, made for count objects of which used are kept.
  template <class T>
  void shrinkLast(T* last, size_t count, size_t used) {
    size_t bytes = (count * sizeof(T) + kAlign - 1) & ~(kAlign - 1);
    if (reinterpret_cast<char*>(last) + bytes != next_) return;
    size_t keep = (used * sizeof(T) + kAlign - 1) & ~(kAlign - 1);
    next_ -= bytes - keep;
    left_ += bytes - keep;
  }

 private:
  static constexpr size_t kAlign = alignof(std::max_align_t) < 8 ? alignof(std::max_align_t) : 8;
  void newBlock(size_t atLeast);
  std::vector<std::unique_ptr<char[]>> blocks_;
  char* next_ = nullptr;
  size_t left_ = 0;
  size_t nextBlock_;
};

struct XmlDocument {
  explicit XmlDocument(size_t inputBytes) : arena(inputBytes + 4096) {}
  XmlArena arena;
  size_t elements = 0;  // built so far, against the limit
  size_t handles = 0;   // XmlNode handles to any element
};

// All arrays are in the document's arena, exactly sized when the element was closed.
struct XmlElement {
  size_t references;
  XmlDocument* document;
  const WCHAR* name;  // NUL-terminated; null for the nameless top node
  size_t nameLength;
  XmlElement* parent;
  bool isDeclaration;
  int childCount;
  int textCount;
  int rawSectionCount;
  int attributeCount;
  int contentCount;
  XmlElement** children;
  const WCHAR** texts;
  XmlRawSection* rawSections;
  XmlAttribute* attributes;
  XmlContentItem* content;
};

// Drops one reference; the last one detaches the element's children, and those left without reference
// in turn (without recursion, so any depth is safe). Memory stays with the document.
void releaseElement(XmlElement* element);
// Drops one handle: the document's last frees it whole, else the element's reference goes.
void releaseHandle(XmlElement* element);

}  // namespace xml_detail
