// Parsing a generated 10 MB events file (hundreds of places, 50,000 events, Cyrillic text, entities):
// our reader from memory and from the file, the catalogue load, selecting a day's events; and, on the
// same bytes, pugixml, libxml2 and expat each building a tree of UTF-16 strings.
#include <benchmark/benchmark.h>
#include <expat.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <pugixml.hpp>
#include <random>
#include <string>
#include <vector>

#include "content/event_catalog.h"
#include "platform/system/paths.h"
#include "platform/win_system.h"
#include "xml/xml_reader.h"

namespace {

// ---- The events file -------------------------------------------------------------------------

constexpr int kPlaces = 400;
constexpr int kEvents = 50'000;

const char* const kWords[] = {"Фестиваль",
                              "концерт",
                              "площадь",
                              "музей",
                              "ярмарка",
                              "выставка",
                              "театр",
                              "набережная",
                              "старый",
                              "город",
                              "&amp;",
                              "детей",
                              "&quot;Звезда&quot;",
                              "оркестр",
                              "&#1055;арк",
                              "вечер",
                              "мастер-класс",
                              "&lt;бесплатно&gt;"};

std::string words(std::mt19937& random, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) {
    if (i) out += ' ';
    out += kWords[random() % std::size(kWords)];
  }
  return out;
}

std::string makeEventsFile() {
  std::mt19937 random(1806);
  // One outer element around both lists and no declaration, a layout that the catalogue reads and
  // that is well-formed XML for the peers.
  std::string out = "\xEF\xBB\xBF<Festival>\r\n<PoiList>\r\n";
  char line[160];
  for (int i = 0; i < kPlaces; ++i) {
    std::snprintf(line, sizeof line, "  <Poi id=\"%d\">\r\n    <Position x=\"%d\" y=\"%d\"/>\r\n    <Name>",
                  i, static_cast<int>(random() % 2000), static_cast<int>(random() % 2000));
    out += line + words(random, 3) + "</Name>\r\n  </Poi>\r\n";
  }
  out += "</PoiList>\r\n<Events>\r\n";
  for (int i = 0; i < kEvents; ++i) {
    int hour = 8 + static_cast<int>(random() % 14);
    std::snprintf(line, sizeof line,
                  "  <Event id=\"%d\">\r\n    <Date>%d</Date>\r\n    <Time>%02d:%02d-%02d:30</Time>\r\n"
                  "    <POI>%d</POI>\r\n    <SmallInfo>",
                  i, 18 + i % 4, hour, static_cast<int>(random() % 60), hour + 1,
                  static_cast<int>(random() % kPlaces));
    out += line + words(random, 2) + "</SmallInfo>\r\n";
    if (i % 3 == 0) out += "    <!-- " + words(random, 1) + " -->\r\n";
    out += "    <FullInfo>" + words(random, 4) + "</FullInfo>\r\n  </Event>\r\n";
  }
  return out + "</Events>\r\n</Festival>\r\n";
}

const std::string& eventsFile() {
  static const std::string bytes = makeEventsFile();
  return bytes;
}

// The same bytes on disk, as a device path.
const std::u16string& eventsPath() {
  static const std::u16string path = [] {
    std::string host = "/tmp/quellar_bench_events.xml";
    std::FILE* f = std::fopen(host.c_str(), "wb");
    std::fwrite(eventsFile().data(), 1, eventsFile().size(), f);
    std::fclose(f);
    return plat::devicePath(host);
  }();
  return path;
}

void setBytes(benchmark::State& state) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * eventsFile().size()));
}

// ---- Our reader and the catalogue ------------------------------------------------------------

void BM_ReaderParseBuffer(benchmark::State& state) {
  const std::string& bytes = eventsFile();
  for (auto _ : state) {
    XmlParseResult result;
    XmlNode tree = XmlReader::parseBuffer(bytes.data(), bytes.size(), &result);
    if (result.error != XmlErrorNone) state.SkipWithError("parse failed");
    benchmark::DoNotOptimize(tree);
  }
  setBytes(state);
}
BENCHMARK(BM_ReaderParseBuffer)->Unit(benchmark::kMillisecond);

