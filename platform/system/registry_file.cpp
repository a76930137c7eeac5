// The registry tree and its .reg text form. Reading is line by line and forgiving: whatever does not
// parse is skipped, so a damaged file still yields every value that survived.
#include "platform/system/registry_file.h"

#include <cstdio>

#include "platform/formats/byte_reader.h"
#include "platform/formats/code_page.h"
#include "platform/win_system.h"

namespace plat {
namespace {

// Turns .reg text into a RegTree and back. For reading, parseRegFile decodes the bytes to UTF-16
// and pulls lines from one Lines cursor, which readHexBytes also advances, so a continued value
// uses up its own lines. A section line selects the current key, and value lines after it land
// there. For writing, formatRegFile walks each root depth first, and values that the short forms
// cannot hold exactly go out as hex bytes. Both directions lean on regValidName, and lookups go
// through regFold, so keys and values match without regard to case.
constexpr const char* kHeader = "Windows Registry Editor Version 5.00";
constexpr std::u16string_view kRootNames[4][2] = {{u"HKEY_CLASSES_ROOT", u"HKCR"},
                                                  {u"HKEY_CURRENT_USER", u"HKCU"},
                                                  {u"HKEY_LOCAL_MACHINE", u"HKLM"},
                                                  {u"HKEY_USERS", u"HKU"}};

bool isBlank(char16_t c) {
  return c == u' ' || c == u'\t';
}

std::u16string_view trim(std::u16string_view s) {
  while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
  return s;
}

bool equalNoCase(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (foldCase(a[i]) != foldCase(b[i])) return false;
  return true;
}

bool startsNoCase(std::u16string_view s, std::u16string_view prefix) {
  return s.size() >= prefix.size() && equalNoCase(s.substr(0, prefix.size()), prefix);
}

int hexDigit(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

// Reads 1 to maxDigits hex digits at s[pos]; pos moves past them.
bool readHex(std::u16string_view s, size_t& pos, size_t maxDigits, uint32_t& value) {
  size_t start = pos;
  value = 0;
  while (pos < s.size() && pos - start < maxDigits && hexDigit(s[pos]) >= 0)
    value = value * 16 + hexDigit(s[pos++]);
  return pos > start;
}

class Lines {
 public:
  explicit Lines(std::u16string_view text) : text_(text) {}
  // Text ending in a newline yields one last empty line. The views handed out point into the
  // caller's text, which has to outlive them.
  bool next(std::u16string_view& line) {
    if (done_) return false;
    size_t end = text_.find(u'\n', pos_);
    if (end == std::u16string_view::npos) {
      end = text_.size();
      done_ = true;
    }
    line = text_.substr(pos_, end - pos_);
    // After the last line this lies past the end of the text, where substr would throw; done_
    // keeps it from being used.
    pos_ = end + 1;
    if (!line.empty() && line.back() == u'\r') line.remove_suffix(1);
    return true;
  }

 private:
  std::u16string_view text_;
  size_t pos_ = 0;
  bool done_ = false;
};

// Reads "..." starting at s[pos] with the \\ and \" escapes; pos moves past the closing quote.
bool readQuoted(std::u16string_view s, size_t& pos, std::u16string& out) {
  for (size_t i = pos + 1; i < s.size(); ++i) {
    char16_t c = s[i];
    if (c == u'"') {
      pos = i + 1;
      return true;
    }
    if (c == u'\\' && i + 1 < s.size()) {
      c = s[++i];
      // A backslash before any other character is kept, so \n in the text stays two characters.
      if (c != u'\\' && c != u'"') out.push_back(u'\\');
    }
    out.push_back(c);
  }
  // pos is left where it was here, but out may already hold part of the text.
  return false;
}

// Comma-separated bytes, continued on the next line after a trailing backslash.
bool readHexBytes(std::u16string_view s, Lines& lines, std::vector<BYTE>& out) {
  for (;;) {
    s = trim(s);
    bool more = !s.empty() && s.back() == u'\\';
    if (more) s = trim(s.substr(0, s.size() - 1));
    size_t pos = 0;
    while (pos < s.size()) {
      while (pos < s.size() && isBlank(s[pos])) ++pos;
      uint32_t byte;
      // One digit is enough, so "a" gives 0x0a. With "123" the byte is 0x12, and the leftover 3
      // then fails the comma test.
      if (!readHex(s, pos, 2, byte)) return false;
      out.push_back(static_cast<BYTE>(byte));
      while (pos < s.size() && isBlank(s[pos])) ++pos;
      // A comma may end the line: "01,02," gives two bytes, which is what remains of "01,02,\"
      // once the backslash is cut.
      if (pos < s.size() && s[pos++] != u',') return false;
    }
    if (!more) return true;
    if (!lines.next(s) || trim(s).empty()) return false;  // the file ended inside the value
  }
}

// Checks the whole path before creating anything, so a bad part deep in the path leaves no
// half-made branch in the tree.
RegKey* parseSection(std::u16string_view line, RegTree& tree) {
  if (line.size() < 2 || line.back() != u']') return nullptr;
  std::u16string_view path = line.substr(1, line.size() - 2);
  std::vector<std::u16string_view> parts;
  for (size_t start = 0;;) {
    size_t end = path.find(u'\\', start);
    parts.push_back(
        path.substr(start, end == std::u16string_view::npos ? std::u16string_view::npos : end - start));
    if (end == std::u16string_view::npos) break;
    // parts counts the root too. With 512 keys below it there are 513 parts, and the break above
    // accepts them; one more backslash is refused.
    if (parts.size() > kRegMaxDepth) return nullptr;
    start = end + 1;
  }
  RegKey* key = nullptr;
  for (size_t i = 0; i < 4; ++i)
    if (equalNoCase(parts[0], kRootNames[i][0]) || equalNoCase(parts[0], kRootNames[i][1]))
      key = &tree.roots[i];
  if (!key) return nullptr;  // also "[-...]", a deletion, which has no place in a saved registry
  for (size_t i = 1; i < parts.size(); ++i)
    if (parts[i].empty() || !regValidName(parts[i], kRegMaxKeyName)) return nullptr;
  // Missing keys on the way are created, and existing ones are reused, so a section that appears
  // twice adds to the same key.
  for (size_t i = 1; i < parts.size(); ++i) key = &key->obtain(parts[i]);
  return key;
}

bool parseData(std::u16string_view s, Lines& lines, RegValue& value) {
  if (s.empty()) return false;
  if (s[0] == u'"') {
    size_t pos = 0;
    std::u16string text;
    if (!readQuoted(s, pos, text) || !trim(s.substr(pos)).empty()) return false;
    value.type = REG_SZ;
    auto bytes = reinterpret_cast<const BYTE*>(text.c_str());
    // The size takes in the terminating NUL that c_str() supplies: "ab" becomes 6 bytes.
    value.data.assign(bytes, bytes + (text.size() + 1) * sizeof(char16_t));
    return true;
  }
  if (startsNoCase(s, u"dword:")) {
    size_t pos = 6;
    uint32_t number;
    // A ninth digit is not read, so it remains as trailing text and the value is refused.
    if (!readHex(s, pos, 8, number) || !trim(s.substr(pos)).empty()) return false;
    value.type = REG_DWORD;
    // Lowest byte first: dword:0000002a is stored as 2A 00 00 00.
    value.data = {BYTE(number), BYTE(number >> 8), BYTE(number >> 16), BYTE(number >> 24)};
    return true;
  }
  if (startsNoCase(s, u"hex:")) {
    value.type = REG_BINARY;
    return readHexBytes(s.substr(4), lines, value.data);
  }
  if (startsNoCase(s, u"hex(")) {
    size_t pos = 4;
    uint32_t type;
    // The type is hexadecimal, as formatValue writes it: hex(b): means type 11.
    if (!readHex(s, pos, 8, type) || s.substr(pos, 2) != u"):") return false;
    value.type = type;
    return readHexBytes(s.substr(pos + 2), lines, value.data);
  }
  return false;
}

// Expects a line that starts with a quote or "@", which parseRegFile checks. The key changes only
// once the whole value has parsed, so a damaged line leaves an earlier value of that name in
// place.
void parseValue(std::u16string_view line, Lines& lines, RegKey& key) {
  RegValue value;
  size_t pos = 1;  // after "@", the unnamed value
  if (line[0] == u'"') {
    pos = 0;
    if (!readQuoted(line, pos, value.name)) return;
  }
  if (!regValidName(value.name, kRegMaxValueName)) return;
  std::u16string_view rest = trim(line.substr(pos));
  if (rest.empty() || rest[0] != u'=') return;
  rest = trim(rest.substr(1));
  if (rest == u"-") {
    key.values.erase(regFold(value.name));
    return;
  }
  if (!parseData(rest, lines, value)) return;
  std::u16string folded = regFold(value.name);
  // The last value of a name wins and brings its own spelling, whereas a key keeps the spelling it
  // was first created with.
  key.values[folded] = std::move(value);
}

std::u16string decodeText(std::string_view bytes) {
  if (bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE') {
    std::u16string text;
    // An odd byte at the end is dropped.
    for (size_t i = 2; i + 1 < bytes.size(); i += 2)
      text.push_back(le16(reinterpret_cast<const uint8_t*>(bytes.data() + i)));
    return text;
  }
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  return utf8ToUtf16(bytes);
}

std::string escaped(std::u16string_view text) {
  std::string out;
  // Working on UTF-8 bytes is sound because every byte of a multi-byte character is 0x80 or above
  // and cannot equal a backslash or quote.
  for (char c : utf16ToUtf8(text)) {
    if (c == '\\' || c == '"') out.push_back('\\');
    out.push_back(c);
  }
  return out;
}

// REG_SZ data that the quoted form keeps exactly: one terminating NUL and nothing the line form breaks on.
bool plainString(const std::vector<BYTE>& data, std::u16string& text) {
  if (data.size() < 2 || data.size() % 2) return false;
  for (size_t i = 0; i + 1 < data.size(); i += 2) text.push_back(le16(data.data() + i));
  if (text.back() != 0) return false;
  text.pop_back();
  // Passing the text's own length turns off the length limit. A newline, an inner NUL or an
  // unpaired surrogate still fails, and formatValue then writes the bytes as hex(1): instead.
  return regValidName(text, text.size());
}

void formatValue(std::string& out, const RegValue& value) {
  out += value.name.empty() ? "@=" : "\"" + escaped(value.name) + "\"=";
  char buffer[32];
  std::u16string text;
  if (value.type == REG_SZ && plainString(value.data, text)) {
    out += "\"" + escaped(text) + "\"\n";
    return;
  }
  // A REG_DWORD of any other size falls through to the hex(4): form, which keeps its bytes as they
  // are.
  if (value.type == REG_DWORD && value.data.size() == 4) {
    uint32_t n = le32(value.data.data());
    std::snprintf(buffer, sizeof buffer, "dword:%08x\n", n);
    out += buffer;
    return;
  }
  if (value.type == REG_BINARY) {
    out += "hex:";
  } else {
    std::snprintf(buffer, sizeof buffer, "hex(%x):", unsigned(value.type));
    out += buffer;
  }
  for (size_t i = 0; i < value.data.size(); ++i) {
    std::snprintf(buffer, sizeof buffer, i ? ",%02x" : "%02x", value.data[i]);
    out += buffer;
  }
  out += "\n";
}

// path holds the key's section name; it grows for each subkey and is cut back after it.
void formatKey(std::string& out, const RegKey& key, std::string& path, bool root) {
  // A root without values needs no section of its own; any other key gets one even when empty.
  // Values must precede the subkeys, because the next header takes over the lines after it.
  if (!root || !key.values.empty()) {
    out += "\n[" + path + "]\n";
    for (const auto& entry : key.values) formatValue(out, entry.second);
  }
  size_t length = path.size();
  for (const auto& entry : key.subkeys) {
    path += "\\" + utf16ToUtf8(entry.second->name);
    formatKey(out, *entry.second, path, false);
    path.resize(length);
  }
}

}  // namespace

RegKey* RegKey::find(std::u16string_view name) const {
  auto found = subkeys.find(regFold(name));
  return found == subkeys.end() ? nullptr : found->second.get();
}

RegKey& RegKey::obtain(std::u16string_view name) {
  // The map entry owns the key on the heap, so its address holds while siblings are added. parent
  // is a plain pointer, so a tree must not be moved once its roots have subkeys.
  std::unique_ptr<RegKey>& slot = subkeys[regFold(name)];
  if (!slot) {
    slot = std::make_unique<RegKey>();
    slot->name = name;
    slot->parent = this;
  }
  return *slot;
}

size_t RegKey::depth() const {
  size_t n = 0;
  for (const RegKey* key = parent; key; key = key->parent) ++n;
  return n;
}

std::u16string regFold(std::u16string_view name) {
  std::u16string folded(name);
  for (char16_t& c : folded) c = foldCase(c);
  return folded;
}

// An empty name passes, which the unnamed value relies on. Backslashes pass too; parseSection has
// already split on them.
bool regValidName(std::u16string_view name, size_t maxLength) {
  if (name.size() > maxLength) return false;
  for (size_t i = 0; i < name.size(); ++i) {
    char16_t c = name[i];
    if (c < 0x20) return false;
    if (c >= 0xDC00 && c < 0xE000) return false;
    // Steps over the low half as it checks it, so D83D DE00 passes as a pair, while DE00 alone is
    // caught by the line above.
    if (c >= 0xD800 && c < 0xDC00 && (++i >= name.size() || name[i] < 0xDC00 || name[i] >= 0xE000))
      return false;
  }
  return true;
}

// Adds to what the tree already holds; nothing is cleared first. The header line is not checked:
// it starts with none of the characters tested below and is passed over.
void parseRegFile(std::string_view bytes, RegTree& tree) {
  std::u16string text = decodeText(bytes);
  Lines lines(text);
  RegKey* current = nullptr;
  std::u16string_view line;
  while (lines.next(line)) {
    line = trim(line);
    if (line.empty() || line[0] == u';') continue;
    if (line[0] == u'[') {
      // A null result matters: it keeps the values that follow from landing in the previous
      // section's key.
      current = parseSection(line, tree);
    } else if (current && (line[0] == u'"' || line[0] == u'@')) {
      parseValue(line, lines, *current);
    }
  }
}

std::string formatRegFile(const RegTree& tree) {
  std::string out = kHeader;
  out += "\n";
  for (size_t i = 0; i < 4; ++i) {
    // The long root name is written, though parseSection also takes the short one.
    std::string path = utf16ToUtf8(kRootNames[i][0]);
    formatKey(out, tree.roots[i], path, true);
  }
  return out;
}

}  // namespace plat
