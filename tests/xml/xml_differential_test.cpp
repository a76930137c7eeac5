// Differential test: real XML files of this machine (fontconfig, shared-mime-info, XML catalogues and
// other /usr/share data) parsed by our reader and by expat. Both trees are drawn as the same outline,
// keeping only what the reader's rules and XML agree on: element names, attributes, trimmed text runs
// (joined across comments, as the reader does) and CDATA sections; declarations, comments and the
// document type are left out.
#include <expat.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/win_system.h"
#include "xml/xml_reader.h"

namespace {

namespace fs = std::filesystem;

std::u16string widen(const char* utf8, size_t length) {
  if (length == 0) return {};
  std::u16string out(length, u'\0');
  int n =
      MultiByteToWideChar(CP_UTF8, 0, utf8, static_cast<int>(length), out.data(), static_cast<int>(length));
  out.resize(n > 0 ? n : 0);
  return out;
}

bool isBlank(char16_t c) {
  return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

std::u16string trimmed(const std::u16string& s) {
  size_t b = 0, e = s.size();
  while (b < e && isBlank(s[b])) ++b;
  while (e > b && isBlank(s[e - 1])) --e;
  return s.substr(b, e - b);
}

// XML ends lines with LF and turns blanks in attribute values into spaces; the reader keeps them as written.
std::u16string withoutCarriageReturns(const std::u16string& s) {
  std::u16string out;
  for (char16_t c : s)
    if (c != u'\r') out += c;
  return out;
}
std::u16string attributeForm(const std::u16string& s) {
  std::u16string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == u'\r' && i + 1 < s.size() && s[i + 1] == u'\n') continue;
    out += isBlank(s[i]) ? u' ' : s[i];
  }
  return out;
}

// ---- Our reader's outline --------------------------------------------------------------------

void outlineElement(const XmlNode& node, std::u16string& out);

void outlineContent(const XmlNode& node, std::u16string& out) {
  for (int i = 0; i < node.contentCount(); ++i) {
    XmlContentItem item = node.contentAt(i);
    if (item.kind == XmlContentKind::Child) {
      XmlNode child = node.child(item.index);
      if (child.isDeclaration())
        outlineContent(child, out);  // what follows a top-level declaration
      else
        outlineElement(child, out);
    } else if (item.kind == XmlContentKind::Text) {
      if (node.name()) out += u"T(" + withoutCarriageReturns(node.text(item.index)) + u")";
    } else {
      const XmlRawSection* raw = node.rawSection(item.index);
      if (raw->openMark == std::u16string_view(u"<![CDATA["))
        out += u"C(" + withoutCarriageReturns(raw->text) + u")";
    }
  }
}

void outlineElement(const XmlNode& node, std::u16string& out) {
  out += u"<" + std::u16string(node.name());
  for (int i = 0; i < node.attributeCount(); ++i) {
    const XmlAttribute* a = node.attributeAt(i);
    out += u" " + std::u16string(a->name) + u"=" + attributeForm(a->value ? a->value : u"");
  }
  out += u">";
  outlineContent(node, out);
  out += u"</>";
}

std::u16string ourOutline(const XmlNode& tree) {
  std::u16string out;
  if (tree.name() && !tree.isDeclaration())
    outlineElement(tree, out);
  else
    outlineContent(tree, out);
  return out;
}

// ---- expat's outline -------------------------------------------------------------------------

// Builds the same outline from expat's events, applying the reader's rules for text runs.
class ExpatOutline {
 public:
  static bool build(const std::string& bytes, std::u16string& out) {
    ExpatOutline state;
    XML_Parser parser = XML_ParserCreate(nullptr);
    state.parser_ = parser;
    XML_SetUserData(parser, &state);
    XML_SetElementHandler(parser, onStart, onEnd);
    XML_SetCharacterDataHandler(parser, onText);
    XML_SetCommentHandler(parser, onComment);
    XML_SetCdataSectionHandler(parser, onCdataStart, onCdataEnd);
    XML_SetProcessingInstructionHandler(parser, onInstruction);
    bool ok = XML_Parse(parser, bytes.data(), static_cast<int>(bytes.size()), 1) == XML_STATUS_OK;
    XML_ParserFree(parser);
    out = state.out_;
    return ok;
  }

 private:
  enum class Item { Text, Comment, Other };
  struct Open {
    std::vector<Item> items;
    size_t lastTextEnd = 0;  // where the last text run ends in out_, to join a run after a comment
  };

  static ExpatOutline& of(void* data) { return *static_cast<ExpatOutline*>(data); }

  void flushRun() {
    std::u16string run = withoutCarriageReturns(trimmed(run_));
    run_.clear();
    if (run.empty() || open_.empty()) return;
    Open& e = open_.back();
    size_t n = e.items.size();
    if (n >= 2 && e.items[n - 2] == Item::Text && e.items[n - 1] == Item::Comment) {
      e.items.pop_back();
      out_.insert(e.lastTextEnd - 1, run);  // before the ")" of the last run
      e.lastTextEnd += run.size();
      return;
    }
    out_ += u"T(" + run + u")";
    e.items.push_back(Item::Text);
    e.lastTextEnd = out_.size();
  }
  void markOther() {
    if (!open_.empty()) open_.back().items.push_back(Item::Other);
  }

