// The reader against pugixml, libxml2 and expat, in one run on the same bytes: two ~10 MB inputs
// (paragraph-long texts in the events layout, and many small elements), each in UTF-8 with its mark and
// in UTF-16LE. Every parse runs with memory reused from the last iteration and with fresh memory (the
// heap handed back to the system before each parse, as at start-up). Freeing is timed apart, the peak
// heap of one parse is counted, and the catalogue load is set against pugixml building the same records.
// The events layout with Cyrillic-heavy texts (events-cyrillic/utf8) sets parseBuffer against pugixml's
// DOM, and its strings copied out as UTF-16, where most of the work is decoding two-byte UTF-8.
#include <benchmark/benchmark.h>
#include <expat.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <malloc.h>

#include <strings.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "bench/xml/bench_inputs.h"
#include "content/event_catalog.h"
#include "xml/xml_reader.h"

// ---- Counting the heap -----------------------------------------------------------------------

namespace {

// Bytes held now and the highest value reached, updated only while on is set. There is no locking,
// so counted code has to run on one thread.
struct HeapCount {
  bool on = false;
  size_t now = 0;
  size_t peak = 0;
};
// Its initial values are constants, so it is ready before any constructor of a global object can
// call the operator new below.
HeapCount heap;

// A request for zero bytes becomes one, because operator new must not return null for it. The
// count uses the block's usable size rather than the size asked for, since countedFree can find
// out that same number again from the pointer alone.
void* countedMalloc(size_t size) {
  void* p = std::malloc(size ? size : 1);
  if (p && heap.on) {
    heap.now += malloc_usable_size(p);
    if (heap.now > heap.peak) heap.peak = heap.now;
  }
  return p;
}

void countedFree(void* p) {
  // A block taken before counting began may be freed while it is on. The min stops the unsigned
  // count at 0: with 100 bytes counted, freeing an older block of 4096 gives 0 instead of wrapping
  // to a huge peak.
  if (p && heap.on) heap.now -= std::min(heap.now, malloc_usable_size(p));
  std::free(p);
}

}  // namespace

