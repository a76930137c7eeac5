// XmlNode: the shared handle to an element, its queries, and the release of elements.
#include <algorithm>
#include <memory>
#include <utility>

#include "platform/win_system.h"
#include "xml/xml_element.h"

namespace xml_detail {

// Starts a fresh block and abandons what was left of the previous one. Strings and elements
// already handed out stay where they are, because the vector moves only the owning pointers.
void XmlArena::newBlock(size_t atLeast) {
  size_t size = atLeast > nextBlock_ ? atLeast : nextBlock_;
  // Only the first block gets the full starting size. Later ones take an eighth of it but at least
  // 1 MB, so 64 MB is followed by blocks of 8 MB.
  if (blocks_.empty()) nextBlock_ = std::max(size_t{1} << 20, nextBlock_ / 8);
  blocks_.push_back(std::make_unique_for_overwrite<char[]>(size));
  next_ = blocks_.back().get();
  left_ = size;
}

// Walks the subtree with its own stack, so deep nesting cannot exhaust the call stack. No memory
// is freed here, as elements live in the document's arena.
void releaseElement(XmlElement* element) {
  if (--element->references != 0) return;
  std::vector<XmlElement*> dying{element};
  while (!dying.empty()) {
    XmlElement* e = dying.back();
    dying.pop_back();
    for (int i = 0; i < e->childCount; ++i) {
      XmlElement* child = e->children[i];
      // Cut even when the child survives through a handle, since its parent is no longer held. A
      // sole root element thus has no parent once the parser lets go of the top node.
      child->parent = nullptr;
      if (--child->references == 0) dying.push_back(child);
    }
  }
}

void releaseHandle(XmlElement* element) {
  XmlDocument* document = element->document;
  // The last handle frees the whole arena at once, so the element must not be touched afterwards.
  if (--document->handles == 0) {
    delete document;
    return;
  }
  releaseElement(element);
}

}  // namespace xml_detail

using xml_detail::XmlElement;

namespace {

// Exact match first: names are nearly always written alike, and it spares the case-folding compare.
bool sameNameIgnoringCase(const WCHAR* a, const WCHAR* b) {
  if (!a || !b) return false;
  const WCHAR* x = a;
  const WCHAR* y = b;
  while (*x && *x == *y) ++x, ++y;
  // Equal here means both strings ended together.
  if (*x == *y) return true;
  return _wcsicmp(a, b) == 0;
}

int startIndex(const int* position) {
  return position && *position > 0 ? *position : 0;
}

}  // namespace

// Raises two counts, the element's and the document's, and releaseHandle lowers them again.
XmlNode::XmlNode(XmlElement* element) noexcept : element_(element) {
  if (!element_) return;
  ++element_->references;
  ++element_->document->handles;
}
XmlNode::XmlNode(const XmlNode& other) noexcept : XmlNode(other.element_) {}
XmlNode::XmlNode(XmlNode&& other) noexcept : element_(other.element_) {
  other.element_ = nullptr;
}
// The by-value parameter carries the old element away and releases it on return, which also makes
// self-assignment work.
XmlNode& XmlNode::operator=(XmlNode other) noexcept {
  std::swap(element_, other.element_);
  return *this;
}
XmlNode::~XmlNode() {
  if (element_) xml_detail::releaseHandle(element_);
}

const WCHAR* XmlNode::name() const {
  return element_ ? element_->name : nullptr;
}
bool XmlNode::isDeclaration() const {
  return element_ && element_->isDeclaration;
}
XmlNode XmlNode::parent() const {
  return XmlNode(element_ ? element_->parent : nullptr);
}

int XmlNode::childCount() const {
  return element_ ? element_->childCount : 0;
}

XmlNode XmlNode::child(int index) const {
  if (!element_ || index < 0 || index >= element_->childCount) return XmlNode();
  return XmlNode(element_->children[index]);
}

XmlNode XmlNode::findChild(const WCHAR* name, int* position) const {
  for (int i = startIndex(position); i < childCount(); ++i) {
    if (!sameNameIgnoringCase(element_->children[i]->name, name)) continue;
    // Resume point for the next call: a match at index 2 stores 3. Without a match it stays
    // unchanged.
    if (position) *position = i + 1;
    return XmlNode(element_->children[i]);
  }
  return XmlNode();
}

int XmlNode::attributeCount() const {
  return element_ ? element_->attributeCount : 0;
}

const XmlAttribute* XmlNode::attributeAt(int index) const {
  if (index < 0 || index >= attributeCount()) return nullptr;
  return &element_->attributes[index];
}

// Null also comes back for an attribute written without a value. Only a found one moves *position.
const WCHAR* XmlNode::attribute(const WCHAR* name, int* position) const {
  for (int i = startIndex(position); i < attributeCount(); ++i) {
    if (!sameNameIgnoringCase(element_->attributes[i].name, name)) continue;
    if (position) *position = i + 1;
    return element_->attributes[i].value;
  }
  return nullptr;
}

int XmlNode::textCount() const {
  return element_ ? element_->textCount : 0;
}

const WCHAR* XmlNode::text(int index) const {
  if (index < 0 || index >= textCount()) return nullptr;
  return element_->texts[index];
}

int XmlNode::rawSectionCount() const {
  return element_ ? element_->rawSectionCount : 0;
}

const XmlRawSection* XmlNode::rawSection(int index) const {
  if (index < 0 || index >= rawSectionCount()) return nullptr;
  return &element_->rawSections[index];
}

int XmlNode::contentCount() const {
  return element_ ? element_->contentCount : 0;
}

XmlContentItem XmlNode::contentAt(int index) const {
  // Index -1 makes child() answer the empty node.
  if (index < 0 || index >= contentCount()) return {XmlContentKind::Child, -1};
  return element_->content[index];
}
