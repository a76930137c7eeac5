// Parses any bytes as a content file and walks every query of the tree; the sanitizers do the checking.
// The vector UTF-8 decoders must also decode the bytes as the scalar path does.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "xml/xml_encodings.h"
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

template <bool kStopAtAmp>
void checkUtf8Blocks(const uint8_t* data, size_t size) {
  using xml_detail::Utf8Units;
  std::vector<char16_t> scalar(size), vector(size);
  xml_detail::Converted expected = Utf8Units::run<kStopAtAmp>(data, size, scalar.data(), nullptr);
  for (xml_detail::Utf8Simd kind : {xml_detail::Utf8Simd::Ssse3, xml_detail::Utf8Simd::Avx2}) {
    xml_detail::Utf8Blocks blocks = xml_detail::utf8Blocks(kind);
    if (!blocks) continue;
    xml_detail::Converted got = Utf8Units::run<kStopAtAmp>(data, size, vector.data(), blocks);
    if (got.read != expected.read || got.written != expected.written ||
        std::memcmp(vector.data(), scalar.data(), got.written * sizeof(char16_t)) != 0)
      __builtin_trap();
  }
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
  checkUtf8Blocks<false>(data, size);
  checkUtf8Blocks<true>(data, size);
  return 0;
}
