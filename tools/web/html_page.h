// Pieces of the site's HTML: escaping of content text (outside input, never markup), and the frame every
// page shares: head with the one stylesheet, title bar, sections and the language switch.
#pragma once

#include <string>
#include <vector>

namespace web {

// Text as HTML character data or attribute value: & < > " ' escaped, control characters dropped.
std::string escapeHtml(const std::string& text);
// Escaped text whose line breaks (CR LF, CR or LF) become <br>.
std::string htmlLines(const std::string& text);
// Escaped text as <p> paragraphs, split at empty lines; single line breaks become <br>.
std::string htmlParagraphs(const std::string& text);

struct PageLink {
  std::string href;
  std::string text;
  bool current = false;
  std::string lang;  // the language of the text, when it differs from the page's
};

struct PageFrame {
  std::string lang;        // the page's language (BCP 47: ru, en, de)
  std::string festival;    // the festival's name: the masthead's <h1>, and after the page's title
  std::string title;       // the page's own title; empty on a home page, whose title is the festival's
  std::string stylesheet;  // relative href of the stylesheet
  std::string home;        // relative href of the language's home page
  std::vector<PageLink> sections;
  std::vector<PageLink> languages;
  std::vector<PageLink> alternates;  // the page in each language: <link rel="alternate" hreflang>
  std::string canonical;             // the page's absolute address; empty when unknown
  std::string head;                  // more of <head>, HTML already (meta tags, JSON-LD)
  std::string script;                // relative src of a script that enhances the page; empty for none
};

// The whole document: frame around body (which is HTML already).
std::string htmlPage(const PageFrame& frame, const std::string& body);
// <nav> of links, the current one marked for the eye and for screen readers.
std::string htmlNav(const std::string& className, const std::vector<PageLink>& links);

}  // namespace web
