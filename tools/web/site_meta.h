// What search engines and link previews read of the site: the sitemap with its language alternates,
// robots.txt, Open Graph tags and the schema.org Event data (JSON-LD) of an event page.
#pragma once

#include <array>
#include <optional>
#include <set>
#include <string>

#include "tools/web/festival_conf.h"

namespace web {

// sitemap.xml: every page of every language at baseUrl + language folder, with the same page in the
// other languages as alternates. folders and pages are in the languages' order.
std::string sitemapXml(const std::string& baseUrl, const std::array<const char*, 3>& folders,
                       const std::array<const char*, 3>& hreflangs,
                       const std::array<std::set<std::string>, 3>& pages);
// robots.txt: everything may be read; the sitemap's address.
std::string robotsTxt(const std::string& baseUrl);

struct OpenGraph {
  std::string title, siteName, url, locale, type = "website", image, description;
};
// The og: meta tags, escaped; those with empty values left out.
std::string openGraphTags(const OpenGraph& graph);

struct EventData {
  std::string name, startDate, endDate, placeName, language, url, description;
  std::optional<GeoPosition> geo;
};
// <script type="application/ld+json"> with the schema.org Event; its text cannot end the script.
std::string eventJsonLd(const EventData& event);

}  // namespace web
