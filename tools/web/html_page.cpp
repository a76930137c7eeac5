/*
 * Builds HTML by joining strings: small helpers return fragments, and htmlPage sets the frame
 * around a finished body. Content text goes through escapeHtml on its way in, directly or line by
 * line, while body and PageFrame::head are inserted as they are and must be HTML already. Nothing
 * is kept between calls, so the functions can be used in any order.
 */
#include "tools/web/html_page.h"

namespace web {
namespace {

// The lines of text, split at CR LF, CR or LF.
std::vector<std::string> lines(const std::string& text) {
  // Starting with one empty line means the result has at least one element: "" gives one empty
  // line, and "a\n" gives "a" and then an empty line.
  std::vector<std::string> out(1);
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' || text[i] == '\n') {
      // Steps over the LF of a CR LF pair. Counted as two breaks, "a\r\nb" would gain an empty
      // line, and htmlParagraphs would start a new paragraph there.
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      out.emplace_back();
    } else {
      out.back() += text[i];
    }
  }
  return out;
}

bool blank(const std::string& line) {
  return line.find_first_not_of(" \t") == std::string::npos;
}

}  // namespace

std::string escapeHtml(const std::string& text) {
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        // The cast matters where char is signed: the bytes of UTF-8 sequences, 0x80 and up, would
        // be negative there, fail the comparison and vanish from the text.
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F)
          out += c;
        else if (c == '\t' || c == '\n' || c == '\r')
          out += c;
    }
  }
  return out;
}

std::string htmlLines(const std::string& text) {
  std::vector<std::string> all = lines(text);
  std::string out;
  // The break goes before a line, not after it, so a single line gets none; text that ends in a
  // line break still ends in <br>.
  for (size_t i = 0; i < all.size(); ++i) out += (i ? "<br>" : "") + escapeHtml(all[i]);
  return out;
}

std::string htmlParagraphs(const std::string& text) {
  std::string out, paragraph;
  // Closes the paragraph gathered so far. It adds nothing when there is none, so leading blank
  // lines and runs of them leave no empty <p>.
  auto flush = [&] {
    if (!paragraph.empty()) out += "<p>" + paragraph + "</p>\n";
    paragraph.clear();
  };
  for (const std::string& line : lines(text)) {
    if (blank(line)) {
      flush();
      continue;
    }
    paragraph += (paragraph.empty() ? "" : "<br>") + escapeHtml(line);
  }
  // The last paragraph usually has no blank line after it to close it.
  flush();
  return out;
}

std::string htmlNav(const std::string& className, const std::vector<PageLink>& links) {
  std::string out = "<nav class=\"" + className + "\"><ul>";
  for (const PageLink& link : links) {
    out += "<li><a href=\"" + escapeHtml(link.href) + "\"";
    if (!link.lang.empty()) out += " lang=\"" + link.lang + "\" hreflang=\"" + link.lang + "\"";
    if (link.current) out += " aria-current=\"page\"";
    out += ">" + escapeHtml(link.text) + "</a></li>";
  }
  return out + "</ul></nav>\n";
}

std::string htmlPage(const PageFrame& frame, const std::string& body) {
  std::string out = "<!DOCTYPE html>\n<html lang=\"" + frame.lang + "\">\n<head>\n<meta charset=\"utf-8\">\n";
  out += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
  // A title that repeats the festival's name would show it twice. With title "Map" and festival
  // "Fest" the result is "Map · Fest"; with an empty or equal title it is "Fest".
  bool ownTitle = !frame.title.empty() && frame.title != frame.festival;
  out +=
      "<title>" + escapeHtml(ownTitle ? frame.title + " · " + frame.festival : frame.festival) + "</title>\n";
  out += "<link rel=\"stylesheet\" href=\"" + escapeHtml(frame.stylesheet) + "\">\n";
  if (!frame.canonical.empty())
    out += "<link rel=\"canonical\" href=\"" + escapeHtml(frame.canonical) + "\">\n";
  for (const PageLink& link : frame.alternates)
    out += "<link rel=\"alternate\" hreflang=\"" + escapeHtml(link.lang) + "\" href=\"" +
           escapeHtml(link.href) + "\">\n";
  out += frame.head;
  if (!frame.script.empty()) out += "<script src=\"" + escapeHtml(frame.script) + "\" defer></script>\n";
  out += "</head>\n<body>\n";
  out += "<header class=\"masthead\">\n<h1 class=\"brand\"><a href=\"" + escapeHtml(frame.home) + "\">" +
         escapeHtml(frame.festival) + "</a></h1>\n";
  if (!frame.languages.empty()) out += htmlNav("languages", frame.languages);
  if (!frame.sections.empty()) out += htmlNav("sections", frame.sections);
  out += "</header>\n<main>\n" + body + "</main>\n</body>\n</html>\n";
  return out;
}

}  // namespace web