// Replacing the global operators brings the C++ allocations of the whole program under the count.
// Code that calls malloc directly is not counted, which is why pugixml is given the counting
// functions separately at registration, and why peak rows exist only for the reader and pugixml.
void* operator new(size_t size) {
  if (void* p = countedMalloc(size)) return p;
  throw std::bad_alloc();
}
void* operator new[](size_t size) {
  return operator new(size);
}
void* operator new(size_t size, const std::nothrow_t&) noexcept {
  return countedMalloc(size);
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept {
  return countedMalloc(size);
}
void operator delete(void* p) noexcept {
  countedFree(p);
}
void operator delete[](void* p) noexcept {
  countedFree(p);
}
// The size the compiler passes is not needed: countedFree asks the allocator, which keeps both
// sides of the count in the same unit.
void operator delete(void* p, size_t) noexcept {
  countedFree(p);
}
void operator delete[](void* p, size_t) noexcept {
  countedFree(p);
}

namespace {

using bench_inputs::Input;

// ---- Conversions the peers need --------------------------------------------------------------

// UTF-8 to UTF-16 onto out, ASCII a byte at a time without branches beyond the lead byte.
void appendUtf16(std::vector<char16_t>& out, const char* text) {
  // Each lead byte's branch tests the following bytes for zero from left to right, so a sequence
  // cut short never reads past the terminator; it yields U+FFFD and moves on by one byte.
  // Continuation bytes are not checked otherwise. For example D0 9F gives (0x10 << 6) | 0x1F =
  // U+041F.
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  while (unsigned c = *p) {
    if (c < 0x80) {
      out.push_back(static_cast<char16_t>(c));
      p += 1;
    } else if (c < 0xE0 && p[1]) {
      out.push_back(static_cast<char16_t>((c & 31) << 6 | (p[1] & 63)));
      p += 2;
    } else if (c < 0xF0 && p[1] && p[2]) {
      out.push_back(static_cast<char16_t>((c & 15) << 12 | (p[1] & 63) << 6 | (p[2] & 63)));
      p += 3;
    } else if (p[1] && p[2] && p[3]) {
      unsigned cp = (c & 7) << 18 | (p[1] & 63) << 12 | (p[2] & 63) << 6 | (p[3] & 63);
      // 0xD7C0 is 0xD800 less 0x40, which takes off the 0x10000 offset in the same addition.
      // U+1F600 gives 0xD7C0 + 0x7D = 0xD83D, then 0xDC00 | 0x200 = 0xDE00.
      out.push_back(static_cast<char16_t>(0xD7C0 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 | (cp & 0x3FF)));
      p += 4;
    } else {
      out.push_back(0xFFFD);
      p += 1;
    }
  }
  // The zero is written for an empty string too, so strings laid one after another in the same
  // buffer stay separate.
  out.push_back(0);
}

std::u16string utf16(const char* text) {
  std::vector<char16_t> units;
  appendUtf16(units, text);
  // Leaves out the closing zero. appendUtf16 always writes it, so size() - 1 cannot go below 0.
  return std::u16string(units.data(), units.size() - 1);
}

// ---- What each parser builds -----------------------------------------------------------------

// pugixml's tree with every name, value and text copied into one UTF-16 buffer.
struct PugiWide {
  std::unique_ptr<pugi::xml_document> doc;
  std::vector<char16_t> strings;
};

// Walks the tree with its own stack, so depth costs heap rather than call stack. Children are
// pushed last to first and therefore popped in document order.
void copyStrings(const pugi::xml_node& root, std::vector<char16_t>& out) {
  std::vector<pugi::xml_node> pending{root};
  while (!pending.empty()) {
    pugi::xml_node node = pending.back();
    pending.pop_back();
    if (node.type() == pugi::node_element) {
      appendUtf16(out, node.name());
      for (const pugi::xml_attribute& a : node.attributes()) {
        appendUtf16(out, a.name());
        appendUtf16(out, a.value());
      }
    } else if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) {
      appendUtf16(out, node.value());
    }
    for (pugi::xml_node child = node.last_child(); child; child = child.previous_sibling())
      pending.push_back(child);
  }
}

// The tree expat builds: UTF-16 names, attributes and trimmed texts.
struct PeerNode {
  // Texts and children sit in separate lists, so how they were interleaved in the document is not
  // kept.
  std::u16string name;
  std::vector<std::pair<std::u16string, std::u16string>> attributes;
  std::vector<std::u16string> texts;
  std::vector<std::unique_ptr<PeerNode>> children;
};

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Collects expat's callbacks into a tree. open holds the chain of elements not yet closed,
// innermost last, as plain pointers; the nodes are owned through root and stay where they are when
// a children vector grows, so the pointers remain valid.
struct ExpatBuilder {
  std::unique_ptr<PeerNode> root;
  std::vector<PeerNode*> open;
  std::string text;

  // Gives the text gathered so far, trimmed, to the innermost open element; a blank run adds
  // nothing. For "  ab" followed by a space and a line feed, b is 2 and e is 4. Setting text[e] to
  // zero ends the string for utf16, and is allowed even when e equals the size.
  void flush() {
    size_t b = 0, e = text.size();
    while (b < e && isBlank(text[b])) ++b;
    while (e > b && isBlank(text[e - 1])) --e;
    if (e > b && !open.empty()) {
      text[e] = 0;
      open.back()->texts.push_back(utf16(text.c_str() + b));
    }
    text.clear();
  }
  static void onStart(void* data, const XML_Char* name, const XML_Char** attributes) {
    auto& b = *static_cast<ExpatBuilder*>(data);
    // The text before a child belongs to its parent, so it must be flushed before the new node
    // goes on the stack.
    b.flush();
    auto node = std::make_unique<PeerNode>();
    node->name = utf16(name);
    // expat passes names and values in turn, closed by a null pointer, hence the step of two.
    for (const XML_Char** a = attributes; *a; a += 2) node->attributes.emplace_back(utf16(a[0]), utf16(a[1]));
    PeerNode* raw = node.get();
    if (b.open.empty())
      b.root = std::move(node);
    else
      b.open.back()->children.push_back(std::move(node));
    b.open.push_back(raw);
  }
  static void onEnd(void* data, const XML_Char*) {
    auto& b = *static_cast<ExpatBuilder*>(data);
    // Flush before the pop, or the element's last text would go to its parent.
    b.flush();
    b.open.pop_back();
  }
  // expat may hand over one text in several pieces, so they are joined here and converted only at
  // the next tag.
  static void onText(void* data, const XML_Char* s, int n) {
    static_cast<ExpatBuilder*>(data)->text.append(s, n);
  }
};

// Freeing a tree that expat built, one node at a time (no recursion, whatever the depth).
void freePeerTree(std::unique_ptr<PeerNode> root) {
  std::vector<std::unique_ptr<PeerNode>> dying;
  if (root) dying.push_back(std::move(root));
  while (!dying.empty()) {
    std::unique_ptr<PeerNode> node = std::move(dying.back());
    dying.pop_back();
    for (auto& child : node->children) dying.push_back(std::move(child));
  }
}

// Routes each way of letting go of the tree through freePeerTree. A moved-from tree has a null
// root, which freePeerTree accepts.
struct ExpatTree {
  std::unique_ptr<PeerNode> root;
  ExpatTree() = default;
  ExpatTree(ExpatTree&&) = default;
  ExpatTree& operator=(ExpatTree&& other) {
    freePeerTree(std::move(root));
    root = std::move(other.root);
    return *this;
  }
  ~ExpatTree() { freePeerTree(std::move(root)); }
};

struct LibxmlFree {
  void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
using LibxmlTree = std::unique_ptr<xmlDoc, LibxmlFree>;

// ---- The parses ------------------------------------------------------------------------------

XmlNode readerBuffer(benchmark::State& state, const Input& input) {
  XmlParseResult result;
  XmlNode tree = XmlReader::parseBuffer(input.bytes.data(), input.bytes.size(), &result);
  if (result.error != XmlErrorNone) state.SkipWithError("parse failed");
  return tree;
}

XmlNode readerFile(benchmark::State& state, const Input& input) {
  XmlParseResult result;
  XmlNode tree = XmlReader::parseFile(input.path.c_str(), &result);
  if (result.error != XmlErrorNone) state.SkipWithError("parse failed");
  return tree;
}

std::unique_ptr<pugi::xml_document> pugiBuffer(benchmark::State& state, const Input& input) {
  auto doc = std::make_unique<pugi::xml_document>();
  // load_buffer parses a copy of its own and leaves the input untouched, so the same bytes serve
  // every iteration. The encoding is detected from the data.
  if (!doc->load_buffer(input.bytes.data(), input.bytes.size())) state.SkipWithError("parse failed");
  return doc;
}

std::unique_ptr<pugi::xml_document> pugiFile(benchmark::State& state, const Input& input) {
  auto doc = std::make_unique<pugi::xml_document>();
  if (!doc->load_file(plat::hostPath(input.path).c_str())) state.SkipWithError("parse failed");
  return doc;
}

PugiWide pugiWide(benchmark::State& state, const Input& input) {
  PugiWide out{pugiBuffer(state, input), {}};
  // One unit per input byte is reserved, so that growing the buffer does not add to the time:
  // UTF-8 text never needs more units than it has bytes.
  out.strings.reserve(input.bytes.size());
  copyStrings(out.doc->document_element(), out.strings);
  return out;
}

LibxmlTree libxml(benchmark::State& state, const Input& input) {
  // No encoding is named, so libxml2 finds it from the byte order mark. "input.xml" is only a name
  // for the document; nothing is opened under it.
  LibxmlTree doc(xmlReadMemory(input.bytes.data(), static_cast<int>(input.bytes.size()), "input.xml", nullptr,
                               XML_PARSE_NONET));
  if (!doc) state.SkipWithError("parse failed");
  return doc;
}

ExpatTree expat(benchmark::State& state, const Input& input) {
  ExpatBuilder builder;
  XML_Parser parser = XML_ParserCreate(nullptr);
  XML_SetUserData(parser, &builder);
  XML_SetElementHandler(parser, ExpatBuilder::onStart, ExpatBuilder::onEnd);
  XML_SetCharacterDataHandler(parser, ExpatBuilder::onText);
  // The last argument, 1, says that this is the whole input, so expat also reports a document that
  // ends too early.
  if (XML_Parse(parser, input.bytes.data(), static_cast<int>(input.bytes.size()), 1) != XML_STATUS_OK)
    state.SkipWithError("parse failed");
  XML_ParserFree(parser);
  ExpatTree tree;
  tree.root = std::move(builder.root);
  return tree;
}

// ---- Timing ----------------------------------------------------------------------------------

// Hands every free page back to the system, the block the reader keeps for its next parse included.
void handBackHeap() {
  // The reader's block has to be freed first, because malloc_trim can return only memory that is
  // already free.
  XmlReader::releaseMemory();
  malloc_trim(0);
}

enum class Memory { Reused, Fresh };

// Times parse alone: what it built is freed outside the timing, and for fresh memory the heap is then
// handed back to the system, so that the next parse touches new pages as at start-up.
template <class Parse>
void timeParse(benchmark::State& state, const Input& input, Memory memory, Parse parse) {
  handBackHeap();
  for (auto _ : state) {
    auto built = parse(state, input);
    benchmark::DoNotOptimize(built);
    state.PauseTiming();
    // Assigning an empty value frees what was built. A parse passed in here must therefore return
    // a type that can be default-constructed and moved.
    built = decltype(built)();
    if (memory == Memory::Fresh) handBackHeap();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * input.bytes.size()));
}

// Times freeing alone, over a fixed number of parses: freeing may be far quicker than the parse.
template <class Parse>
void timeFree(benchmark::State& state, const Input& input, Parse parse) {
  for (auto _ : state) {
    state.PauseTiming();
    auto built = parse(state, input);
    state.ResumeTiming();
    built = decltype(built)();
    benchmark::DoNotOptimize(built);
  }
}

// The peak heap of one parse, the tree included, with the input's size beside it.
template <class Parse>
void countPeak(benchmark::State& state, const Input& input, Parse parse) {
  for (auto _ : state) {
    handBackHeap();  // so that the reader's kept block is counted as taken anew
    // Reset after handBackHeap, so that freeing older blocks does not enter the new count.
    heap = HeapCount{true, 0, 0};
    {
      // The inner block ends the tree's life while counting is still on. The peak has been
      // recorded by then and freeing cannot lower it. With more than one iteration, the counters
      // below would show the last one.
      auto built = parse(state, input);
      benchmark::DoNotOptimize(built);
    }
    heap.on = false;
  }
  state.counters["peak_MiB"] = static_cast<double>(heap.peak) / (1 << 20);
  state.counters["input_MiB"] = static_cast<double>(input.bytes.size()) / (1 << 20);
  state.counters["peak_per_input"] = static_cast<double>(heap.peak) / input.bytes.size();
}

// ---- The catalogue and its peer --------------------------------------------------------------

// pugixml building the catalogue's records by the same rules: names ignoring letter case, first
// text run trimmed, decimal integers and the time range scanned.
struct PugiCatalog {
  std::vector<Place> places;
  std::vector<Event> events;
};

// Returns an empty node when there is no match. pugixml lets an empty node be searched like any
// other, so lookups can be chained without checks and a missing element simply yields no text or
// attribute.
pugi::xml_node childNamed(const pugi::xml_node& node, const char* name) {
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
    if (child.type() == pugi::node_element && strcasecmp(child.name(), name) == 0) return child;
  return {};
}

const char* attributeNamed(const pugi::xml_node& node, const char* name) {
  for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute())
    if (strcasecmp(a.name(), name) == 0) return a.value();
  return nullptr;
}

