// Limits of the XML reader. Content files are outside input: these bound what one parse may take.
#pragma once

#include <cstddef>

namespace xml_limits {

// Deepest element nesting a parse accepts (the nameless top node not counted). Deeper input yields the
// empty node with XmlErrorTooDeep. Content files nest three or four levels.
constexpr int kMaxDepth = 1024;

// Largest file or buffer a parse accepts, in bytes. Larger input yields the empty node with
// XmlErrorCannotDecode before anything is allocated for it.
constexpr size_t kMaxInputBytes = size_t{64} << 20;

// Most elements one parse builds. Each costs far more memory than its text (a "<a/>" of 4 characters
// takes over a hundred bytes of tree), so this bounds the tree of a file of tiny elements near 300 MB.
// More yields the empty node with XmlErrorCannotDecode. The 10 MB events file has about 350,000.
constexpr size_t kMaxElements = size_t{1} << 21;

// Most attributes, raw sections (comments, CDATA, processing instructions, DOCTYPE) and text runs one
// parse stores, all counted together. Each takes some tens of bytes of tree whatever its length (a value-
// less attribute " a" or an empty comment "<!---->" only a few characters of text), so this bounds them
// near 200 MB. More yields the empty node with XmlErrorCannotDecode. Content files hold a few per
// element.
constexpr size_t kMaxItems = size_t{1} << 22;

}  // namespace xml_limits