// The share of the decoding step: the platform's conversion of the whole file to UTF-16.
void BM_DecodeUtf8(benchmark::State& state) {
  const std::string& bytes = eventsFile();
  std::vector<char16_t> wide(bytes.size());
  for (auto _ : state) {
    int n = MultiByteToWideChar(CP_UTF8, 0, bytes.data() + 3, static_cast<int>(bytes.size() - 3), wide.data(),
                                static_cast<int>(wide.size()));
    benchmark::DoNotOptimize(n);
  }
  setBytes(state);
}
BENCHMARK(BM_DecodeUtf8)->Unit(benchmark::kMillisecond);

void BM_ReaderParseFile(benchmark::State& state) {
  const std::u16string& path = eventsPath();
  for (auto _ : state) {
    XmlParseResult result;
    XmlNode tree = XmlReader::parseFile(path.c_str(), &result);
    if (result.error != XmlErrorNone) state.SkipWithError("parse failed");
    benchmark::DoNotOptimize(tree);
  }
  setBytes(state);
}
BENCHMARK(BM_ReaderParseFile)->Unit(benchmark::kMillisecond);

void BM_CatalogLoad(benchmark::State& state) {
  const std::u16string& path = eventsPath();
  for (auto _ : state) {
    EventCatalog::instance()->load(path.c_str());
    if (EventCatalog::instance()->places().size() != kPlaces) state.SkipWithError("load failed");
  }
  EventCatalog::destroyInstance();
  setBytes(state);
}
BENCHMARK(BM_CatalogLoad)->Unit(benchmark::kMillisecond);

void BM_CatalogSelectDay(benchmark::State& state) {
  EventCatalog* catalog = EventCatalog::instance();
  catalog->load(eventsPath().c_str());
  std::vector<int32_t> ids;
  for (auto _ : state) {
    catalog->selectEvents(-1, 19, ids);
    benchmark::DoNotOptimize(ids.data());
  }
  if (ids.size() != kEvents / 4) state.SkipWithError("wrong selection");
  EventCatalog::destroyInstance();
}
BENCHMARK(BM_CatalogSelectDay)->Unit(benchmark::kMicrosecond);

// ---- The peers' trees ------------------------------------------------------------------------

struct PeerNode {
  std::u16string name;
  std::vector<std::pair<std::u16string, std::u16string>> attributes;
  std::vector<std::u16string> texts;
  std::vector<std::unique_ptr<PeerNode>> children;
};

std::u16string utf16(const char* s, size_t n) {
  std::u16string out;
  out.reserve(n);
  const auto* p = reinterpret_cast<const unsigned char*>(s);
  const unsigned char* end = p + n;
  while (p < end) {
    unsigned c = *p++;
    if (c >= 0xF0 && end - p >= 3) {
      c = (c & 7) << 18 | (p[0] & 63) << 12 | (p[1] & 63) << 6 | (p[2] & 63);
      p += 3;
      out += static_cast<char16_t>(0xD7C0 + (c >> 10));
      out += static_cast<char16_t>(0xDC00 | (c & 0x3FF));
      continue;
    }
    if (c >= 0xE0 && end - p >= 2)
      c = (c & 15) << 12 | (p[0] & 63) << 6 | (p[1] & 63), p += 2;
    else if (c >= 0xC0 && end - p >= 1)
      c = (c & 31) << 6 | (p[0] & 63), p += 1;
    out += static_cast<char16_t>(c);
  }
  return out;
}
std::u16string utf16(const char* s) {
  return utf16(s, std::strlen(s));
}

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

void addTrimmed(PeerNode& node, const char* s, size_t n) {
  while (n && isBlank(*s)) ++s, --n;
  while (n && isBlank(s[n - 1])) --n;
  if (n) node.texts.push_back(utf16(s, n));
}

