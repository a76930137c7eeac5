/*
 * Reads the festival's settings from a small text file and answers questions about them: a map
 * pixel's position, the name in a language, the host of the base URL. The reader goes line by
 * line, cuts the comment, splits at the first "=" and hands the value to the check for its key. A
 * bad line adds a problem and reading goes on, so one run reports the faults of the whole file.
 * Map points gather in the conf's GeoReference across lines, and whether there are two is settled
 * after the last line.
 */
#include "tools/web/festival_conf.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tools/web/time_zone.h"

namespace web {
namespace {

// 65536 bytes; a file of exactly this size is still read.
constexpr size_t kMaxConfBytes = 64 << 10;

// "\r" counts as a blank because the file is opened in binary mode: lines ending in CRLF keep it
// after getline.
bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r';
}

// The span [begin, end) of line without blanks at either end.
void trim(const std::string& line, size_t& begin, size_t& end) {
  while (begin < end && isBlank(line[begin])) ++begin;
  while (end > begin && isBlank(line[end - 1])) --end;
}

// The whole text must be the number: from_chars stops at the first other character, so "2027a"
// leaves end short of the text's end and fails.
bool parseYear(const std::string& text, int& year) {
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), year);
  return error == std::errc() && end == text.data() + text.size() && year >= 1970 && year <= 9999;
}

// ASCII only; an international domain has to be given in its "xn--" form.
bool hostCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

// Characters a path of a URL may hold as written: unreserved, sub-delimiters, ":", "@", "/" and "%".
bool pathCharacter(char c) {
  static const std::string other = "-._~!$&'()*+,;=:@/%";
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         other.find(c) != std::string::npos;
}

// The text after the scheme's "://": the authority (host, optionally ":port") and the path.
size_t authorityStart(const std::string& url) {
  for (const char* scheme : {"http://", "https://"})
    if (url.starts_with(scheme)) return std::string(scheme).size();
  // 0 can stand for "no scheme" because a real authority starts at 7 or 8.
  return 0;
}

// from_chars ignores the locale, so the decimal sign is a point everywhere. It also accepts "inf"
// and "nan", which isfinite turns away.
bool parseNumber(const std::string& word, double& value) {
  auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  return error == std::errc() && end == word.data() + word.size() && std::isfinite(value);
}

// "X Y LATITUDE LONGITUDE": a pixel of the map and its position. Empty text when it parses, else why not.
std::string parseMapPoint(const std::string& value, double& x, double& y, GeoPosition& at) {
  std::istringstream words(value);
  // One slot more than needed, so that a fifth word is noticed: "1 2 3 4 5" counts 5 and is
  // refused instead of losing its last word.
  std::string word[5];
  double number[4];
  int count = 0;
  while (count < 5 && words >> word[count]) ++count;
  if (count != 4) return "expected \"X Y LATITUDE LONGITUDE\" (a map pixel and its position)";
  for (int i = 0; i < 4; ++i)
    if (!parseNumber(word[i], number[i])) return "\"" + word[i] + "\" is not a number";
  if (number[0] < 0 || number[1] < 0) return "the pixel's x and y are 0 or more";
  if (std::fabs(number[2]) > 90 || std::fabs(number[3]) > 180)
    return "the latitude is -90 to 90 and the longitude -180 to 180";
  // The outputs are set after the last check, so a refused value leaves them as they were.
  x = number[0], y = number[1], at = {number[2], number[3]};
  return "";
}

// The key's language for "name.XX", -1 when it is none of ru, en, ge.
int nameLanguage(const std::string& key) {
  // The order is that of languageNames and of the content's languages, since the index found here
  // is used for both.
  static const char* keys[] = {"name.ru", "name.en", "name.ge"};
  for (int i = 0; i < 3; ++i)
    if (key == keys[i]) return i;
  return -1;
}

}  // namespace

// Call it when known() is true: the divisions need points in different rows and columns, which
// readMapPoint ensures. With (120, 340) at 55.7512, 37.6184 and (1800, 90) at 55.7620, 37.6450,
// the pixel (960, 215) lies halfway and gives 55.7566, 37.6317. Pixels outside the two points are
// extrapolated.
GeoPosition GeoReference::position(double px, double py) const {
  return {at[0].latitude + (py - y[0]) * (at[1].latitude - at[0].latitude) / (y[1] - y[0]),
          at[0].longitude + (px - x[0]) * (at[1].longitude - at[0].longitude) / (x[1] - x[0])};
}

// An index out of range or an empty translation falls back to the common name. The reference is
// into this conf and lives no longer than it.
const std::string& FestivalConf::nameIn(int language) const {
  return language >= 0 && language < 3 && !languageNames[language].empty() ? languageNames[language] : name;
}

std::string FestivalConf::host() const {
  size_t start = authorityStart(baseUrl);
  if (!start) return "";
  std::string authority = baseUrl.substr(start, baseUrl.find('/', start) - start);
  return authority.substr(0, authority.find(':'));
}

