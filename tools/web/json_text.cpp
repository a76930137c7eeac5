/*
 * Builds the literal in one pass over the bytes; UTF-8 sequences are copied unchanged, because the
 * unsigned value keeps them from passing for control characters.
 */
#include "tools/web/json_text.h"

#include <cstdio>

namespace web {

std::string jsonString(const std::string& text) {
  std::string out = "\"";
  out.reserve(text.size() + 2);
  char escape[8];
  for (char c : text) {
    unsigned char u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (u < 0x20 || c == '<' || c == '>' || c == '&') {
      // '<' is 0x3C and becomes a backslash followed by u003c: six characters, which fit the
      // buffer with their terminator.
      std::snprintf(escape, sizeof escape, "\\u%04x", u);
      out += escape;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

}  // namespace web
