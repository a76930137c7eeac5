// The site's one script: favourites without a server. Every element with data-event gets a star that
// keeps the choice in the browser (localStorage, one list per site); the "my programme" page lists the
// starred events from the data it embeds and offers them as one calendar file. The pages are whole
// without it.
#pragma once

namespace web {

const char* favouritesScript();

}  // namespace web
