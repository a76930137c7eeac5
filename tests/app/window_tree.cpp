/*
 * Reads a window-tree dump into Json values and answers questions about it. The constructor loads
 * the whole file once and parses it by recursive descent; each query then walks that tree anew. A
 * failed lookup gives the shared kNull instead of an error, so chained lookups need no checks and
 * end in zero, false or empty text. References returned by the queries point into the tree or to
 * kNull, so they must not outlive the WindowTree.
 */
#include "tests/app/window_tree.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace apptest {
namespace {

const Json kNull;

class Reader {
 public:
  explicit Reader(const std::string& text) : s_(text) {}

  // Expects a fresh out, since null leaves it untouched. The depth limit bounds the recursion
  // between value, array and object on deeply nested input.
  bool value(Json& out, int depth = 0) {
    skip();
    if (at_ >= s_.size() || depth > 200) return false;
    char c = s_[at_];
    if (c == '{') return object(out, depth);
    if (c == '[') return array(out, depth);
    if (c == '"') {
      out.kind = Json::Kind::String;
      return string(out.text);
    }
    if (word("true") || word("false")) {
      out.kind = Json::Kind::Bool;
      out.boolean = c == 't';
      return true;
    }
    if (word("null")) return true;
    char* end = nullptr;
    // Whatever matched nothing above must be a number; when strtod consumes no characters, the
    // text is malformed.
    out.number = std::strtod(s_.c_str() + at_, &end);
    if (end == s_.c_str() + at_) return false;
    out.kind = Json::Kind::Number;
    at_ = size_t(end - s_.c_str());
    return true;
  }
  bool finished() {
    skip();
    return at_ == s_.size();
  }

 private:
  void skip() {
    while (at_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[at_]))) ++at_;
  }
  bool word(const char* w) {
    std::string_view v(w);
    if (s_.compare(at_, v.size(), v) != 0) return false;
    at_ += v.size();
    return true;
  }
  // On a mismatch only white space is consumed, so the callers can try a comma first and then the
  // closing bracket.
  bool expect(char c) {
    skip();
    if (at_ >= s_.size() || s_[at_] != c) return false;
    ++at_;
    return true;
  }
  // Starts on the opening quote, which the caller has already seen.
  bool string(std::string& out) {
    ++at_;
    while (at_ < s_.size() && s_[at_] != '"') {
      char c = s_[at_++];
      if (c != '\\') {
        out += c;
        continue;
      }
      if (at_ >= s_.size()) return false;
      char e = s_[at_++];
      if (e == 'u') {
        if (at_ + 4 > s_.size()) return false;
        unsigned code = std::stoul(s_.substr(at_, 4), nullptr, 16);
        at_ += 4;
        appendUtf8(out, code);
      } else {
        out += e == 'n' ? '\n' : e == 't' ? '\t' : e == 'r' ? '\r' : e;
      }
    }
    return expect('"');
  }
  // Code 0x41C takes the two-byte branch: 0xC0 | 0x10 = 0xD0, then 0x80 | 0x1C = 0x9C.
  static void appendUtf8(std::string& out, unsigned code) {
    if (code < 0x80) {
      out += char(code);
    } else if (code < 0x800) {
      out += char(0xC0 | (code >> 6));
      out += char(0x80 | (code & 0x3F));
    } else {
      out += char(0xE0 | (code >> 12));
      out += char(0x80 | ((code >> 6) & 0x3F));
      out += char(0x80 | (code & 0x3F));
    }
  }
  bool array(Json& out, int depth) {
    out.kind = Json::Kind::Array;
    ++at_;
    if (expect(']')) return true;
    // A comma demands another value, so "[1,]" is rejected.
    do {
      out.items.emplace_back();
      if (!value(out.items.back(), depth + 1)) return false;
    } while (expect(','));
    return expect(']');
  }
  bool object(Json& out, int depth) {
    out.kind = Json::Kind::Object;
    ++at_;
    if (expect('}')) return true;
    do {
      skip();
      std::string name;
      if (at_ >= s_.size() || s_[at_] != '"' || !string(name) || !expect(':')) return false;
      // Repeated names are all kept, and lookup by name returns the first.
      out.members.emplace_back(name, Json{});
      if (!value(out.members.back().second, depth + 1)) return false;
    } while (expect(','));
    return expect('}');
  }

  const std::string& s_;
  size_t at_ = 0;
};

// A window is tested before its children, and its whole subtree before the next sibling.
const Json* findWindow(const Json& windows, const std::string& text, int id) {
  for (const Json& w : windows.items) {
    if (w["text"].text == text && (id < 0 || w["id"].integer() == id)) return &w;
    if (const Json* found = findWindow(w["children"], text, id)) return found;
  }
  return nullptr;
}

// A file that cannot be opened gives an empty string, which parseJson turns into a null value.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

const Json& Json::operator[](const std::string& name) const {
  for (const auto& [key, value] : members)
    if (key == name) return value;
  return kNull;
}

const Json& Json::operator[](size_t index) const {
  return index < items.size() ? items[index] : kNull;
}

Json parseJson(const std::string& text) {
  Json out;
  Reader reader(text);
  // Text left over after the value fails the parse too, and a partly filled result is dropped.
  if (!reader.value(out) || !reader.finished()) return Json{};
  return out;
}

Rect rectOf(const Json& r) {
  return Rect{r[0].integer(), r[1].integer(), r[2].integer(), r[3].integer()};
}

WindowTree::WindowTree(const std::string& path) : root_(parseJson(readFile(path))) {}

const Json& WindowTree::window(const std::string& text, int id) const {
  const Json* found = findWindow(root_["windows"], text, id);
  return found ? *found : kNull;
}

const Json& WindowTree::mainWindow() const {
  for (const Json& w : root_["windows"].items)
    if (w["class"].text == "QUELLAR") return w;
  return kNull;
}

std::vector<int> WindowTree::shownControls() const {
  std::vector<int> ids;
  for (const Json& control : mainWindow()["children"].items)
    if (control["shown"].boolean) ids.push_back(control["id"].integer());
  return ids;
}

const Json& WindowTree::control(int id) const {
  for (const Json& control : mainWindow()["children"].items)
    if (control["id"].integer() == id) return control;
  return kNull;
}

std::string WindowTree::screen() const {
  // Checked first because a missing window also has no shown controls and would otherwise pass for
  // "start".
  if (mainWindow().isNull()) return "no window";
  std::vector<int> ids = shownControls();
  std::sort(ids.begin(), ids.end());
  static const std::vector<std::pair<std::string, std::vector<int>>> kScreens = {
      {"start", {}},
      {"main", {32779, 32780, 32781}},
      {"map", {200, 201}},
      {"program", {1, 33010, 33011, 33012, 33013}},
      {"history", {33001, 33002, 33003}},
  };
  // The match is exact: 200 without 201 gives "mixed", as does an extra control beside a complete
  // set.
  for (const auto& [name, controls] : kScreens)
    if (ids == controls) return name;
  return "mixed";
}

std::vector<std::string> WindowTree::menuItems(bool submenu) const {
  const Json& menu = submenu ? root_["popup"]["open"] : root_["popup"];
  std::vector<std::string> texts;
  // A separator's text is replaced by "-", and the '*' goes in front of either form.
  for (const Json& item : menu["items"].items)
    texts.push_back((item["checked"].boolean ? "*" : "") +
                    (item["separator"].boolean ? "-" : item["text"].text));
  return texts;
}

}  // namespace apptest
