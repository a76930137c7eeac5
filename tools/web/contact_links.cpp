#include "tools/web/contact_links.h"

#include <algorithm>

#include "tools/web/html_page.h"

namespace web {
namespace {

// International numbers ("+44 ...") from seven digits; others from nine, so that a span of years or
// a date is not taken for one.
constexpr size_t kMinInternationalDigits = 7, kMinOtherDigits = 9;

bool digit(char c) {
  return c >= '0' && c <= '9';
}
bool letter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool localCharacter(char c) {
  return letter(c) || digit(c) || c == '.' || c == '_' || c == '%' || c == '+' || c == '-';
}
bool domainCharacter(char c) {
  return letter(c) || digit(c) || c == '-' || c == '.';
}
bool phoneSeparator(char c) {
  return c == ' ' || c == '(' || c == ')' || c == '-' || c == '.';
}

// The length of the e-mail address whose "@" is at at, 0 when there is none; begin is where it starts.
size_t emailAround(const std::string& text, size_t at, size_t& begin) {
  begin = at;
  while (begin > 0 && localCharacter(text[begin - 1])) --begin;
  size_t end = at + 1;
  while (end < text.size() && domainCharacter(text[end])) ++end;
  while (end > at + 1 && (text[end - 1] == '.' || text[end - 1] == '-')) --end;  // a full stop after it
  std::string domain = text.substr(at + 1, end - at - 1);
  size_t dot = domain.rfind('.');
  if (begin == at || dot == std::string::npos || dot == 0 || domain.size() - dot - 1 < 2) return 0;
  if (!std::all_of(domain.begin() + long(dot) + 1, domain.end(), letter)) return 0;
  return end - begin;
}

// The length of the phone number starting at begin, 0 when there is none there.
size_t phoneAt(const std::string& text, size_t begin) {
  size_t at = begin + (text[begin] == '+' ? 1 : 0), last = 0, digits = 0;
  if (at >= text.size() || !digit(text[at])) return 0;
  for (; at < text.size() && (digit(text[at]) || phoneSeparator(text[at])); ++at)
    if (digit(text[at])) ++digits, last = at;
  bool international = text[begin] == '+';
  return digits >= (international ? kMinInternationalDigits : kMinOtherDigits) ? last + 1 - begin : 0;
}

std::string link(const std::string& href, const std::string& text) {
  return "<a href=\"" + escapeHtml(href) + "\">" + escapeHtml(text) + "</a>";
}

// The number as a tel: link dials it: "+" and digits only.
std::string dialled(const std::string& number) {
  std::string out = number.front() == '+' ? "+" : "";
  for (char c : number)
    if (digit(c)) out += c;
  return out;
}

}  // namespace

std::string htmlContactLines(const std::string& text) {
  std::string out;
  size_t from = 0;
  for (size_t at = 0; at < text.size(); ++at) {
    size_t begin = at, length = 0;
    bool email = false;
    if (text[at] == '@') {
      length = emailAround(text, at, begin);
      email = length > 0 && begin >= from;
    } else if ((digit(text[at]) || text[at] == '+') && (at == 0 || !localCharacter(text[at - 1]))) {
      length = phoneAt(text, at);
    }
    if (!length || (text[at] == '@' && !email)) continue;
    std::string found = text.substr(begin, length);
    out += htmlLines(text.substr(from, begin - from));
    out += email ? link("mailto:" + found, found) : link("tel:" + dialled(found), found);
    from = at = begin + length;
    --at;
  }
  return out + htmlLines(text.substr(from));
}

}  // namespace web