// The pointer leads into the document's own memory and is valid only while the document lives;
// null means the element has no text.
const char* textOf(const pugi::xml_node& node) {
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
    if (child.type() == pugi::node_pcdata) return child.value();
  return nullptr;
}

void readInteger(const char* text, int32_t& field) {
  // A missing value leaves the field at its default, while text that does not start with a number
  // sets it to 0.
  if (text) field = static_cast<int32_t>(std::strtol(text, nullptr, 10));
}

std::u16string wideText(const pugi::xml_node& node) {
  const char* text = textOf(node);
  return text ? utf16(text) : std::u16string();
}

PugiCatalog pugiCatalog(const Input& input) {
  PugiCatalog catalog;
  pugi::xml_document doc;
  // The result is not looked at here: a file that cannot be opened gives no records, which
  // pugiCatalogLoad notices from the number of places. The document is local, so its freeing falls
  // within the timed call.
  doc.load_file(plat::hostPath(input.path).c_str(), pugi::parse_default | pugi::parse_trim_pcdata);
  pugi::xml_node top = doc.document_element();
  for (pugi::xml_node n = childNamed(top, "PoiList").first_child(); n; n = n.next_sibling()) {
    if (n.type() != pugi::node_element) continue;
    Place& place = catalog.places.emplace_back();
    readInteger(attributeNamed(n, "id"), place.id);
    pugi::xml_node position = childNamed(n, "Position");
    readInteger(attributeNamed(position, "x"), place.x);
    readInteger(attributeNamed(position, "y"), place.y);
    place.name = wideText(childNamed(n, "Name"));
  }
  for (pugi::xml_node n = childNamed(top, "Events").first_child(); n; n = n.next_sibling()) {
    if (n.type() != pugi::node_element) continue;
    Event& event = catalog.events.emplace_back();
    readInteger(attributeNamed(n, "id"), event.id);
    readInteger(textOf(childNamed(n, "Date")), event.day);
    if (const char* time = textOf(childNamed(n, "Time"))) {
      event.hasTime = true;
      // "09:05-10:30" gives 9, 5, 10 and 30; %d reads decimal even with a leading zero. Scanning
      // stops at the first mismatch and the remaining fields keep their defaults.
      std::sscanf(time, "%d:%d-%d:%d", &event.startHour, &event.startMinute, &event.endHour,
                  &event.endMinute);
    }
    readInteger(textOf(childNamed(n, "POI")), event.placeId);
    event.smallInfo = wideText(childNamed(n, "SmallInfo"));
    event.fullInfo = wideText(childNamed(n, "FullInfo"));
  }
  return catalog;
}

