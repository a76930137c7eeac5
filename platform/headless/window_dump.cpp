#include "platform/headless/window_dump.h"

#include <cstdio>

namespace plat {

namespace {

void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

void appendEscaped(std::string& out, char32_t c) {
  switch (c) {
    case '"':
      out += "\\\"";
      return;
    case '\\':
      out += "\\\\";
      return;
    case '\n':
      out += "\\n";
      return;
    case '\r':
      out += "\\r";
      return;
    case '\t':
      out += "\\t";
      return;
    case '\b':
      out += "\\b";
      return;
    case '\f':
      out += "\\f";
      return;
  }
  if (c < 0x20) {
    char buffer[8];
    snprintf(buffer, sizeof buffer, "\\u%04x", static_cast<unsigned>(c));
    out += buffer;
    return;
  }
  appendUtf8(out, c);
}

// Writes JSON with two-space indentation; rectangles stay on one line.
class JsonWriter {
 public:
  std::string take() { return std::move(out_); }

  void open(char bracket) {
    out_ += bracket;
    ++depth_;
    first_ = true;
  }
  void close(char bracket) {
    --depth_;
    if (!first_) newline();
    out_ += bracket;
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
  void value(const std::u16string& s) { out_ += '"' + jsonString(s) + '"'; }
  void value(const std::string& s) { value(std::u16string(s.begin(), s.end())); }
  void null() { out_ += "null"; }
  void rect(const RECT& r) {
    out_ += '[' + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) +
            ", " + std::to_string(r.bottom) + ']';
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
  w.key("text");
  w.value(key.text);
  w.key("state");
  w.value(key.state);
  w.key("rect");
  w.rect(key.rect);
  w.close('}');
}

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
    w.key("text");
    w.value(item.text);
    w.key("checked");
    w.value(item.checked);
    w.key("separator");
    w.value(item.separator);
    w.key("submenu");
    w.value(item.submenu);
    w.key("rect");
    w.rect(item.rect);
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
    w.key("handle");
    w.value(static_cast<long long>(window.handle));
    w.key("class");
    w.value(window.className);
    w.key("text");
    w.value(window.text);
    w.key("id");
    w.value(static_cast<long long>(window.id));
    w.key("visible");
    w.value(window.visible);
    w.key("shown");
    w.value(window.shown);
    w.key("rect");
    w.rect(window.rect);
    w.key("children");
    writeWindows(w, window.children);
    w.close('}');
  }
  w.close(']');
}

}  // namespace

std::string jsonString(const std::u16string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;
    }
    appendEscaped(out, c);
  }
  return out;
}

std::string windowTreeJson(const DeviceDescription& d) {
  JsonWriter w;
  w.open('{');
  w.key("screen");
  w.open('{');
  w.key("width");
  w.value(static_cast<long long>(d.width));
  w.key("height");
  w.value(static_cast<long long>(d.height));
  w.key("dpi");
  w.value(static_cast<long long>(d.dpi));
  w.close('}');
  w.key("navbar");
  w.open('{');
  w.key("title");
  w.value(d.navTitle);
  w.key("ok");
  w.value(d.navOk);
  w.close('}');
  w.key("menubar");
  if (d.hasMenuBar) {
    w.open('{');
    writeSoftKey(w, "left", d.left);
    writeSoftKey(w, "right", d.right);
    w.close('}');
  } else {
    w.null();
  }
  w.key("popup");
  writeMenu(w, d.popup.get());
  w.key("busy");
  w.value(d.busy);
  w.key("windows");
  writeWindows(w, d.windows);
  w.close('}');
  return w.take() + "\n";
}

}  // namespace plat
