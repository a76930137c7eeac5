// One language's programme as the conference schedule of the schedule apps (the XML of the pentabarf
// and frab lineage, and its JSON twin): the festival's days, a room per place holding its events.
//
// The format needs a start, a duration and a room for every event. An event without a time of day
// starts when its day starts and lasts the whole day ("0:00" and "24:00", type "all-day"); an event
// without an end lasts "0:00"; an event without a place is in a room of its own, named for the whole
// town. An event after midnight stays on its day, whose end then reaches into the next morning. Events
// outside the festival's days, and ids the format refuses (0 or less), are left out.
#pragma once

#include <string>
#include <vector>

#include "tools/web/festival_conf.h"
#include "tools/web/festival_content.h"

namespace web {

struct ScheduleEvent {
  int32_t id = 0;
  std::string guid, date, start, duration, room, slug, title, track, type, language, abstract, description,
      url;
};

struct ScheduleRoom {
  std::string name;
  std::vector<ScheduleEvent> events;
};

struct ScheduleDay {
  int index = 0;
  std::string date, start, end;
  std::vector<ScheduleRoom> rooms;
};

struct Schedule {
  std::string version, title, acronym, start, end, timeslot = "00:15", timeZone, baseUrl;
  int daysCount = 0;
  std::vector<std::string> rooms;  // every room's name once, in the order of their first day
  std::vector<ScheduleDay> days;
  int leftOut = 0;  // events of the content the schedule leaves out
};

// The schedule of one language's content; version is any text that changes with the content.
Schedule buildSchedule(const FestivalConf& conf, const FestivalContent& content, const std::string& version);

// The schedule as XML and as JSON (UTF-8, content text escaped for each).
std::string scheduleXml(const Schedule& schedule);
std::string scheduleJson(const Schedule& schedule);

}  // namespace web
