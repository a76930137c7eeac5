/*
 * Builds four texts for machine readers out of the arguments alone, by appending to a string; it
 * reads no files and keeps no state. Page addresses and Open Graph values pass through escapeHtml,
 * texts in the event data through jsonString. Empty values drop out together with their tag or
 * member, so a caller can fill in just what it knows.
 */
#include "tools/web/site_meta.h"

#include <cstdio>

#include "tools/web/html_page.h"
#include "tools/web/json_text.h"

namespace web {

// baseUrl has to end in a slash, because the folder name follows it directly.
std::string sitemapXml(const std::string& baseUrl, const std::array<const char*, 3>& folders,
                       const std::array<const char*, 3>& hreflangs,
                       const std::array<std::set<std::string>, 3>& pages) {
  std::string out =
      "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
      "<urlset xmlns=\"http://www.sitemaps.org/schemas/sitemap/0.9\" "
      "xmlns:xhtml=\"http://www.w3.org/1999/xhtml\">\n";
  // The inner loop includes the page's own language: a page that two languages have gives two url
  // elements with two alternates each, and the third language is not named.
  for (size_t lang = 0; lang < 3; ++lang)
    for (const std::string& page : pages[lang]) {
      out += "<url><loc>" + escapeHtml(baseUrl + folders[lang] + "/" + page) + "</loc>\n";
      for (size_t other = 0; other < 3; ++other)
        if (pages[other].count(page))
          out += "  <xhtml:link rel=\"alternate\" hreflang=\"" + std::string(hreflangs[other]) +
                 "\" href=\"" + escapeHtml(baseUrl + folders[other] + "/" + page) + "\"/>\n";
      out += "</url>\n";
    }
  return out + "</urlset>\n";
}

std::string robotsTxt(const std::string& baseUrl) {
  return "User-agent: *\nAllow: /\n\nSitemap: " + baseUrl + "sitemap.xml\n";
}

std::string openGraphTags(const OpenGraph& graph) {
  // The table holds pointers into graph, so no text is copied, and its order is the order of the
  // tags.
  const std::pair<const char*, const std::string*> tags[] = {{"og:title", &graph.title},
                                                             {"og:site_name", &graph.siteName},
                                                             {"og:url", &graph.url},
                                                             {"og:locale", &graph.locale},
                                                             {"og:type", &graph.type},
                                                             {"og:image", &graph.image},
                                                             {"og:description", &graph.description}};
  std::string out;
  for (const auto& [property, value] : tags)
    if (!value->empty())
      out += "<meta property=\"" + std::string(property) + "\" content=\"" + escapeHtml(*value) + "\">\n";
  return out;
}

namespace {

// The comma comes first, so an empty value leaves no stray comma behind; something must already
// stand in the object, here the @type.
std::string member(const char* name, const std::string& value) {
  return value.empty() ? "" : ",\n  " + jsonString(name) + ": " + jsonString(value);
}

std::string degrees(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6f", value);
  return text;
}

}  // namespace

std::string eventJsonLd(const EventData& e) {
  std::string out =
      "<script type=\"application/ld+json\">\n{\n  \"@context\": \"https://schema.org\",\n  "
      "\"@type\": \"Event\"";
  out += member("name", e.name) + member("startDate", e.startDate) + member("endDate", e.endDate);
  out += member("inLanguage", e.language) + member("url", e.url) + member("description", e.description);
  // A position without a place name is dropped, as geo is nested in the location.
  if (!e.placeName.empty()) {
    out += ",\n  \"location\": {\"@type\": \"Place\", \"name\": " + jsonString(e.placeName);
    if (e.geo)
      out += ", \"geo\": {\"@type\": \"GeoCoordinates\", \"latitude\": " + degrees(e.geo->latitude) +
             ", \"longitude\": " + degrees(e.geo->longitude) + "}";
    out += "}";
  }
  return out + "\n}\n</script>\n";
}

}  // namespace web
