#include "tools/web/festival_conf.h"

#include <charconv>
#include <filesystem>
#include <fstream>

#include "tools/web/time_zone.h"

namespace web {
namespace {

constexpr size_t kMaxConfBytes = 64 << 10;

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r';
}

// The span [begin, end) of line without blanks at either end.
void trim(const std::string& line, size_t& begin, size_t& end) {
  while (begin < end && isBlank(line[begin])) ++begin;
  while (end > begin && isBlank(line[end - 1])) --end;
}

bool parseYear(const std::string& text, int& year) {
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), year);
  return error == std::errc() && end == text.data() + text.size() && year >= 1970 && year <= 9999;
}

}  // namespace

int nextFestivalYear(int year, int month, int day) {
  return month > 6 || (month == 6 && day > 21) ? year + 1 : year;
}

bool readFestivalConf(const std::string& path, FestivalConf& conf, std::vector<Problem>& problems) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return true;
  conf.fromFile = true;
  std::ifstream in(path, std::ios::binary);
  if (!in || std::filesystem::file_size(path, ec) > kMaxConfBytes) {
    problems.push_back(error(path, 0, 0, in ? "larger than 64 KiB" : "cannot read the file"));
    return false;
  }
  size_t before = problems.size();
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    size_t begin = 0, end = line.find('#');
    if (end == std::string::npos) end = line.size();
    trim(line, begin, end);
    if (begin == end) continue;
    size_t equals = line.find('=', begin);
    if (equals == std::string::npos || equals >= end) {
      problems.push_back(error(path, number, int(begin) + 1, "expected \"key = value\""));
      continue;
    }
    size_t keyEnd = equals, valueBegin = equals + 1;
    trim(line, begin, keyEnd);
    trim(line, valueBegin, end);
    std::string key = line.substr(begin, keyEnd - begin), value = line.substr(valueBegin, end - valueBegin);
    int valueColumn = int(valueBegin) + 1;
    if (key == "year") {
      if (!parseYear(value, conf.year))
        problems.push_back(
            error(path, number, valueColumn, "the year \"" + value + "\" is not a year from 1970 to 9999"));
    } else if (key == "timezone") {
      if (knownTimeZone(value))
        conf.timeZone = value;
      else
        problems.push_back(
            error(path, number, valueColumn, "unknown time zone \"" + value + "\" (such as Europe/Moscow)"));
    } else {
      problems.push_back(error(path, number, int(begin) + 1, "unknown key \"" + key + "\" (year, timezone)"));
    }
  }
  return problems.size() == before;
}

}  // namespace web