void catalogLoad(benchmark::State& state, const Input& input, Memory memory) {
  EventCatalog* catalog = EventCatalog::instance();
  handBackHeap();
  for (auto _ : state) {
    catalog->load(input.path.c_str());
    state.PauseTiming();
    // The check and the clearing happen with the clock stopped, so only load is timed. Each load
    // starts from a cleared catalogue.
    if (catalog->places().size() != bench_inputs::kPlaces) state.SkipWithError("load failed");
    catalog->clear();
    if (memory == Memory::Fresh) handBackHeap();
    state.ResumeTiming();
  }
  // The instance is shared by the whole program, so it is removed here and the next benchmark
  // starts with a new one.
  EventCatalog::destroyInstance();
}

void pugiCatalogLoad(benchmark::State& state, const Input& input, Memory memory) {
  handBackHeap();
  for (auto _ : state) {
    PugiCatalog catalog = pugiCatalog(input);
    state.PauseTiming();
    if (catalog.places.size() != bench_inputs::kPlaces) state.SkipWithError("load failed");
    catalog = PugiCatalog();
    if (memory == Memory::Fresh) handBackHeap();
    state.ResumeTiming();
  }
}

void BM_CatalogSelectDay(benchmark::State& state) {
  EventCatalog* catalog = EventCatalog::instance();
  catalog->load(bench_inputs::inputs()[0].path.c_str());
  std::vector<int32_t> ids;
  for (auto _ : state) {
    // Days run 18 + i % 4, so day 19 has 7000 / 4 = 1750 events. The check after the loop expects
    // all of them, at whatever place, and also that ids is refilled on each call rather than added
    // to.
    catalog->selectEvents(-1, 19, ids);
    benchmark::DoNotOptimize(ids.data());
  }
  if (ids.size() != bench_inputs::kParagraphEvents / 4) state.SkipWithError("wrong selection");
  EventCatalog::destroyInstance();
}
BENCHMARK(BM_CatalogSelectDay)->Unit(benchmark::kMicrosecond);

