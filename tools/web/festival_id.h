// Stable names of the festival and its events, the same in every language and every run: name-based
// UUIDs (version 5), and the calendars' UIDs.
#pragma once

#include <cstdint>
#include <string>

#include "tools/web/festival_conf.h"

namespace web {

// The version 5 UUID of name in the namespace (a UUID in its text form), lower-case text.
std::string uuid5(const std::string& space, const std::string& name);

// The festival's UUID: of its base_url, else of its name, and of its year, so the same festival of
// another year and another festival of the same year differ.
std::string festivalUuid(const FestivalConf& conf);
// An event's UUID in the festival's namespace.
std::string eventUuid(const std::string& festival, int32_t eventId);
// The calendars' UID of an event: its UUID, "@" the host of base_url when there is one.
std::string eventUid(const FestivalConf& conf, const std::string& festival, int32_t eventId);

}  // namespace web
