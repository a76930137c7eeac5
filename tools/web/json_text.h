// JSON string literals of content text, safe inside an HTML <script> element too.
#pragma once

#include <string>

namespace web {

// text (UTF-8) as a quoted JSON string: quote, backslash and control characters escaped, and < > &
// as \u escapes, so that no "</script>" or "<!--" can appear in a page that embeds it.
std::string jsonString(const std::string& text);

}  // namespace web
