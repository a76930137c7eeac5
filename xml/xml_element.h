// The reader's tree inside: elements and their strings live in one arena per parsed document. Each
// element counts the handles and the parent entry that hold it; the document counts its live elements
// and frees the arena with the last one, so a detached child keeps its strings valid.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "xml/xml_reader.h"

namespace xml_detail {

// Bump allocator in blocks that double up to a few megabytes; freed as a whole.
class XmlArena {
 public:
  // Uninitialised room for count objects of T.
  template <class T>
  T* allocate(size_t count) {
    return static_cast<T*>(allocateBytes(count * sizeof(T), alignof(T)));
  }

 private:
  void* allocateBytes(size_t bytes, size_t align);
  std::vector<std::unique_ptr<char[]>> blocks_;
  char* next_ = nullptr;
  size_t left_ = 0;
  size_t nextBlock_ = size_t{16} << 10;
};

struct XmlDocument {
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
