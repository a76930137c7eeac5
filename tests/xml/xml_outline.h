// A compact picture of a parsed tree for the XML tests: name[attr=value,...]{"text"|child|#raw...} in
// content order.
#pragma once

#include <string>

#include "xml/xml_reader.h"

// Draws a node and, by recursion, its whole subtree as one string, so that a test can compare a
// parsed tree with a literal; each content item is fetched by its kind and its index within that
// kind.
inline std::u16string outline(const XmlNode& node) {
  if (node.isEmpty()) return u"(empty)";
  std::u16string out = node.name() ? node.name() : u"(top)";
  if (node.isDeclaration()) out = u"?" + out;
  if (node.attributeCount() > 0) {
    out += u"[";
    for (int i = 0; i < node.attributeCount(); ++i) {
      if (i) out += u",";
      out += node.attributeAt(i)->name;
      // A null value prints the name alone, an empty one the name and "=".
      if (node.attributeAt(i)->value) out += u"=" + std::u16string(node.attributeAt(i)->value);
    }
    out += u"]";
  }
  // Without content there are no braces.
  if (node.contentCount() == 0) return out;
  out += u"{";
  for (int i = 0; i < node.contentCount(); ++i) {
    if (i) out += u"|";
    XmlContentItem item = node.contentAt(i);
    if (item.kind == XmlContentKind::Child) out += outline(node.child(item.index));
    if (item.kind == XmlContentKind::Text) out += u"\"" + std::u16string(node.text(item.index)) + u"\"";
    if (item.kind == XmlContentKind::RawSection) {
      const XmlRawSection* raw = node.rawSection(item.index);
      out += u"#" + std::u16string(raw->openMark) + raw->text + raw->closeMark;
    }
  }
  return out + u"}";
}
