#include "tools/web/contact_links.h"

#include <algorithm>
#include <regex>

#include "tools/web/html_page.h"

namespace web {
namespace {

// International numbers ("+44 ...") from seven digits; others from nine, so that a span of years or
// a date is not taken for one.
constexpr size_t kMinInternationalDigits = 7, kMinOtherDigits = 9;

bool phoneNumber(const std::string& found) {
  size_t digits =
      size_t(std::count_if(found.begin(), found.end(), [](char c) { return c >= '0' && c <= '9'; }));
  return digits >= (found.front() == '+' ? kMinInternationalDigits : kMinOtherDigits);
}

const std::regex& contactPattern() {
  static const std::regex pattern(
      "([A-Za-z0-9._%+-]+@[A-Za-z0-9-]+(?:\\.[A-Za-z0-9-]+)*\\.[A-Za-z]{2,})|(\\+?[0-9][0-9 ().-]{4,}[0-9])");
  return pattern;
}

std::string link(const std::string& href, const std::string& text) {
  return "<a href=\"" + escapeHtml(href) + "\">" + escapeHtml(text) + "</a>";
}

// The number as a tel: link dials it: "+" and digits only.
std::string dialled(const std::string& number) {
  std::string out = number.front() == '+' ? "+" : "";
  for (char c : number)
    if (c >= '0' && c <= '9') out += c;
  return out;
}

}  // namespace

std::string htmlContactLines(const std::string& text) {
  std::string out;
  auto from = text.cbegin();
  for (std::sregex_iterator m(text.begin(), text.end(), contactPattern()), end; m != end; ++m) {
    const std::smatch& match = *m;
    std::string found = match.str();
    bool email = match[1].matched;
    if (!email && !phoneNumber(found)) continue;
    out += htmlLines(std::string(from, match[0].first));
    out += email ? link("mailto:" + found, found) : link("tel:" + dialled(found), found);
    from = match[0].second;
  }
  return out + htmlLines(std::string(from, text.cend()));
}

}  // namespace web
