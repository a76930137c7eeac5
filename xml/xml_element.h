// The reader's tree inside: elements and their strings live in one arena per parsed document. Each
// element counts the handles and the parent entry that hold it; the document counts its live elements
// and frees the arena with the last one, so a detached child keeps its strings valid.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "xml/xml_reader.h"

namespace xml_detail {

// Bump allocator in blocks, freed as a whole. The first block is sized to the text, which the copied
// strings never exceed; pages of it that are not needed are never touched.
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

 private:
  static constexpr size_t kAlign = alignof(std::max_align_t) < 8 ? alignof(std::max_align_t) : 8;
  void newBlock(size_t atLeast);
  std::vector<std::unique_ptr<char[]>> blocks_;
  char* next_ = nullptr;
  size_t left_ = 0;
  size_t nextBlock_;
};

struct XmlDocument {
  explicit XmlDocument(size_t textLength) : arena(textLength * sizeof(WCHAR) + 4096) {}
  XmlArena arena;
  size_t liveElements = 0;
};

// All arrays are in the document's arena, exactly sized when the element was closed.
struct XmlElement {
  size_t references;
  XmlDocument* document;
  const WCHAR* name;  // NUL-terminated; null for the nameless top node
  size_t nameLength;
  XmlElement* parent;
  bool isDeclaration;
  int line;  // where the element's "<" stands, 1-based; 0 for the nameless top node
  int column;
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

// Drops one reference; the last one releases the element and, through their parent entries, its children
// (without recursion, so any depth is safe).
void releaseElement(XmlElement* element);

}  // namespace xml_detail