bool absoluteWebUrl(const std::string& url) {
  size_t start = authorityStart(url);
  if (!start) return false;
  // Without a path the authority runs to the end of the text, and the path loop below has nothing
  // to check.
  size_t slash = std::min(url.find('/', start), url.size());
  std::string authority = url.substr(start, slash - start);
  size_t colon = authority.find(':');
  std::string host = authority.substr(0, colon);
  if (host.empty() || host.front() == '.' || host.front() == '-') return false;
  // This also refuses a user name before the host, as "@" is no host character.
  for (char c : host)
    if (!hostCharacter(c)) return false;
  if (colon != std::string::npos) {
    std::string port = authority.substr(colon + 1);
    if (port.empty() || port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos)
      return false;
  }
  // "?" and "#" are not path characters, so a query or fragment is refused; the value is used as a
  // prefix, to which more text is appended.
  for (size_t i = slash; i < url.size(); ++i)
    if (!pathCharacter(url[i])) return false;
  return true;
}

namespace {

// One map_point line into geo: the first or the second point; at names the line and column for a problem.
void readMapPoint(const std::string& value, GeoReference& geo, std::vector<Problem>& problems, Problem at) {
  double x = 0, y = 0;
  GeoPosition position;
  std::string why = parseMapPoint(value, x, y, position);
  // The first reason found is kept: each later test runs only while why is empty.
  if (why.empty() && geo.points == 2) why = "a third map_point: the geographic reference takes two";
  // An equal x or y would make a divisor in GeoReference::position zero.
  if (why.empty() && geo.points == 1 && (x == geo.x[0] || y == geo.y[0]))
    why = "this map_point shares a row or a column with the first: it fixes no position";
  if (!why.empty()) {
    at.message = why;
    problems.push_back(std::move(at));
    return;
  }
  // points is both the count and the next free index; the test for a third point above keeps it
  // within the arrays.
  geo.x[geo.points] = x, geo.y[geo.points] = y, geo.at[geo.points] = position;
  ++geo.points;
}

}  // namespace

// 21 June still belongs to this year's festival: 21 June 2027 gives 2027, 22 June 2027 gives 2028.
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
  // The caller's list may already hold problems from elsewhere, so success is judged by whether it
  // grew.
  size_t before = problems.size();
  std::string line;
  int firstPointLine = 0, firstPointColumn = 0;
  bool badPoint = false;  // reported already: a lone point needs no second message
  for (int number = 1; std::getline(in, line); ++number) {
    // The comment is cut before the line is split, so no value can contain "#".
    size_t begin = 0, end = line.find('#');
    if (end == std::string::npos) end = line.size();
    trim(line, begin, end);
    if (begin == end) continue;
    // The first "=" divides, so "name = A=B" has the value "A=B"; one found at or after end lies
    // in the comment and does not count.
    size_t equals = line.find('=', begin);
    if (equals == std::string::npos || equals >= end) {
      problems.push_back(error(path, number, int(begin) + 1, "expected \"key = value\""));
      continue;
    }
    size_t keyEnd = equals, valueBegin = equals + 1;
    trim(line, begin, keyEnd);
    trim(line, valueBegin, end);
    std::string key = line.substr(begin, keyEnd - begin), value = line.substr(valueBegin, end - valueBegin);
    // Columns count bytes from 1: in "year = 20x7" the value starts at index 7 and is reported at
    // column 8.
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
    } else if (key == "name" || nameLanguage(key) >= 0) {
      if (value.empty())
        problems.push_back(error(path, number, valueColumn, "the festival's name is empty"));
      else
        (key == "name" ? conf.name : conf.languageNames[nameLanguage(key)]) = value;
    } else if (key == "base_url") {
      if (!absoluteWebUrl(value))
        problems.push_back(
            error(path, number, valueColumn,
                  "the base_url \"" + value +
                      "\" is not an absolute http or https URL (such as https://example.org/)"));
      else
        conf.baseUrl = value.ends_with("/") ? value : value + "/";
    } else if (key == "map_point") {
      // readMapPoint returns nothing; a longer problem list shows that it refused the point.
      size_t problemsBefore = problems.size();
      readMapPoint(value, conf.geo, problems, error(path, number, valueColumn, ""));
      badPoint = badPoint || problems.size() != problemsBefore;
      if (conf.geo.points == 1 && !firstPointLine) firstPointLine = number, firstPointColumn = valueColumn;
    } else {
      problems.push_back(error(path, number, int(begin) + 1,
                               "unknown key \"" + key + "\" (year, timezone, name, base_url, map_point)"));
    }
  }
  // After reading, points is 0 or 2, so no half reference is left for later code.
  if (conf.geo.points == 1) conf.geo.points = 0;
  if (firstPointLine && !conf.geo.known() && !badPoint) {
    problems.push_back(error(path, firstPointLine, firstPointColumn,
                             "one map_point alone: the map's geographic reference needs two"));
  }
  return problems.size() == before;
}

}  // namespace web
