// Parses any bytes as a content file and walks every query of the tree; the sanitizers do the checking.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "xml/xml_reader.h"

namespace {

size_t walk(const XmlNode& root) {
  size_t seen = 0;
  std::vector<XmlNode> pending{root};
  while (!pending.empty()) {
    XmlNode node = pending.back();
    pending.pop_back();
    const WCHAR* name = node.name();
    seen += name ? name[0] : 0;
    for (int i = 0; i < node.attributeCount(); ++i) {
      const XmlAttribute* a = node.attributeAt(i);
      seen += a->name[0] + (a->value ? a->value[0] : 0);
      seen += node.attribute(a->name) != nullptr;
    }
    for (int i = 0; i < node.textCount(); ++i) seen += node.text(i)[0];
    for (int i = 0; i < node.rawSectionCount(); ++i) seen += node.rawSection(i)->text[0];
    for (int i = 0; i < node.contentCount(); ++i) seen += node.contentAt(i).index;
    for (int i = 0; i < node.childCount(); ++i) pending.push_back(node.child(i));
    if (name) seen += !node.findChild(name).isEmpty();
  }
  return seen;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  XmlParseResult result;
  XmlNode tree = XmlReader::parseBuffer(data, size, &result);
  if (result.error != XmlErrorNone && result.error != XmlErrorUnclosedElement &&
      result.error != XmlErrorNoElement && !tree.isEmpty())
    __builtin_trap();  // a failed parse must yield the empty node
  // A held child must stay readable after the rest of the tree is gone.
  XmlNode child = tree.child(0);
  tree = XmlNode();
  walk(child);
  return 0;
}
