// The site's one stylesheet: the kiosk's old-town look (parchment, sepia ink, burgundy links, the lists'
// brown band) in a layout that reads on a phone and on a desktop.
#pragma once

namespace web {

const char* siteStylesheet();

}  // namespace web