  static void onStart(void* data, const XML_Char* name, const XML_Char** attributes) {
    ExpatOutline& s = of(data);
    s.flushRun();
    s.markOther();
    s.out_ += u"<" + widen(name, strlen(name));
    // Only the attributes written in the tag: the reader applies no defaults of a document type.
    const XML_Char** specified = attributes + XML_GetSpecifiedAttributeCount(s.parser_);
    for (const XML_Char** a = attributes; a != specified; a += 2)
      s.out_ += u" " + widen(a[0], strlen(a[0])) + u"=" + widen(a[1], strlen(a[1]));
    s.out_ += u">";
    s.open_.emplace_back();
  }
  static void onEnd(void* data, const XML_Char*) {
    ExpatOutline& s = of(data);
    s.flushRun();
    s.open_.pop_back();
    s.out_ += u"</>";
  }
  static void onText(void* data, const XML_Char* text, int length) {
    ExpatOutline& s = of(data);
    (s.inCdata_ ? s.cdata_ : s.run_) += widen(text, length);
  }
  static void onComment(void* data, const XML_Char*) {
    ExpatOutline& s = of(data);
    s.flushRun();
    if (!s.open_.empty()) s.open_.back().items.push_back(Item::Comment);
  }
  static void onCdataStart(void* data) {
    ExpatOutline& s = of(data);
    s.flushRun();
    s.markOther();
    s.inCdata_ = true;
  }
  static void onCdataEnd(void* data) {
    ExpatOutline& s = of(data);
    s.out_ += u"C(" + withoutCarriageReturns(s.cdata_) + u")";
    s.cdata_.clear();
    s.inCdata_ = false;
  }
  static void onInstruction(void* data, const XML_Char*, const XML_Char*) {
    ExpatOutline& s = of(data);
    s.flushRun();
    s.markOther();
  }

  XML_Parser parser_ = nullptr;
  std::u16string out_;
  std::u16string run_;
  std::u16string cdata_;
  bool inCdata_ = false;
  std::vector<Open> open_;
};

// ---- The files -------------------------------------------------------------------------------

std::vector<fs::path> machineXmlFiles() {
  std::vector<fs::path> files;
  const char* roots[] = {
      "/usr/share/fontconfig", "/usr/share/mime",         "/usr/share/xml", "/usr/share/glib-2.0/schemas",
      "/usr/share/dbus-1",     "/usr/share/gdb/syscalls", "/etc/fonts",     "/etc/xml"};
  for (const char* root : roots) {
    std::error_code error;
    for (fs::recursive_directory_iterator it(root, error), end; !error && it != end; it.increment(error)) {
      const fs::path& p = it->path();
      if (it->is_regular_file(error) && (p.extension() == ".xml" || p.extension() == ".conf"))
        files.push_back(p);
    }
  }
  return files;
}

std::string firstDifference(const std::u16string& a, const std::u16string& b) {
  size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
  size_t from = i > 40 ? i - 40 : 0;
  auto narrow = [](const std::u16string& s) {
    std::string out;
    for (char16_t c : s) out += c < 0x80 ? static_cast<char>(c) : '?';
    return out;
  };
  return "ours: ..." + narrow(a.substr(from, 100)) + "\nexpat: ..." + narrow(b.substr(from, 100));
}

TEST(XmlDifferentialTest, AgreesWithExpatOnThisMachinesXmlFiles) {
  std::vector<fs::path> files = machineXmlFiles();
  if (files.empty()) GTEST_SKIP() << "no XML files found on this machine";
  int compared = 0, refused = 0;
  for (const fs::path& file : files) {
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::u16string theirs;
    if (bytes.empty() || !ExpatOutline::build(bytes, theirs)) continue;
    // The reader takes UTF-8 by its mark; XML files mostly go without one.
    if (bytes.compare(0, 3, "\xEF\xBB\xBF") != 0) bytes.insert(0, "\xEF\xBB\xBF");
    XmlParseResult result;
    XmlNode tree = XmlReader::parseBuffer(bytes.data(), bytes.size(), &result);
    if (result.error != XmlErrorNone) {
      // Only entities of a document type, which the reader does not know, may make it refuse a file.
      EXPECT_EQ(result.error, XmlErrorBadEntity) << file << " line " << result.line;
      EXPECT_NE(bytes.find("<!ENTITY"), std::string::npos) << file;
      ++refused;
      continue;
    }
    std::u16string ours = ourOutline(tree);
    EXPECT_TRUE(ours == theirs) << file << "\n" << firstDifference(ours, theirs);
    ++compared;
  }
  EXPECT_GT(compared, 0);
  std::cout << "compared " << compared << " files, " << refused << " refused for declared entities\n";
}

}  // namespace