std::unique_ptr<PeerNode> fromPugi(const pugi::xml_node& element) {
  auto node = std::make_unique<PeerNode>();
  node->name = utf16(element.name());
  for (const pugi::xml_attribute& a : element.attributes())
    node->attributes.emplace_back(utf16(a.name()), utf16(a.value()));
  for (const pugi::xml_node& child : element.children()) {
    if (child.type() == pugi::node_element)
      node->children.push_back(fromPugi(child));
    else if (child.type() == pugi::node_pcdata)
      node->texts.push_back(utf16(child.value()));
  }
  return node;
}

void BM_PugixmlTree(benchmark::State& state) {
  const std::string& bytes = eventsFile();
  for (auto _ : state) {
    pugi::xml_document doc;
    if (!doc.load_buffer(bytes.data(), bytes.size(), pugi::parse_default | pugi::parse_trim_pcdata))
      state.SkipWithError("parse failed");
    auto tree = fromPugi(doc.document_element());
    benchmark::DoNotOptimize(tree);
  }
  setBytes(state);
}
BENCHMARK(BM_PugixmlTree)->Unit(benchmark::kMillisecond);

std::unique_ptr<PeerNode> fromLibxml(xmlNode* element) {
  auto node = std::make_unique<PeerNode>();
  node->name = utf16(reinterpret_cast<const char*>(element->name));
  for (xmlAttr* a = element->properties; a; a = a->next) {
    const char* value = a->children ? reinterpret_cast<const char*>(a->children->content) : "";
    node->attributes.emplace_back(utf16(reinterpret_cast<const char*>(a->name)), utf16(value));
  }
  for (xmlNode* child = element->children; child; child = child->next) {
    if (child->type == XML_ELEMENT_NODE)
      node->children.push_back(fromLibxml(child));
    else if (child->type == XML_TEXT_NODE) {
      const char* text = reinterpret_cast<const char*>(child->content);
      addTrimmed(*node, text, std::strlen(text));
    }
  }
  return node;
}

void BM_Libxml2Tree(benchmark::State& state) {
  const std::string& bytes = eventsFile();
  for (auto _ : state) {
    xmlDoc* doc =
        xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), "events.xml", nullptr, XML_PARSE_NONET);
    if (!doc) state.SkipWithError("parse failed");
    auto tree = fromLibxml(xmlDocGetRootElement(doc));
    benchmark::DoNotOptimize(tree);
    xmlFreeDoc(doc);
  }
  setBytes(state);
}
BENCHMARK(BM_Libxml2Tree)->Unit(benchmark::kMillisecond);

struct ExpatBuilder {
  std::unique_ptr<PeerNode> root;
  std::vector<PeerNode*> open;
  std::string text;

  void flush() {
    if (!open.empty()) addTrimmed(*open.back(), text.data(), text.size());
    text.clear();
  }
  static void onStart(void* data, const XML_Char* name, const XML_Char** attributes) {
    auto& b = *static_cast<ExpatBuilder*>(data);
    b.flush();
    auto node = std::make_unique<PeerNode>();
    node->name = utf16(name);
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
    b.flush();
    b.open.pop_back();
  }
  static void onText(void* data, const XML_Char* s, int n) {
    static_cast<ExpatBuilder*>(data)->text.append(s, n);
  }
};

void BM_ExpatTree(benchmark::State& state) {
  const std::string& bytes = eventsFile();
  for (auto _ : state) {
    ExpatBuilder builder;
    XML_Parser parser = XML_ParserCreate(nullptr);
    XML_SetUserData(parser, &builder);
    XML_SetElementHandler(parser, ExpatBuilder::onStart, ExpatBuilder::onEnd);
    XML_SetCharacterDataHandler(parser, ExpatBuilder::onText);
    if (XML_Parse(parser, bytes.data(), static_cast<int>(bytes.size()), 1) != XML_STATUS_OK)
      state.SkipWithError("parse failed");
    XML_ParserFree(parser);
    benchmark::DoNotOptimize(builder.root);
  }
  setBytes(state);
}
BENCHMARK(BM_ExpatTree)->Unit(benchmark::kMillisecond);

}  // namespace