// ---- Deep nesting ----------------------------------------------------------------------------

template <class Parse>
void timeDeep(benchmark::State& state, Parse parse) {
  const Input& input = bench_inputs::deepInput();
  timeParse(state, input, Memory::Reused, parse);
  // Counts elements: 1023 levels x 100 chains = 102,300 per parse, the root left out.
  state.SetItemsProcessed(state.iterations() * bench_inputs::kDeepLevels * bench_inputs::kDeepChains);
}

// ---- Registration ----------------------------------------------------------------------------

template <class Parse>
void addParse(const std::string& who, const Input& input, Parse parse) {
  for (Memory memory : {Memory::Reused, Memory::Fresh}) {
    std::string name = input.name + "/" + who + (memory == Memory::Reused ? "/reused" : "/fresh");
    // The benchmark runs long after this function returns, so input is captured by reference only
    // because the inputs are function-local statics that last until exit. A temporary Input must
    // not be passed here; the same holds for addFree, addPeak and addCatalog.
    benchmark::RegisterBenchmark(name.c_str(), [&input, memory, parse](benchmark::State& state) {
      timeParse(state, input, memory, parse);
    })->Unit(benchmark::kMillisecond);
  }
}

// The count is fixed at 20 because the library otherwise picks it from the timed part. Freeing can
// be so short that it would ask for a great many untimed parses.
template <class Parse>
void addFree(const std::string& who, const Input& input, Parse parse) {
  std::string name = input.name + "/" + who + "/free";
  benchmark::RegisterBenchmark(name.c_str(),
                               [&input, parse](benchmark::State& state) { timeFree(state, input, parse); })
      ->Unit(benchmark::kMillisecond)
      ->Iterations(20);
}

