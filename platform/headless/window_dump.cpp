/*
 * Turns a description of the device's screen, bars, menus and windows into indented JSON.
 * windowTreeJson walks the description and passes one JsonWriter to the helpers, which call
 * themselves for submenus and child windows. The writer holds the text so far, the depth and
 * whether the current bracket is still empty, and from these it places commas and line breaks.
 * Each open therefore needs its close, and a value must follow each key. Text values go through
 * jsonString on their way out.
 */
#include "platform/headless/window_dump.h"

#include <cstdio>
#include <string_view>

#include "platform/formats/code_page.h"

namespace plat {

namespace {

// The JSON escape of an ASCII character that needs one, or nullptr.
const char* escapeOf(char16_t c) {
  switch (c) {
    case '"':
      return "\\\"";
    case '\\':
      return "\\\\";
    case '\n':
      return "\\n";
    case '\r':
      return "\\r";
    case '\t':
      return "\\t";
    case '\b':
      return "\\b";
    case '\f':
      return "\\f";
  }
  return nullptr;
}

// Writes JSON with two-space indentation; rectangles stay on one line.
class JsonWriter {
 public:
  std::string take() { return std::move(out_); }

  // Writes no separator itself: inside another bracket, key or element must come first.
  void open(char bracket) {
    out_ += bracket;
    ++depth_;
    first_ = true;
  }
  void close(char bracket) {
    --depth_;
    // An empty bracket closes on the same line, as "[]".
    if (!first_) newline();
    out_ += bracket;
    // The bracket just closed is itself an entry of the one around it, so what follows there needs
    // a comma.
    first_ = false;
  }
  // Starts a member of an object: the separator, then "key": .
  void key(const char* name) {
    next();
    out_ += '"';
    out_ += name;
    out_ += "\": ";
  }
  // Starts an element of an array.
  void element() { next(); }

  void value(bool b) { out_ += b ? "true" : "false"; }
  void value(long long n) { out_ += std::to_string(n); }
  // Without this overload an int would be ambiguous, as it converts equally well to bool and to
  // long long.
  void value(int n) { value(static_cast<long long>(n)); }
  void value(uintptr_t n) { value(static_cast<long long>(n)); }
  void value(const std::u16string& s) { out_ += '"' + jsonString(s) + '"'; }
  void value(const std::string& s) { value(std::u16string(s.begin(), s.end())); }
  void value(const RECT& r) {
    out_ += '[' + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) +
            ", " + std::to_string(r.bottom) + ']';
  }
  void null() { out_ += "null"; }

  // A member with a plain value.
  template <class T>
  void field(const char* name, const T& v) {
    key(name);
    value(v);
  }

 private:
  void next() {
    if (!first_) out_ += ',';
    first_ = false;
    newline();
  }
  void newline() {
    out_ += '\n';
    out_.append(static_cast<size_t>(depth_) * 2, ' ');
  }

  std::string out_;
  int depth_ = 0;
  bool first_ = true;
};

void writeSoftKey(JsonWriter& w, const char* side, const SoftKeyDescription& key) {
  w.key(side);
  w.open('{');
  w.field("text", key.text);
  w.field("state", key.state);
  w.field("rect", key.rect);
  w.close('}');
}

// Each menu holds the submenu open from it, so the call below follows the chain until a null
// pointer writes "open": null.
void writeMenu(JsonWriter& w, const MenuDescription* menu) {
  if (!menu) {
    w.null();
    return;
  }
  w.open('{');
  w.key("items");
  w.open('[');
  for (const MenuDescription::Item& item : menu->items) {
    w.element();
    w.open('{');
    w.field("text", item.text);
    w.field("checked", item.checked);
    w.field("separator", item.separator);
    w.field("submenu", item.submenu);
    w.field("rect", item.rect);
    w.close('}');
  }
  w.close(']');
  w.key("open");
  writeMenu(w, menu->open.get());
  w.close('}');
}

void writeWindows(JsonWriter& w, const std::vector<WindowDescription>& windows) {
  w.open('[');
  for (const WindowDescription& window : windows) {
    w.element();
    w.open('{');
    w.field("handle", window.handle);
    w.field("class", window.className);
    w.field("text", window.text);
    w.field("id", window.id);
    w.field("visible", window.visible);
    w.field("shown", window.shown);
    w.field("rect", window.rect);
    w.key("children");
    // A window without children writes an empty array, which ends the recursion.
    writeWindows(w, window.children);
    w.close('}');
  }
  w.close(']');
}

}  // namespace

// Escapes what JSON requires and converts the rest to UTF-8 (an unpaired surrogate becomes U+FFFD).
std::string jsonString(const std::u16string& text) {
  std::string out;
  out.reserve(text.size());
  // Start of the run not yet written. Runs are converted whole and break only at ASCII characters,
  // so a surrogate pair is never split. For a"b the quote at 1 flushes "a", plain becomes 2, and
  // the last flush adds "b".
  size_t plain = 0;
  auto flush = [&](size_t end) { out += utf16ToUtf8(std::u16string_view(text).substr(plain, end - plain)); };
  for (size_t i = 0; i < text.size(); ++i) {
    char16_t c = text[i];
    if (c >= 0x20 && c != '"' && c != '\\') continue;
    flush(i);
    plain = i + 1;
    if (const char* escape = escapeOf(c)) {
      out += escape;
    } else {
      char buffer[8];
      snprintf(buffer, sizeof buffer, "\\u%04x", static_cast<unsigned>(c));
      out += buffer;
    }
  }
  flush(text.size());
  return out;
}

std::string windowTreeJson(const DeviceDescription& d) {
  JsonWriter w;
  w.open('{');
  w.key("screen");
  w.open('{');
  w.field("width", d.width);
  w.field("height", d.height);
  w.field("dpi", d.dpi);
  w.close('}');
  w.key("navbar");
  w.open('{');
  w.field("title", d.navTitle);
  w.field("ok", d.navOk);
  w.close('}');
  w.key("menubar");
  if (d.hasMenuBar) {
    w.open('{');
    writeSoftKey(w, "left", d.left);
    writeSoftKey(w, "right", d.right);
    w.close('}');
  } else {
    // The key is written in either case, so a reader finds the same members whether or not there
    // is a menu bar.
    w.null();
  }
  w.key("popup");
  writeMenu(w, d.popup.get());
  w.field("busy", d.busy);
  w.key("windows");
  writeWindows(w, d.windows);
  w.close('}');
  return w.take() + "\n";
}

}  // namespace plat