// A single iteration is enough: the result is a byte count, not a time.
template <class Parse>
void addPeak(const std::string& who, const Input& input, Parse parse) {
  std::string name = input.name + "/" + who + "/peak";
  benchmark::RegisterBenchmark(name.c_str(), [&input, parse](benchmark::State& state) {
    countPeak(state, input, parse);
  })->Iterations(1);
}

void addCatalog(const Input& input) {
  for (Memory memory : {Memory::Reused, Memory::Fresh}) {
    std::string suffix = memory == Memory::Reused ? "/reused" : "/fresh";
    benchmark::RegisterBenchmark(
        (input.name + "/EventCatalog::load" + suffix).c_str(),
        [&input, memory](benchmark::State& state) { catalogLoad(state, input, memory); })
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(
        (input.name + "/pugixml+records" + suffix).c_str(),
        [&input, memory](benchmark::State& state) { pugiCatalogLoad(state, input, memory); })
        ->Unit(benchmark::kMillisecond);
  }
}

// Runs while globals are being initialised, before main, so that the rows exist when the
// benchmarks are started. Calling inputs() and cyrillicInput() builds those inputs and writes
// their files at that point, even if a filter later picks other rows; the deep input is built only
// when a deep row runs.
const bool registered = [] {
  for (const Input& input : bench_inputs::inputs()) {
    addParse("parseBuffer", input, readerBuffer);
    addParse("parseFile", input, readerFile);
    addParse("pugixml", input, pugiBuffer);
    addParse("pugixml+utf16", input, pugiWide);
    addParse("libxml2", input, libxml);
    addParse("expat+tree", input, expat);
    addFree("reader", input, readerBuffer);
    addFree("pugixml", input, pugiBuffer);
    addPeak("parseBuffer", input, readerBuffer);
    addPeak("parseFile", input, readerFile);
    addPeak("pugixml", input, pugiBuffer);
    addPeak("pugixml_file", input, pugiFile);
    addPeak("pugixml+utf16", input, pugiWide);
    // Only the events layout has the PoiList and Events elements that the catalogue rows read; the
    // small elements have no places to count.
    if (input.name.starts_with("events")) addCatalog(input);
  }
  addParse("parseBuffer", bench_inputs::cyrillicInput(), readerBuffer);
  addParse("pugixml", bench_inputs::cyrillicInput(), pugiBuffer);
  addParse("pugixml+utf16", bench_inputs::cyrillicInput(), pugiWide);
  benchmark::RegisterBenchmark("deep/utf8/parseBuffer", [](benchmark::State& state) {
    timeDeep(state, readerBuffer);
  })->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("deep/utf8/pugixml", [](benchmark::State& state) {
    timeDeep(state, pugiBuffer);
  })->Unit(benchmark::kMillisecond);
  // pugixml has to be given its memory functions before it allocates anything, or a block could be
  // freed by the wrong function. Up to here the parses have only been registered, not run.
  pugi::set_memory_management_functions(countedMalloc, countedFree);
  return true;
}();

}  // namespace
